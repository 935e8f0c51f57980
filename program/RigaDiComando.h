// What the command line asks for: the game (the default), the grown-up's view of kept
// progress (--progressi), the CSV export of it into a folder (--esporta CARTELLA), or a
// teacher's view of a class on the school's server (--classe). With --esporta,
// --separatore ";", "," or "tab" chooses the CSV separator over the one of the user's
// language.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace numerillo {

struct RigaDiComando {
    enum class Modo { Gioco, Progressi, Esporta, Classe, Errore };
    Modo modo = Modo::Gioco;
    QString cartella;                // for --esporta
    std::optional<QChar> separatore; // for --esporta: nothing, the language's
    QString errore;                  // one line, Italian, for Modo::Errore
};

// Reads the program's arguments (the program's name first). Qt's own options (-platform
// and the like) are left to Qt.
RigaDiComando leggiRigaDiComando(const QStringList &argomenti);

} // namespace numerillo
