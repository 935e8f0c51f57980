// Where the grown-ups' windows write an export: the folder chosen, then, when an earlier
// export is there, the person's word before it is replaced.
#pragma once

#include "EsportaCsv.h"

#include <QString>
#include <optional>

class QWidget;

namespace numerillo {

class DialoghiProgressi;

struct DoveEsportare {
    QString cartella;
    OpzioniEsporta opzioni;
};

// Nothing when the person cancels either question.
std::optional<DoveEsportare> chiediDoveEsportare(DialoghiProgressi &dialoghi, QWidget *genitore);

} // namespace numerillo
