#include "Connessione.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerillo {

QString impostazioneServer() {
    const QString ambiente = qEnvironmentVariable("NUMERILLO_SERVER").trimmed();
    if (!ambiente.isEmpty())
        return ambiente;
    // The user scope falls back to the system scope by itself.
    const QSettings impostazioni(QSettings::NativeFormat, QSettings::UserScope,
                                 QStringLiteral("numerillo"), QStringLiteral("numerillo"));
    return impostazioni.value(QLatin1String(ChiaveConnessione)).toString().trimmed();
}

QString conninfoServer(const QString &impostazione) {
    const QString valore = impostazione.trimmed();
    if (valore.isEmpty())
        return {};
    // A server that stops answering in the middle of a batch (a cable pulled, a machine
    // gone after it acknowledged a query) would hold the sender for as long as TCP
    // retries: the timeouts bound it, and the keepalives notice a silent peer after
    // 10 s idle and three probes 5 s apart. libpq keeps the last value given for a
    // keyword, so the setting's own values win.
    QString conninfo =
        QStringLiteral("connect_timeout=10 tcp_user_timeout=30000 keepalives=1 keepalives_idle=10 "
                       "keepalives_interval=5 keepalives_count=3 application_name=numerillo ");
    if (valore.contains(QLatin1Char('=')))
        conninfo += valore;
    else
        conninfo += QStringLiteral("service=") + valore;
    return conninfo;
}

bool rifiutoDelleRighe(const QString &sqlstate) {
    if (sqlstate.size() != 5)
        return false;
    // 23: integrity constraint violation; 22: data exception.
    if (sqlstate.startsWith(QLatin1String("23")) || sqlstate.startsWith(QLatin1String("22")))
        return true;
    // 42501: insufficient privilege, also a row security policy; P0001: RAISE EXCEPTION.
    return sqlstate == QLatin1String("42501") || sqlstate == QLatin1String("P0001");
}

EsitoServer<void> apriServer(const QString &nome, const QString &conninfo) {
    bool aperto = false;
    ErroreServer errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        // Qt's driver appends the connect options to its conninfo, turning ';' into spaces,
        // and passes the whole string to PQconnectdb.
        db.setConnectOptions(conninfo);
        aperto = db.open();
        if (!aperto)
            errore = ErroreServer::di(db.lastError());
        // A login may give itself defaults (ALTER ROLE ... SET) that PostgreSQL cannot
        // forbid: a read-only default, a timeout of a millisecond. The game sets back
        // what its statements rely on, the same for every one of its sessions, so that
        // a pooler's connection that keeps them harms no other client.
        if (aperto) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral(
                    "SELECT pg_catalog.set_config(n, v, false) FROM (VALUES "
                    "('default_transaction_read_only', 'off'), "
                    "('default_transaction_isolation', 'read committed'), "
                    "('default_transaction_deferrable', 'off'), "
                    "('statement_timeout', '0'), "
                    "('lock_timeout', '30s'), ('idle_in_transaction_session_timeout', '5min'), "
                    "('row_security', 'on'), ('transform_null_equals', 'off')) AS s (n, v)"))) {
                aperto = false;
                errore = ErroreServer::di(q.lastError());
                db.close();
            }
        }
    }
    if (aperto)
        return {};
    QSqlDatabase::removeDatabase(nome);
    return Fallito{errore};
}

EsitoServer<bool> serverConRipasso(const QString &nome) {
    // Looked up by name, which every login may do: no table is read. A plain statement,
    // so that nothing is left on a pooler's connection.
    QSqlQuery q(QSqlDatabase::database(nome, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT pg_catalog.to_regclass('numerillo.ripassi_finiti') "
                               "IS NOT NULL")) ||
        !q.next())
        return Fallito{ErroreServer::di(q.lastError())};
    return q.value(0).toBool();
}

EsitoServer<bool> serverConLetture(const QString &nome) {
    QSqlQuery q(QSqlDatabase::database(nome, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT pg_catalog.to_regprocedure('numerillo.classi_mie()') "
                               "IS NOT NULL")) ||
        !q.next())
        return Fallito{ErroreServer::di(q.lastError())};
    return q.value(0).toBool();
}

} // namespace numerillo
