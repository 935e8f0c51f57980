// The dialogs of the progress window: a name asked, a removal confirmed, a notice, a folder
// chosen; with the print dialog, the clock and the failure notice of the report, and the
// guides. The
// program uses the Qt implementations; tests give fakes that answer at once.
#pragma once

#include "ProspettoServices.h"
#include "Services.h"

#include <QString>
#include <optional>

class QMessageBox;
class QPushButton;
class QWidget;

namespace numerillo {

class DialoghiProgressi {
public:
    virtual ~DialoghiProgressi() = default;
    // A line of text; nothing when the user cancels.
    virtual std::optional<QString> chiediNome(QWidget *genitore, const QString &titolo,
                                              const QString &domanda, const QString &proposta) = 0;
    // A question whose "yes" button says `si`; "Annulla" is the default.
    virtual bool conferma(QWidget *genitore, const QString &titolo, const QString &testo,
                          const QString &si) = 0;
    virtual void informa(QWidget *genitore, const QString &titolo, const QString &testo) = 0;
    // An existing folder; empty when the user cancels.
    virtual QString chiediCartella(QWidget *genitore, const QString &titolo) = 0;
};

struct ServiziProgressi {
    DialoghiProgressi &dialoghi;
    DialogoStampaService &stampa;
    OrologioService &orologio;
    AvvisoService &avviso;
    GuideService &guida;
};

// The window's "Guida": the guide opened, or a notice that says where it should be.
void apriGuida(ServiziProgressi &servizi, QWidget *finestra, const QString &guida);

// The "yes" button of a confirmation, its words (they hold a child's name) as typed, cut
// when wider than a button should be, and whole for a screen reader.
QPushButton *pulsanteConferma(QMessageBox &domanda, const QString &si);

// The Qt services, made at first use and kept for the rest of the run.
ServiziProgressi &serviziProgressiQt();

} // namespace numerillo
