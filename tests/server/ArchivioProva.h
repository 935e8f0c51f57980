// A PC's local store for the server tests: made by apriArchivio with its outbox on
// (as the sender turns it on), and rows written into it the way the recorder writes them.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace numerillo::prova {

// Creates (or opens) the store at `percorso` as the connection `connessione`, outbox on.
bool archivioV2(const QString &percorso, const QString &connessione, QString *errore = nullptr);

QString nuovoId();
qint64 adessoMs();

// Rows as the recorder writes them; each returns the new row's id (empty on failure).
QString registraBambino(QSqlDatabase &db, const QString &nome, const QString &id = nuovoId());
QString registraSessione(QSqlDatabase &db, const QString &bambino);
bool chiudiSessione(QSqlDatabase &db, const QString &sessione);
QString registraGoccia(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                       int tabella, int fattore, bool esatta);
QString registraTabellaFinita(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                              int tabella);

// A finished review board, as the recorder writes one: its row and its mark, together.
QString registraRipassoFinito(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                              int tabella);

// How many rows still wait in the outbox.
int inCoda(QSqlDatabase &db);

} // namespace numerillo::prova
