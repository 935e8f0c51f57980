// A store past the size the opening checks in full (32 MiB), with the pages of some of its
// tables (by default the drops, finished tables and sessions; their indexes too)
// overwritten: SQLite meets the damage only when a read reaches them, after the opening
// said the store was ready.
#pragma once

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace numerillo::test {

inline bool danneggiaGrande(const QString &percorso,
                            const QStringList &tabelle = {QStringLiteral("gocce"),
                                                          QStringLiteral("tabelle_finite"),
                                                          QStringLiteral("sessioni")}) {
    const QString nome = QStringLiteral("danneggia-grande");
    QList<qint64> pagine;
    qint64 dimensione = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // The size, in a table of its own that no figure reads.
        bool ok = q.exec(QStringLiteral("CREATE TABLE riempitivo (b BLOB)"));
        for (int i = 0; ok && i < 34; ++i)
            ok = q.exec(QStringLiteral("INSERT INTO riempitivo VALUES (zeroblob(1048576))"));
        ok = ok && q.exec(QStringLiteral("PRAGMA page_size")) && q.next();
        dimensione = ok ? q.value(0).toLongLong() : 0;
        ok = ok && q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE tbl_name IN "
                                         "('%1') AND rootpage > 1")
                              .arg(tabelle.join(QStringLiteral("', '"))));
        while (ok && q.next())
            pagine << q.value(0).toLongLong();
        q.finish();
        db.close(); // the last connection: WAL is folded into the file
        if (!ok)
            return false;
    }
    QSqlDatabase::removeDatabase(nome);
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (const qint64 p : pagine)
        if (!f.seek((p - 1) * dimensione) || f.write(QByteArray(dimensione, '\xff')) != dimensione)
            return false;
    return pagine.size() >= tabelle.size() && f.size() > (qint64(32) << 20);
}

} // namespace numerillo::test
