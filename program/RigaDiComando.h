// What the command line asks for: the game (the default), the grown-up's view of kept
// progress (--progressi), the CSV export of it into a folder (--esporta CARTELLA), a
// teacher's view of a class on the school's server (--classe), the help (--help, -h) or
// the version (--version). With --esporta, --separatore ";", "," or "tab" chooses the CSV
// separator over the one of the user's language. Qt's own options (-platform xcb and the
// like) are let through for Qt; anything else is refused.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace numerillo {

struct RigaDiComando {
    enum class Modo { Gioco, Progressi, Esporta, Classe, Aiuto, Versione, Errore };
    Modo modo = Modo::Gioco;
    QString cartella;                // for --esporta
    std::optional<QChar> separatore; // for --esporta: nothing, the language's
    QString errore;                  // one line, Italian, for Modo::Errore
};

// Reads the program's arguments (the program's name first).
RigaDiComando leggiRigaDiComando(const QStringList &argomenti);

// Every message of the program's own on a terminal begins so.
inline constexpr char PrefissoMessaggi[] = "numerillo: ";

// The help, in Italian: every option with a line. `guide` names where the guides are
// (empty: not said).
QString testoAiuto(const QString &guide);

// The line that ends every refusal of the command line.
QString suggerimentoAiuto();

} // namespace numerillo
