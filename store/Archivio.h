// The local store of kept progress: one SQLite file per user in the user's data folder,
// holding every child's drops, finished tables and sessions.
#pragma once

#include <QString>

namespace numerillo {

inline constexpr int VersioneArchivio = 1;
inline constexpr int IdApplicazioneArchivio = 0x4E554D52; // "NUMR"

struct StatoArchivio {
    enum class Tipo { Pronto, NonApribile, Danneggiato, VersioneNuova, SolaLettura, DiscoPieno };
    Tipo tipo = Tipo::NonApribile;
    QString percorso;
    QString messaggio;    // what is wrong, in Italian, with the path; empty when ready
    QString messoDaParte; // where a damaged file was set aside, if it was
    bool pronto() const { return tipo == Tipo::Pronto; }
};

// progressi.sqlite in the user's data folder.
QString percorsoArchivio();

// Opens the database at `percorso` as the connection `connessione` of the calling thread
// (Qt SQL connections stay in the thread that opened them), creating or migrating its
// schema. The connection is left open only when the store is ready.
StatoArchivio apriArchivio(const QString &percorso, const QString &connessione);

} // namespace numerillo
