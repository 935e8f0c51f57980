#include "EsportaCsv.h"

#include "Archivio.h"
#include "SistemaFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numerillo {

namespace {

// The PC's local time, to the second: spreadsheets read it as a date and time only without
// an offset or milliseconds (LibreOffice 7.4 in Italian leaves both as text).
QString quando(const QDateTime &t) {
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// How far that local time is from UTC, as ISO 8601 writes it after a time: "+01:00".
QString fuso(const QDateTime &t) {
    const int secondi = t.offsetFromUtc();
    const int minuti = std::abs(secondi) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(secondi < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minuti / 60, 2, 10, QLatin1Char('0'))
        .arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

// NULL is tested first because toLongLong would turn it into 0, and a missing value would then
// read as a real zero.
QString numero(const QVariant &v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // QString::number ignores the locale, so no grouping mark can slip in among the digits and be
    // taken for a separator.
    return QString::number(v.toLongLong());
}

// The store's path, also when a read-only copy was opened by its URI.
QString percorsoDi(const QSqlDatabase &db) {
    const QString nome = db.databaseName();
    return nome.startsWith(QLatin1String("file:")) ? QUrl(nome).toLocalFile() : nome;
}

// A failed read of the store: where, and SQLite's code.
ErroreEsporta erroreLettura(const QSqlDatabase &db, const QSqlQuery &q) {
    ErroreEsporta e;
    e.tipo = ErroreEsporta::Tipo::LetturaArchivio;
    e.percorso = percorsoDi(db);
    e.codiceSqlite = q.lastError().nativeErrorCode().toInt();
    return e;
}

bool prepara(const QSqlDatabase &db, QSqlQuery &q, const QString &sql,
             const std::optional<QString> &bambino, ErroreEsporta &errore) {
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        if (bambino)
            q.bindValue(QStringLiteral(":bambino"), *bambino);
        if (q.exec())
            return true;
    }
    errore = erroreLettura(db, q);
    return false;
}

} // namespace

QChar separatoreDi(const QLocale &locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

std::optional<QChar> leggiSeparatore(const QString &testo) {
    if (testo == QLatin1String(",") || testo == QLatin1String(";"))
        return testo.front();
    if (testo == QLatin1String("tab") || testo == QLatin1String("\t"))
        return QLatin1Char('\t');
    return std::nullopt;
}

// One of the two is enough: replacing would overwrite it even when its partner is gone.
bool esportazionePrecedente(const QString &cartella) {
    const QDir dir(cartella);
    return QFileInfo::exists(dir.filePath(fileGocce().nome)) ||
           QFileInfo::exists(dir.filePath(fileTabelle().nome));
}

// The drops' path comes first and the tables' second, and mettiAlPosto relies on that order. With
// n = 2, completeBaseName takes "gocce" from gocce.csv and the result is "gocce (2).csv".
QStringList percorsiNumerati(const QString &cartella, int n) {
    const QDir dir(cartella);
    QStringList p;
    for (const QString &nome : {fileGocce().nome, fileTabelle().nome})
        p << dir.filePath(n <= 1 ? nome
                                 : QFileInfo(nome).completeBaseName() +
                                       QStringLiteral(" (%1).csv").arg(n));
    return p;
}

// For example =1+1 becomes "'=1+1", and Anna "Ni" becomes "Anna ""Ni""", while plain Anna is
// returned as it is.
QString campoCsv(const QString &testo) {
    static const QString Formula = QStringLiteral("=+-@\t\r");
    // All three separators force quotes whichever one is in use, so a field's text does not depend
    // on the separator chosen.
    static const QString Speciali = QStringLiteral(",;\t\"\r\n");
    const bool formula = !testo.isEmpty() && Formula.contains(testo.front());
    bool quota = formula;
    for (const QChar c : testo)
        quota = quota || Speciali.contains(c);
    if (!quota)
        return testo;
    QString doppio = testo;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too.
    doppio.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + (formula ? QStringLiteral("'") : QString()) + doppio +
           QLatin1Char('"');
}

bool creaCartella(const QString &cartella, EsitoEsporta &esito) {
    if (QDir().mkpath(cartella))
        return true;
    esito.errore.tipo = ErroreEsporta::Tipo::CartellaNonCreata;
    esito.errore.percorso = cartella;
    return false;
}

std::unique_ptr<QTemporaryDir> cartellaAccanto(const QString &cartella, EsitoEsporta &esito) {
    errno = 0;
    auto accanto = std::make_unique<QTemporaryDir>(
        QDir(cartella).filePath(QStringLiteral(".numerillo-esporta-XXXXXX")));
    if (accanto->isValid())
        return accanto;
    // The system's reason, for words of our own: Qt's is the C library's English.
    esito.errore.tipo = ErroreEsporta::Tipo::CartellaNonScrivibile;
    esito.errore.percorso = cartella;
    esito.errore.erroreSistema = errno;
    return nullptr;
}

bool mettiAlPosto(const QString &accanto, const QString &cartella, bool sostituisci,
                  EsitoEsporta &esito) {
    const QString gocce = QDir(accanto).filePath(fileGocce().nome);
    const QString tabelle = QDir(accanto).filePath(fileTabelle().nome);
    if (sostituisci) {
        // Each file put in place in one step, over an earlier export: the person chose to
        // replace it.
        const QStringList p = percorsiNumerati(cartella, 1);
        for (const auto &[da, a] : {std::pair{gocce, p[0]}, std::pair{tabelle, p[1]}}) {
            if (spostaSostituendo(da, a) != 0) {
                esito.errore.tipo = ErroreEsporta::Tipo::FileNonSpostato;
                esito.errore.percorso = a;
                return false;
            }
        }
        esito.file = p;
        return true;
    }
    // Under the first free number, never over a file: two exports into one folder at the
    // same moment (a teacher's script run twice) each keep theirs. The drops' file is
    // placed first and names the pair: whoever has "gocce (N).csv" has N.
    for (int n = 1;; ++n) {
        const QStringList p = percorsiNumerati(cartella, n);
        if (QFileInfo::exists(p[0]) || QFileInfo::exists(p[1]))
            continue;
        if (const int e = spostaSenzaSostituire(gocce, p[0]); e != 0) {
            if (e == EEXIST)
                continue;
            esito.errore = {ErroreEsporta::Tipo::FileNonSpostato, {}, p[0], e, {}, 0};
            return false;
        }
        if (const int e = spostaSenzaSostituire(tabelle, p[1]); e != 0) {
            // The number is another's after all: ours goes back, and the next is tried.
            spostaSenzaSostituire(p[0], gocce);
            if (e == EEXIST)
                continue;
            esito.errore = {ErroreEsporta::Tipo::FileNonSpostato, {}, p[1], e, {}, 0};
            return false;
        }
        esito.file = p;
        return true;
    }
}

const FileCsv &fileGocce() {
    using enum ColonnaCsv;
    static const FileCsv file{
        QStringLiteral("gocce.csv"),
        QStringLiteral("bambino,quando,tabella,fattore,valore,esatta,prima,mezzo,durata_ms,"
                       "sessione,id_bambino,fuso"),
        {Testo, Quando, Numero, Numero, Numero, Numero, Numero, Testo, Numero, Testo, Testo, Fuso}};
    return file;
}

const FileCsv &fileTabelle() {
    using enum ColonnaCsv;
    static const FileCsv file{
        QStringLiteral("tabelle.csv"),
        // A review board is no table's: its `tabella` is empty and `ripasso` 1. New columns
        // come last, so the others keep their places.
        QStringLiteral("bambino,quando,tabella,tentativi,errori,esatti,punteggio_decimi,"
                       "durata_ms,sessione,id_bambino,ripasso,fuso"),
        {Testo, Quando, Numero, Numero, Numero, Numero, Numero, Numero, Testo, Testo, Numero,
         Fuso}};
    return file;
}

Risultato<qint64, ErroreEsporta> scriviCsv(const QString &percorso, const FileCsv &formato,
                                           QSqlQuery &q, QChar separatore,
                                           ErroreEsporta::Fonte fonte) {
    const auto nonScritto = [&](const QString &motivo) {
        return Fallito{
            ErroreEsporta{ErroreEsporta::Tipo::FileNonScritto, fonte, percorso, 0, motivo, 0}};
    };
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return nonScritto(file.errorString());
    QByteArray blocco("\xEF\xBB\xBF");
    blocco += QString(formato.intestazione).replace(QLatin1Char(','), separatore).toUtf8() + "\r\n";
    qint64 righe = 0;
    QStringList campi;
    while (q.next()) {
        campi.clear();
        QDateTime ora;
        int k = 0; // the query's column
        for (const ColonnaCsv colonna : formato.colonne) {
            switch (colonna) {
            case ColonnaCsv::Testo:
                campi << campoCsv(q.value(k++).toString());
                break;
            case ColonnaCsv::Numero:
                campi << numero(q.value(k++));
                break;
            case ColonnaCsv::Quando:
                ora = QDateTime::fromMSecsSinceEpoch(q.value(k++).toLongLong(), Qt::LocalTime);
                campi << quando(ora);
                break;
            case ColonnaCsv::Fuso:
                campi << fuso(ora);
                break;
            }
        }
        blocco += campi.join(separatore).toUtf8() + "\r\n";
        ++righe;
        if (blocco.size() > 1 << 16) {
            file.write(blocco);
            blocco.clear();
        }
    }
    file.write(blocco);
    if (q.lastError().isValid()) {
        file.cancelWriting();
        return Fallito{
            ErroreEsporta{ErroreEsporta::Tipo::Lettura, fonte, {}, 0, q.lastError().text(), 0}};
    }
    if (!file.commit())
        return nonScritto(file.errorString());
    return righe;
}

EsitoEsporta esportaCsv(const QString &connessione, const QString &cartella,
                        const std::optional<QString> &bambino, const OpzioniEsporta &opzioni) {
    EsitoEsporta esito;
    if (!creaCartella(cartella, esito))
        return esito;
    QSqlDatabase db = QSqlDatabase::database(connessione, false);
    const QString dove = bambino ? QStringLiteral("WHERE g.bambino = :bambino") : QString();
    const struct {
        const FileCsv &file;
        QString sql;
        qint64 &righe;
    } files[] = {
        {fileGocce(),
         QStringLiteral("SELECT b.nome, g.quando_ms, g.tabella, g.fattore, g.valore, "
                        "g.esatta, g.prima, g.mezzo, g.durata_ms, g.sessione, g.bambino "
                        "FROM gocce g JOIN bambini b ON b.id = g.bambino %1 "
                        "ORDER BY g.quando_ms, g.id")
             .arg(dove),
         esito.gocce},
        {fileTabelle(),
         QStringLiteral("SELECT b.nome, g.quando_ms, CASE WHEN r.id IS NULL THEN g.tabella END, "
                        "g.tentativi, g.errori, g.esatti, g.decimi, g.durata_ms, g.sessione, "
                        "g.bambino, CASE WHEN r.id IS NULL THEN 0 ELSE 1 END "
                        "FROM tabelle_finite g JOIN bambini b ON b.id = g.bambino "
                        "LEFT JOIN %2 r ON r.id = g.id %1 ORDER BY g.quando_ms, g.id")
             .arg(dove, conTabella(connessione, QStringLiteral("ripassi_finiti"))
                            ? QStringLiteral("ripassi_finiti")
                            // a store from before Ripasso: no review board
                            : QStringLiteral("(SELECT NULL AS id LIMIT 0)")),
         esito.tabelle},
    };
    // Both files are written beside, then put in place together: a read that fails
    // part-way leaves no half export behind.
    const std::unique_ptr<QTemporaryDir> accanto = cartellaAccanto(cartella, esito);
    if (!accanto)
        return esito;
    {
        // Both files from one read transaction: a game recording meanwhile adds its drops
        // to neither or to both, never a finished table without its drops.
        QSqlQuery inizio(db);
        if (!inizio.exec(QStringLiteral("BEGIN"))) {
            esito.errore = erroreLettura(db, inizio);
            return esito;
        }
        const auto fine = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("COMMIT")); });
        for (const auto &f : files) {
            QSqlQuery q(db);
            if (!prepara(db, q, f.sql, bambino, esito.errore))
                return esito;
            const Risultato<qint64, ErroreEsporta> scritte =
                scriviCsv(accanto->filePath(f.file.nome), f.file, q, opzioni.separatore,
                          ErroreEsporta::Fonte::Archivio);
            if (!scritte) {
                esito.errore = q.lastError().isValid() ? erroreLettura(db, q) : scritte.errore();
                return esito;
            }
            f.righe = *scritte;
        }
    }
    if (!mettiAlPosto(accanto->path(), cartella, opzioni.sostituisci, esito))
        return esito;
    esito.riuscito = true;
    return esito;
}

} // namespace numerillo
