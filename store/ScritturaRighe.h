// Writes the recorder's rows into an open store, each in one short transaction of its
// own: taken with the write lock, committed durably, rolled back whole on any failure.
#pragma once

#include "Righe.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace numerillo {

class ScritturaRighe {
public:
    // `attesaMs`: how long a write waits for the store's locks.
    explicit ScritturaRighe(const QSqlDatabase &db, int attesaMs = 3000);

    // 0 when the row was committed, otherwise SQLite's result code or ArchivioSpostato
    // (nothing written).
    int scrivi(const Riga &riga);
    // The default child ("Senza nome"), made when the store has no child at all.
    int assicuraBambino();

    // The child the session's rows were committed under: the one chosen, or the default
    // child when the store no longer keeps him. Empty for a session not written yet.
    QString bambinoScritto(const InizioSessione &s) const;

    static QString testoMezzo(Mezzo m);

private:
    int inTransazione(const std::function<bool()> &lavoro);
    bool esegui(QSqlQuery &q);
    bool assicuraSessione(const InizioSessione &s);
    QString bambinoDi(const InizioSessione &s) const;
    bool scriviRiga(const Riga &riga);
    QString bambinoPredefinito();

    QSqlDatabase db_;
    int attesaMs_;
    QSqlQuery goccia_, tabella_, sessione_, fine_, bambinoDiSessione_, esisteBambino_, predefinito_,
        nuovoBambino_, bambinoDiClasse_, diClasse_;
    QHash<QString, QString> scritte_; // sessions committed by this writer, and their child
    QSet<QString> rimosse_;           // of those, the ones a removal took away
    QHash<QString, QString> nuove_;   // those added by the transaction under way
    int errore_ = 0;                  // the code of the statement that failed
};

} // namespace numerillo
