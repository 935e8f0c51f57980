/*
 * Exports one class from the school server to two CSV files, drops first and finished tables
 * second, over a connection the caller has already opened. Both exports share one routine that
 * runs a query, formats each row by column position and puts the file in place only once every row
 * has been read. The first failure ends the export, so a drops file already written stays on disk
 * and in the result's list while the success flag remains false.
 */
#include "EsportaClasse.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerillo {

namespace {

QString quando(qint64 ms) {
    // UTC with milliseconds, whatever the PC's time zone: 1500 gives 1970-01-01T00:00:01.500Z.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString numero(const QVariant &v) {
    // A null becomes an empty field, which keeps "not known" apart from a real 0.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(v.toLongLong());
}

// Runs `sql` for the class and writes its rows to `percorso` after `intestazione`; each
// column is a number but those in `testi`, which are quoted when they must be. Returns the
// rows written, or -1 with `errore` set.
qint64 scrivi(QSqlDatabase &db, const QString &sql, const QString &classe, const QString &percorso,
              const QString &intestazione, const QList<int> &testi, int colonne, QString &errore) {
    QSqlQuery q(db);
    // The rows are read once in order, so the driver need not keep them for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        errore = QStringLiteral("Non riesco a leggere il server: %1").arg(q.lastError().text());
        return -1;
    }
    q.bindValue(QStringLiteral(":classe"), classe);
    if (!q.exec()) {
        errore = QStringLiteral("Non riesco a leggere il server: %1").arg(q.lastError().text());
        return -1;
    }
    // Writes go to a temporary file: until commit() an earlier export at the same path stays
    // whole, and returning early discards the new one.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        errore = QStringLiteral("Non riesco a scrivere %1: %2").arg(percorso, file.errorString());
        return -1;
    }
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding of accented names.
    QByteArray blocco("\xEF\xBB\xBF");
    blocco += intestazione.toUtf8() + "\r\n";
    qint64 righe = 0;
    QStringList campi;
    while (q.next()) {
        campi.clear();
        for (int i = 0; i < colonne; ++i) {
            // Column 1 is taken as the time in ms whatever `testi` holds, so each query must
            // select it second.
            if (i == 1)
                campi << quando(q.value(i).toLongLong());
            else if (testi.contains(i))
                campi << campoCsv(q.value(i).toString());
            else
                campi << numero(q.value(i));
        }
        blocco += campi.join(QLatin1Char(',')).toUtf8() + "\r\n";
        ++righe;
        // Flushed past 65536 bytes, so memory stays bounded however many rows there are.
        if (blocco.size() > 1 << 16) {
            file.write(blocco);
            blocco.clear();
        }
    }
    file.write(blocco);
    // next() also returns false when reading breaks off part-way; without this check a truncated
    // file would pass for a full one.
    if (q.lastError().isValid()) {
        file.cancelWriting();
        errore = QStringLiteral("Non riesco a leggere il server: %1").arg(q.lastError().text());
        return -1;
    }
    // A failed write() above, such as on a full disk, also surfaces here, since commit() then
    // refuses.
    if (!file.commit()) {
        errore = QStringLiteral("Non riesco a scrivere %1: %2").arg(percorso, file.errorString());
        return -1;
    }
    return righe;
}

} // namespace

EsitoEsporta esportaClasse(const QString &connessione, const QString &classe,
                           const QString &cartella) {
    EsitoEsporta esito;
    if (!QDir().mkpath(cartella)) {
        esito.errore = QStringLiteral("Non riesco a creare la cartella %1.").arg(cartella);
        return esito;
    }
    const QDir dir(cartella);
    QSqlDatabase db = QSqlDatabase::database(connessione, false);

    const QString gocce = dir.filePath(QStringLiteral("gocce.csv"));
    // The SELECT, the header, the text positions and the count must change together: here 0, 7, 9
    // and 10 are name, `mezzo`, session and child id, out of 11 columns.
    esito.gocce = scrivi(
        db,
        QStringLiteral("SELECT b.nome, g.quando_ms, g.tabella, g.fattore, g.valore, g.esatta, "
                       "g.prima, g.mezzo, g.durata_ms, g.sessione::text, g.bambino::text "
                       "FROM numerillo.gocce g JOIN numerillo.bambini b ON b.id = g.bambino "
                       "JOIN numerillo.iscritti i ON i.bambino = g.bambino "
                       "WHERE i.classe = :classe ORDER BY g.quando_ms, g.id"),
        classe, gocce,
        QStringLiteral("bambino,quando,tabella,fattore,valore,esatta,prima,mezzo,durata_ms,"
                       "sessione,id_bambino"),
        {0, 7, 9, 10}, 11, esito.errore);
    if (esito.gocce < 0)
        return esito;
    esito.file << gocce;

    const QString tabelle = dir.filePath(QStringLiteral("tabelle.csv"));
    esito.tabelle = scrivi(
        db,
        QStringLiteral("SELECT b.nome, t.quando_ms, t.tabella, t.tentativi, t.errori, t.esatti, "
                       "t.decimi, t.durata_ms, t.sessione::text, t.bambino::text "
                       "FROM numerillo.tabelle_finite t "
                       "JOIN numerillo.bambini b ON b.id = t.bambino "
                       "JOIN numerillo.iscritti i ON i.bambino = t.bambino "
                       "WHERE i.classe = :classe ORDER BY t.quando_ms, t.id"),
        classe, tabelle,
        QStringLiteral("bambino,quando,tabella,tentativi,errori,esatti,punteggio_decimi,"
                       "durata_ms,sessione,id_bambino"),
        {0, 8, 9}, 10, esito.errore);
    if (esito.tabelle < 0)
        return esito;
    esito.file << tabelle;
    esito.riuscito = true;
    return esito;
}

} // namespace numerillo
