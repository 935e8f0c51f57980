#include "EsportaClasse.h"

#include "Connessione.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <utility>

namespace numerillo {

namespace {

// A read of the server that failed, with the driver's words.
ErroreEsporta letturaServer(const QString &testo) {
    return {ErroreEsporta::Tipo::Lettura, ErroreEsporta::Fonte::Server, {}, 0, testo, 0};
}

// One file of the class's export and the query that fills it.
struct FileClasse {
    const FileCsv &file;
    QString sql;
    qint64 &righe;
};

// The class's rows through the owner's functions, from schema version 6 on.
std::array<FileClasse, 2> perFunzione(EsitoEsporta &esito) {
    return {{
        {fileGocce(),
         QStringLiteral("SELECT nome, quando_ms, tabella, fattore, valore, esatta, prima, mezzo, "
                        "durata_ms, sessione::text, bambino::text "
                        "FROM numerillo.gocce_della_classe(CAST(:classe AS uuid)) "
                        "ORDER BY quando_ms, id"),
         esito.gocce},
        {fileTabelle(),
         QStringLiteral("SELECT nome, quando_ms, CASE WHEN NOT ripasso THEN tabella END, "
                        "tentativi, errori, esatti, decimi, durata_ms, sessione::text, "
                        "bambino::text, CASE WHEN ripasso THEN 1 ELSE 0 END "
                        "FROM numerillo.tabelle_della_classe(CAST(:classe AS uuid)) "
                        "ORDER BY quando_ms, id"),
         esito.tabelle},
    }};
}

// The class's rows read from the tables, on a server before version 6; `conRipasso`
// false on one from before Ripasso, which has no review boards.
std::array<FileClasse, 2> perTabella(EsitoEsporta &esito, bool conRipasso) {
    return {{
        {fileGocce(),
         QStringLiteral("SELECT b.nome, g.quando_ms, g.tabella, g.fattore, g.valore, g.esatta, "
                        "g.prima, g.mezzo, g.durata_ms, g.sessione::text, g.bambino::text "
                        "FROM numerillo.gocce g JOIN numerillo.bambini b ON b.id = g.bambino "
                        "JOIN numerillo.iscritti i ON i.bambino = g.bambino "
                        "WHERE i.classe = :classe ORDER BY g.quando_ms, g.id"),
         esito.gocce},
        {fileTabelle(),
         // As the PC's export: a review board with no table and `ripasso` 1.
         QStringLiteral("SELECT b.nome, t.quando_ms, CASE WHEN r.id IS NULL THEN t.tabella END, "
                        "t.tentativi, t.errori, t.esatti, t.decimi, t.durata_ms, "
                        "t.sessione::text, t.bambino::text, "
                        "CASE WHEN r.id IS NULL THEN 0 ELSE 1 END "
                        "FROM numerillo.tabelle_finite t "
                        "JOIN numerillo.bambini b ON b.id = t.bambino "
                        "JOIN numerillo.iscritti i ON i.bambino = t.bambino "
                        "LEFT JOIN %1 r ON r.id = t.id "
                        "WHERE i.classe = :classe ORDER BY t.quando_ms, t.id")
             .arg(conRipasso ? QStringLiteral("numerillo.ripassi_finiti")
                             // a server from before Ripasso: no review board
                             : QStringLiteral("(SELECT NULL::uuid AS id LIMIT 0)")),
         esito.tabelle},
    }};
}

// Both files written into `accanto` from one snapshot of the server: a PC sending
// meanwhile adds its rows to neither or to both.
bool leggiIstantanea(QSqlDatabase &db, const QString &classe,
                     const std::array<FileClasse, 2> &files, const QTemporaryDir &accanto,
                     const OpzioniEsporta &opzioni, EsitoEsporta &esito) {
    QSqlQuery inizio(db);
    if (!inizio.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))) {
        esito.errore = letturaServer(inizio.lastError().text());
        return false;
    }
    const auto fine = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("COMMIT")); });
    // Through a pooler in transaction mode the transaction may run on a server
    // connection where another client left statements under our names: they go first,
    // and ours go (each query's end) before the commit.
    if (QSqlQuery pulizia(db); !pulizia.exec(QStringLiteral("DEALLOCATE ALL"))) {
        esito.errore = letturaServer(pulizia.lastError().text());
        return false;
    }
    bool primo = true;
    for (const FileClasse &f : files) {
        if (!std::exchange(primo, false) && opzioni.traIFile)
            opzioni.traIFile();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(f.sql)) {
            esito.errore = letturaServer(q.lastError().text());
            return false;
        }
        q.bindValue(QStringLiteral(":classe"), classe);
        if (!q.exec()) {
            esito.errore = letturaServer(q.lastError().text());
            return false;
        }
        const Risultato<qint64, ErroreEsporta> scritte =
            scriviCsv(accanto.filePath(f.file.nome), f.file, q, opzioni.separatore,
                      ErroreEsporta::Fonte::Server);
        if (!scritte) {
            esito.errore = scritte.errore();
            return false;
        }
        f.righe = *scritte;
    }
    return true;
}

} // namespace

EsitoEsporta esportaClasse(const QString &connessione, const QString &classe,
                           const QString &cartella, const OpzioniEsporta &opzioni) {
    EsitoEsporta esito;
    if (!creaCartella(cartella, esito))
        return esito;
    QSqlDatabase db = QSqlDatabase::database(connessione, false);
    // From version 6 on, the class's rows through the owner's functions.
    const EsitoServer<bool> funzioni = serverConLetture(connessione);
    const EsitoServer<bool> conRipasso =
        funzioni ? serverConRipasso(connessione) : Fallito{funzioni.errore()};
    if (!conRipasso) {
        esito.errore = letturaServer(conRipasso.errore().testo);
        return esito;
    }
    // Both files are written beside, then put in place together: a read that fails
    // part-way leaves no half export behind.
    const std::unique_ptr<QTemporaryDir> accanto = cartellaAccanto(cartella, esito);
    if (!accanto)
        return esito;
    const std::array<FileClasse, 2> files =
        *funzioni ? perFunzione(esito) : perTabella(esito, *conRipasso);
    if (!leggiIstantanea(db, classe, files, *accanto, opzioni, esito))
        return esito;
    if (!mettiAlPosto(accanto->path(), cartella, opzioni.sostituisci, esito))
        return esito;
    esito.riuscito = true;
    return esito;
}

} // namespace numerillo
