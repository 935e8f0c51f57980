// The grown-up's changes to the children: add, rename, remove, each one write transaction
// (see TransazioneArchivio). After each change the start-up list (bambini.json) is written
// again.
#pragma once

#include "LetturaProgressi.h"

#include <QString>
#include <optional>

namespace numerillo {

// Why a change to the children was not made, with its facts; ui/parole tells it.
struct ErroreBambini {
    enum class Tipo {
        Nessuno,
        NomeVuoto,
        NomeLungo,          // longer than `massimo`
        NomeDoppio,         // another child has `nome`
        LetturaNomi,        // the names could not be read: the driver's `testo`
        ArchivioSpostato,   // set aside by a game while the window was open
        NonIniziata,        // no write could begin: the driver's `testo`, else `codiceSqlite`
        Aggiunta,           // `nome` not added: the driver's `testo`, if it said
        Rinomina,           // not renamed: the driver's `testo`
        Rimozione,          // not removed, the store as it was: the driver's `testo`
        SenzaNomeRinomina,  // the default child keeps its name
        SenzaNomeRimozione, // the default child stays
        NonCePiu,           // the child is no longer in the store
        Bloccato,           // no write could begin: SQLite's `codiceSqlite`
        Driver,             // the driver's `testo`, as it is
        ElencoNonScritto,   // the change was made, but not the start-up list at `elenco`
    };
    Tipo tipo = Tipo::Nessuno;
    QString nome;
    QString testo;
    QString elenco;
    int codiceSqlite = 0;
    int massimo = 0;
};

struct EsitoBambini {
    bool riuscito = false;
    ErroreBambini errore;
    QString id;    // the child added
    int righe = 0; // rows removed, the child's own row included
    // Done, but the start-up list (bambini.json) at `elenco` could not be written.
    bool elencoNonScritto = false;
    QString elenco;
};

class GestioneBambini {
public:
    // `elenco`: the path of bambini.json to keep up to date.
    GestioneBambini(QString connessione, QString elenco);

    // The default child's id, adding it ("Senza nome") when the store has none yet.
    std::optional<QString> predefinito();

    EsitoBambini aggiungi(const QString &nome);
    EsitoBambini rinomina(const QString &id, const QString &nome);
    // Removes the child with every session, drop and finished table, in one transaction.
    // The default child stays: anonymous play is kept under it.
    EsitoBambini rimuovi(const QString &id);

    // Writes bambini.json from the store.
    bool aggiornaElenco();

private:
    void avvisaElenco(EsitoBambini &esito);

    QString connessione_;
    QString elenco_;
};

} // namespace numerillo
