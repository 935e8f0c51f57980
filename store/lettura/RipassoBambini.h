// Ripasso in the local store: whether a child plays review boards, turning it on or off,
// and the child's first tries that his memory model is fitted to.
#pragma once

#include "GestioneBambini.h"
#include "MemoriaProdotti.h"
#include "Risultato.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace numerillo {

// Through an open connection of the calling thread (see apriArchivio).
class RipassoBambini {
public:
    // `elenco`: the path of bambini.json, which carries the switch to the game's start-up.
    RipassoBambini(QString connessione, QString elenco);

    // None when the child is not in the store or the query failed.
    std::optional<bool> attivo(const QString &bambino) const;
    // Turns it on or off and writes bambini.json again.
    Risultato<void, ErroreBambini> imposta(const QString &bambino, bool attivo);

    // Every first try of the child (each tile's first drop since its board was dealt),
    // oldest first.
    std::vector<Prova> prove(const QString &bambino) const;

private:
    QString connessione_;
    QString elenco_;
    mutable QString errore_; // the driver's words for the last failed read
};

// The products due for review by the end of the local day of `adesso`, from a child's first
// tries: what the grown-ups' views mark (indices as Prodotto::indice).
QList<int> dovutiOggi(std::vector<Prova> prove, const QDateTime &adesso);

// The child's memory model read from the store at `percorsoArchivio`, on a connection of
// its own closed before returning; null when the store cannot be opened.
std::unique_ptr<MemoriaProdotti> caricaMemoria(const QString &percorsoArchivio,
                                               const QString &bambino);

} // namespace numerillo
