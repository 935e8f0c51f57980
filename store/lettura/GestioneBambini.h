// The grown-up's changes to the children: add, rename, remove, each one write transaction
// (see TransazioneArchivio). After each change the start-up list (bambini.json) is written
// again.
#pragma once

#include "LetturaProgressi.h"

#include <QString>
#include <optional>

namespace numerillo {

struct EsitoBambini {
    bool riuscito = false;
    QString errore; // in Italian, for the grown-up
    QString id;     // the child added
    int righe = 0;  // rows removed, the child's own row included
    // Done, but bambini.json could not be written: what the grown-up is told.
    QString avviso;
};

// What a window is told when the store was set aside (by a game that found it damaged)
// while it was open: nothing is written into the file set aside.
QString testoArchivioSpostato();
// The change was made, but the start-up list at `elenco` could not be written.
QString testoElencoNonScritto(const QString &elenco);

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
