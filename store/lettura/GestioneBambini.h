// The grown-up's changes to the children: add, rename, remove. After each change the
// start-up list (bambini.json) is written again.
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
    QString connessione_;
    QString elenco_;
};

} // namespace numerillo
