#include "EsportaCsv.h"

#include "Archivio.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace numerillo {

namespace {

QString quando(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Writes the rows of `q` to `percorso`: `intestazione`, then one row per result whose
// columns `riga` turns into fields. Returns the rows written, or -1 with `errore` set.
template <typename Riga>
qint64 scriviFile(const QString &percorso, const QString &intestazione, QSqlQuery &q, Riga riga,
                  QString &errore) {
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        errore = QStringLiteral("Non riesco a scrivere %1: %2").arg(percorso, file.errorString());
        return -1;
    }
    QByteArray blocco("\xEF\xBB\xBF");
    blocco += intestazione.toUtf8() + "\r\n";
    qint64 righe = 0;
    while (q.next()) {
        blocco += riga(q).join(QLatin1Char(',')).toUtf8() + "\r\n";
        ++righe;
        if (blocco.size() > 1 << 16) {
            file.write(blocco);
            blocco.clear();
        }
    }
    file.write(blocco);
    if (q.lastError().isValid()) {
        file.cancelWriting();
        errore = QStringLiteral("Non riesco a leggere l'archivio: %1").arg(q.lastError().text());
        return -1;
    }
    if (!file.commit()) {
        errore = QStringLiteral("Non riesco a scrivere %1: %2").arg(percorso, file.errorString());
        return -1;
    }
    return righe;
}

bool prepara(QSqlQuery &q, const QString &sql, const std::optional<QString> &bambino,
             QString &errore) {
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        if (bambino)
            q.bindValue(QStringLiteral(":bambino"), *bambino);
        if (q.exec())
            return true;
    }
    errore = QStringLiteral("Non riesco a leggere l'archivio: %1").arg(q.lastError().text());
    return false;
}

QString numero(const QVariant &v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

} // namespace

QString campoCsv(const QString &testo) {
    static const QString Speciali = QStringLiteral(",\"\r\n");
    bool quota = false;
    for (const QChar c : testo)
        quota = quota || Speciali.contains(c);
    if (!quota)
        return testo;
    QString doppio = testo;
    doppio.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doppio + QLatin1Char('"');
}

EsitoEsporta esportaCsv(const QString &connessione, const QString &cartella,
                        const std::optional<QString> &bambino) {
    EsitoEsporta esito;
    if (!QDir().mkpath(cartella)) {
        esito.errore = QStringLiteral("Non riesco a creare la cartella %1.").arg(cartella);
        return esito;
    }
    const QDir dir(cartella);
    QSqlDatabase db = QSqlDatabase::database(connessione, false);
    const QString dove = bambino ? QStringLiteral("WHERE g.bambino = :bambino") : QString();

    QSqlQuery gocce(db);
    if (!prepara(gocce,
                 QStringLiteral("SELECT b.nome, g.quando_ms, g.tabella, g.fattore, g.valore, "
                                "g.esatta, g.prima, g.mezzo, g.durata_ms, g.sessione, g.bambino "
                                "FROM gocce g JOIN bambini b ON b.id = g.bambino %1 "
                                "ORDER BY g.quando_ms, g.id")
                     .arg(dove),
                 bambino, esito.errore))
        return esito;
    const QString percorsoGocce = dir.filePath(QStringLiteral("gocce.csv"));
    esito.gocce = scriviFile(
        percorsoGocce,
        QStringLiteral("bambino,quando,tabella,fattore,valore,esatta,prima,mezzo,durata_ms,"
                       "sessione,id_bambino"),
        gocce,
        [](const QSqlQuery &q) {
            return QStringList{campoCsv(q.value(0).toString()),
                               quando(q.value(1).toLongLong()),
                               numero(q.value(2)),
                               numero(q.value(3)),
                               numero(q.value(4)),
                               numero(q.value(5)),
                               numero(q.value(6)),
                               campoCsv(q.value(7).toString()),
                               numero(q.value(8)),
                               campoCsv(q.value(9).toString()),
                               campoCsv(q.value(10).toString())};
        },
        esito.errore);
    if (esito.gocce < 0)
        return esito;
    esito.file << percorsoGocce;

    QSqlQuery tabelle(db);
    if (!prepara(tabelle,
                 QStringLiteral("SELECT b.nome, g.quando_ms, g.tabella, g.tentativi, g.errori, "
                                "g.esatti, g.decimi, g.durata_ms, g.sessione, g.bambino "
                                "FROM tabelle_finite g JOIN bambini b ON b.id = g.bambino %1 "
                                "ORDER BY g.quando_ms, g.id")
                     .arg(dove),
                 bambino, esito.errore))
        return esito;
    const QString percorsoTabelle = dir.filePath(QStringLiteral("tabelle.csv"));
    esito.tabelle = scriviFile(
        percorsoTabelle,
        QStringLiteral("bambino,quando,tabella,tentativi,errori,esatti,punteggio_decimi,"
                       "durata_ms,sessione,id_bambino"),
        tabelle,
        [](const QSqlQuery &q) {
            return QStringList{campoCsv(q.value(0).toString()),
                               quando(q.value(1).toLongLong()),
                               numero(q.value(2)),
                               numero(q.value(3)),
                               numero(q.value(4)),
                               numero(q.value(5)),
                               numero(q.value(6)),
                               numero(q.value(7)),
                               campoCsv(q.value(8).toString()),
                               campoCsv(q.value(9).toString())};
        },
        esito.errore);
    if (esito.tabelle < 0)
        return esito;
    esito.file << percorsoTabelle;
    esito.riuscito = true;
    return esito;
}

int esportaDaRigaDiComando(const QString &cartella, QTextStream &out, QTextStream &err) {
    const QString percorso = percorsoArchivio();
    if (!QFileInfo::exists(percorso)) {
        err << QStringLiteral("Non c'è ancora nessun archivio dei progressi in %1.").arg(percorso)
            << Qt::endl;
        return 1;
    }
    const QString connessione = QStringLiteral("numerillo-esporta");
    EsitoEsporta esito;
    {
        const StatoArchivio stato = apriArchivio(percorso, connessione);
        if (!stato.pronto()) {
            err << stato.messaggio << Qt::endl;
            return 1;
        }
        esito = esportaCsv(connessione, cartella, std::nullopt);
        QSqlDatabase::database(connessione, false).close();
    }
    QSqlDatabase::removeDatabase(connessione);
    if (!esito.riuscito) {
        err << esito.errore << Qt::endl;
        return 1;
    }
    for (const QString &f : esito.file)
        out << QDir::toNativeSeparators(f) << Qt::endl;
    return 0;
}

} // namespace numerillo
