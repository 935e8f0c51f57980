#include "ConfrontoServer.h"

#include "CodaInvio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace numerillo {

namespace {

// Only the rows this PC makes: the children of the class lists are the teacher's.
constexpr auto Tabelle = "('sessioni', 'gocce', 'tabelle_finite')";

// False on a failure, which q.lastError() then tells.
bool numero(QSqlQuery &q, const QString &sql, qint64 *n) {
    if (!q.exec(sql) || !q.next())
        return false;
    *n = q.value(0).toLongLong();
    return true;
}

} // namespace

EsitoInvio<EsitoConfronto> confrontaConServer(const QSqlDatabase &locale,
                                              const QSqlDatabase &server) {
    // A plain statement, not a prepared one: through a pooler in transaction mode it must
    // not leave anything on the server's connection.
    QSqlQuery remota(server);
    remota.setForwardOnly(true);
    qint64 lassu = 0;
    if (!remota.exec(QStringLiteral("SELECT coalesce(sum(righe), 0) "
                                    "FROM numerillo.righe_inviate() WHERE tabella IN %1")
                         .arg(QLatin1String(Tabelle))) ||
        !remota.next()) {
        // undefined_function: a server before version 3 keeps no senders.
        if (remota.lastError().nativeErrorCode() == QLatin1String("42883"))
            return EsitoConfronto::SenzaConteggio;
        return Fallito{ErroreInvio::server(remota.lastError())};
    }
    lassu = remota.value(0).toLongLong();
    remota.finish();

    QSqlQuery q(locale);
    q.setForwardOnly(true);
    // A store the recorder has not brought to version 3 yet has nowhere to keep the count.
    qint64 versione = 0;
    if (!numero(q, QStringLiteral("PRAGMA user_version"), &versione))
        return Fallito{ErroreInvio::archivio(q.lastError())};
    if (versione < 3)
        return EsitoConfronto::SenzaConteggio;
    // The write lock first, as the recorder takes it: the counts and the queue seen at one
    // moment.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Fallito{ErroreInvio::archivio(q.lastError())};
    const auto fallito = [&]() -> EsitoInvio<EsitoConfronto> {
        const ErroreInvio errore = ErroreInvio::archivio(q.lastError());
        q.finish();
        QSqlQuery(locale).exec(QStringLiteral("ROLLBACK"));
        return Fallito{errore};
    };
    EsitoConfronto esito = EsitoConfronto::Pari;
    qint64 righe = 0, inCoda = 0, messe = 0, scarto = 0, ripasso = 0;
    const QString tabelle = QLatin1String(Tabelle);
    if (!numero(q,
                QStringLiteral("SELECT (SELECT count(*) FROM sessioni) + (SELECT count(*) FROM "
                               "gocce) + (SELECT count(*) FROM tabelle_finite)"),
                &righe) ||
        !numero(q,
                QStringLiteral("SELECT count(*) FROM da_inviare WHERE tabella IN %1").arg(tabelle),
                &inCoda) ||
        !numero(q,
                QStringLiteral("SELECT count(*) FROM rifiutate WHERE tabella IN %1").arg(tabelle),
                &messe) ||
        !numero(q, QStringLiteral("SELECT coalesce(max(scarto), 0) FROM invio"), &scarto) ||
        !numero(q, QStringLiteral("SELECT coalesce(max(ripasso), 0) FROM invio"), &ripasso))
        return fallito();
    // What this PC has sent and forgotten.
    const qint64 inviate = righe - inCoda - messe;
    const char *aggiorna = nullptr;
    if (ripasso != 0) {
        if (inCoda > 0) {
            esito = EsitoConfronto::InCorso;
        } else {
            // The history has gone again: what the server still lacks, it keeps out.
            esito = EsitoConfronto::Pari;
            aggiorna = "UPDATE invio SET ripasso = 0, scarto = ?";
        }
    } else if (lassu < inviate - scarto) {
        esito = EsitoConfronto::Rimandate;
        if (!accodaStoria(q, true))
            return fallito();
        // Rows set aside stay aside.
        if (!q.exec(QStringLiteral("DELETE FROM da_inviare WHERE EXISTS (SELECT 1 FROM "
                                   "rifiutate r WHERE r.tabella = da_inviare.tabella AND "
                                   "r.id = da_inviare.id)")))
            return fallito();
        aggiorna = "UPDATE invio SET ripasso = 1, scarto = ?";
    } else {
        esito = EsitoConfronto::Pari;
    }
    if (aggiorna) {
        q.prepare(QLatin1String(aggiorna));
        q.addBindValue(esito == EsitoConfronto::Pari ? std::max<qint64>(0, inviate - lassu)
                                                     : scarto);
        if (!q.exec())
            return fallito();
    }
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT")))
        return fallito();
    return esito;
}

} // namespace numerillo
