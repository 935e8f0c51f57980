// Writing a report to a text file: all of it or nothing, never half a file.
#pragma once

#include <QDateTime>
#include <QString>

namespace numerillo {

struct EsitoSalvataggio {
    bool riuscito = false;
    QString motivo; // why it failed, as the system tells it
};

// Writes `testo` as UTF-8, byte for byte (its line ends as they are), to a temporary file
// beside `percorso`, then puts it in place with a rename. Any failure leaves whatever was
// at `percorso` untouched.
EsitoSalvataggio salvaProspetto(const QString &percorso, const QString &testo);

// The file name proposed for a report saved at `quando`: prospetto-YYYY-MM-DD-HH-MM.txt.
QString nomeFileProspetto(const QDateTime &quando);

// The folder a report is first proposed in, and a folder chooser first opens in: the
// user's documents folder when it exists, else the home folder; never the folder the
// program was started from.
QString cartellaDocumenti();

} // namespace numerillo
