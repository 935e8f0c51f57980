// The store's schema scripts as SQLite reads them: a statement ends where SQLite's own
// parser says it does, so a trigger may span lines and a semicolon in a string or a
// comment ends nothing; and the scripts, laid out for reading, make the very schema the
// one-line scripts made before.
#include "ArchivioDiProva.h"
#include "ParoleArchivio.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// One line per object of sqlite_master, its SQL without comments and with whitespace cut
// to what separates words, then the two version marks.
QStringList schema(const QString &percorso) {
    Lettura l(percorso);
    QStringList righe;
    // Comments have to go while the line breaks are still there. Once the next pattern has turned
    // newlines into spaces, a "--" comment would run on to the end of the statement and take the
    // columns after it along.
    const QRegularExpression commento(QStringLiteral("--[^\n]*"));
    const QRegularExpression spazi(QStringLiteral("\\s+"));
    // Run after the whitespace pass, when no gap is wider than one space, so an optional single
    // space on each side is enough: "gocce (bambino, prima)" becomes "gocce(bambino,prima)".
    // Operators are not in the set and keep their spaces, which is why the expected text reads
    // "prima = 1" but "(0,1))WITHOUT ROWID".
    const QRegularExpression attorno(QStringLiteral(" ?([(),;]) ?"));
    // SQLite keeps the text of a CREATE statement much as it was written, line breaks and comments
    // included, so the layout has to be levelled before two schemas can be compared. Sorting by
    // type and name makes the result independent of the order in which the scripts create their
    // objects, and the expected list is written in that same order.
    for (const auto &r : l.righe(QStringLiteral("SELECT type, name, tbl_name, sql FROM "
                                                "sqlite_master ORDER BY type, name"))) {
        // The indexes SQLite makes by itself for PRIMARY KEY and UNIQUE have a NULL sql column. It
        // turns into an empty string here, so their lines end in a bare bar, as in
        // "index|sqlite_autoindex_gocce_1|gocce|".
        QString sql = r.at(3).toString();
        sql.replace(commento, QString());
        sql.replace(spazi, QStringLiteral(" "));
        sql.replace(attorno, QStringLiteral("\\1"));
        righe << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                             sql.trimmed()}
                     .join(QLatin1Char('|'));
    }
    // The version marks live in the header of the database file, not in sqlite_master, so the
    // query above cannot show them. They are added after the sorted objects, and in this order,
    // because the expected list ends that way.
    righe << QStringLiteral("user_version|") +
                 l.valore(QStringLiteral("PRAGMA user_version")).toString();
    righe << QStringLiteral("application_id|") +
                 l.valore(QStringLiteral("PRAGMA application_id")).toString();
    return righe;
}

// The schema a new store had when each script was run a line-ending semicolon at a time
// and each trigger was written on one line (versions 1 to 5), with version 6's record of
// the stores carried over.
const char *const SchemaAUnaRiga = R"(
index|gocce_prime|gocce|CREATE INDEX gocce_prime ON gocce(bambino,prima,tabella,valore,esatta)
index|gocce_ripasso|gocce|CREATE INDEX gocce_ripasso ON gocce(bambino,quando_ms,tabella,valore,esatta,prima)WHERE prima = 1
index|gocce_sbagliate|gocce|CREATE INDEX gocce_sbagliate ON gocce(bambino,esatta,tabella,fattore,valore)
index|gocce_sessione|gocce|CREATE INDEX gocce_sessione ON gocce(sessione,quando_ms)
index|sessioni_bambino|sessioni|CREATE INDEX sessioni_bambino ON sessioni(bambino,inizio_ms)
index|sqlite_autoindex_bambini_1|bambini|
index|sqlite_autoindex_da_inviare_1|da_inviare|
index|sqlite_autoindex_gocce_1|gocce|
index|sqlite_autoindex_rifiutate_1|rifiutate|
index|sqlite_autoindex_ripassi_finiti_1|ripassi_finiti|
index|sqlite_autoindex_ripasso_bambini_1|ripasso_bambini|
index|sqlite_autoindex_riportati_1|riportati|
index|sqlite_autoindex_sessioni_1|sessioni|
index|sqlite_autoindex_tabelle_finite_1|tabelle_finite|
index|tabelle_finite_bambino|tabelle_finite|CREATE INDEX tabelle_finite_bambino ON tabelle_finite(bambino,quando_ms)
table|bambini|bambini|CREATE TABLE bambini(id TEXT PRIMARY KEY,nome TEXT NOT NULL,creato_ms INTEGER NOT NULL,predefinito INTEGER NOT NULL DEFAULT 0 CHECK(predefinito IN(0,1)))
table|bambini_di_classe|bambini_di_classe|CREATE TABLE bambini_di_classe(id TEXT PRIMARY KEY REFERENCES bambini(id)ON DELETE CASCADE)WITHOUT ROWID
table|da_inviare|da_inviare|CREATE TABLE da_inviare(ordine INTEGER PRIMARY KEY,tabella TEXT NOT NULL CHECK(tabella IN('bambini','sessioni','gocce','tabelle_finite','fine_sessione')),id TEXT NOT NULL,UNIQUE(tabella,id))
table|gocce|gocce|CREATE TABLE gocce(id TEXT PRIMARY KEY,sessione TEXT NOT NULL REFERENCES sessioni(id)ON DELETE CASCADE,bambino TEXT NOT NULL REFERENCES bambini(id)ON DELETE CASCADE,quando_ms INTEGER NOT NULL,tabella INTEGER NOT NULL CHECK(tabella BETWEEN 1 AND 10),fattore INTEGER CHECK(fattore BETWEEN 0 AND 10),valore INTEGER NOT NULL,esatta INTEGER NOT NULL CHECK(esatta IN(0,1)),mezzo TEXT NOT NULL CHECK(mezzo IN('mouse','tastiera','tocco')),durata_ms INTEGER NOT NULL,prima INTEGER NOT NULL CHECK(prima IN(0,1)))
table|invio|invio|CREATE TABLE invio(id INTEGER PRIMARY KEY CHECK(id = 1),da_ms INTEGER NOT NULL,scarto INTEGER NOT NULL DEFAULT 0,ripasso INTEGER NOT NULL DEFAULT 0)
table|prime_per_prodotto|prime_per_prodotto|CREATE TABLE prime_per_prodotto(bambino TEXT NOT NULL REFERENCES bambini(id)ON DELETE CASCADE,tabella INTEGER NOT NULL,valore INTEGER NOT NULL,prove INTEGER NOT NULL,giuste INTEGER NOT NULL,PRIMARY KEY(bambino,tabella,valore))WITHOUT ROWID
table|rifiutate|rifiutate|CREATE TABLE rifiutate(tabella TEXT NOT NULL,id TEXT NOT NULL,motivo TEXT NOT NULL,quando_ms INTEGER NOT NULL,PRIMARY KEY(tabella,id))
table|ripassi_finiti|ripassi_finiti|CREATE TABLE ripassi_finiti(id TEXT PRIMARY KEY REFERENCES tabelle_finite(id)ON DELETE CASCADE)
table|ripasso_bambini|ripasso_bambini|CREATE TABLE ripasso_bambini(bambino TEXT PRIMARY KEY REFERENCES bambini(id)ON DELETE CASCADE)
table|riportati|riportati|CREATE TABLE riportati(file TEXT PRIMARY KEY,gocce INTEGER NOT NULL,perse INTEGER NOT NULL,quando_ms INTEGER NOT NULL)
table|sbagliate_per_prodotto|sbagliate_per_prodotto|CREATE TABLE sbagliate_per_prodotto(bambino TEXT NOT NULL REFERENCES bambini(id)ON DELETE CASCADE,tabella INTEGER NOT NULL,fattore INTEGER NOT NULL,valore INTEGER NOT NULL,volte INTEGER NOT NULL,PRIMARY KEY(bambino,tabella,fattore,valore))WITHOUT ROWID
table|sessioni|sessioni|CREATE TABLE sessioni(id TEXT PRIMARY KEY,bambino TEXT NOT NULL REFERENCES bambini(id)ON DELETE CASCADE,inizio_ms INTEGER NOT NULL,fine_ms INTEGER)
table|tabelle_finite|tabelle_finite|CREATE TABLE tabelle_finite(id TEXT PRIMARY KEY,sessione TEXT NOT NULL REFERENCES sessioni(id)ON DELETE CASCADE,bambino TEXT NOT NULL REFERENCES bambini(id)ON DELETE CASCADE,quando_ms INTEGER NOT NULL,tabella INTEGER NOT NULL CHECK(tabella BETWEEN 1 AND 10),tentativi INTEGER NOT NULL,errori INTEGER NOT NULL,esatti INTEGER NOT NULL,decimi INTEGER NOT NULL CHECK(decimi BETWEEN 0 AND 100),durata_ms INTEGER NOT NULL)
trigger|conta_prime_aggiunte|gocce|CREATE TRIGGER conta_prime_aggiunte AFTER INSERT ON gocce WHEN NEW.prima = 1 BEGIN INSERT INTO prime_per_prodotto(bambino,tabella,valore,prove,giuste)VALUES(NEW.bambino,NEW.tabella,NEW.valore,1,NEW.esatta)ON CONFLICT(bambino,tabella,valore)DO UPDATE SET prove = prove + 1,giuste = giuste + excluded.giuste;END
trigger|conta_prime_tolte|gocce|CREATE TRIGGER conta_prime_tolte AFTER DELETE ON gocce WHEN OLD.prima = 1 BEGIN UPDATE prime_per_prodotto SET prove = prove - 1,giuste = giuste - OLD.esatta WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND valore = OLD.valore;DELETE FROM prime_per_prodotto WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND valore = OLD.valore AND prove <= 0;END
trigger|conta_sbagliate_aggiunte|gocce|CREATE TRIGGER conta_sbagliate_aggiunte AFTER INSERT ON gocce WHEN NEW.esatta = 0 AND NEW.fattore IS NOT NULL BEGIN INSERT INTO sbagliate_per_prodotto(bambino,tabella,fattore,valore,volte)VALUES(NEW.bambino,NEW.tabella,NEW.fattore,NEW.valore,1)ON CONFLICT(bambino,tabella,fattore,valore)DO UPDATE SET volte = volte + 1;END
trigger|conta_sbagliate_tolte|gocce|CREATE TRIGGER conta_sbagliate_tolte AFTER DELETE ON gocce WHEN OLD.esatta = 0 AND OLD.fattore IS NOT NULL BEGIN UPDATE sbagliate_per_prodotto SET volte = volte - 1 WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND fattore = OLD.fattore AND valore = OLD.valore;DELETE FROM sbagliate_per_prodotto WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND fattore = OLD.fattore AND valore = OLD.valore AND volte <= 0;END
trigger|da_inviare_bambini|bambini|CREATE TRIGGER da_inviare_bambini AFTER INSERT ON bambini WHEN EXISTS(SELECT 1 FROM invio)BEGIN INSERT OR IGNORE INTO da_inviare(tabella,id)VALUES('bambini',NEW.id);END
trigger|da_inviare_fine_sessione|sessioni|CREATE TRIGGER da_inviare_fine_sessione AFTER UPDATE OF fine_ms ON sessioni WHEN NEW.fine_ms IS NOT NULL AND OLD.fine_ms IS NULL AND EXISTS(SELECT 1 FROM invio)BEGIN INSERT OR IGNORE INTO da_inviare(tabella,id)VALUES('fine_sessione',NEW.id);END
trigger|da_inviare_gocce|gocce|CREATE TRIGGER da_inviare_gocce AFTER INSERT ON gocce WHEN EXISTS(SELECT 1 FROM invio)BEGIN INSERT OR IGNORE INTO da_inviare(tabella,id)VALUES('gocce',NEW.id);END
trigger|da_inviare_sessioni|sessioni|CREATE TRIGGER da_inviare_sessioni AFTER INSERT ON sessioni WHEN EXISTS(SELECT 1 FROM invio)BEGIN INSERT OR IGNORE INTO da_inviare(tabella,id)VALUES('sessioni',NEW.id);END
trigger|da_inviare_tabelle_finite|tabelle_finite|CREATE TRIGGER da_inviare_tabelle_finite AFTER INSERT ON tabelle_finite WHEN EXISTS(SELECT 1 FROM invio)BEGIN INSERT OR IGNORE INTO da_inviare(tabella,id)VALUES('tabelle_finite',NEW.id);END
user_version|6
application_id|1314213202
)";

} // namespace

// Each test opens a store through apri() and then reads the file back by its path, so the checks
// bear on what was really written and not only on the status returned. The tests that add a step
// open twice: first to reach the current version, then again with the extra step.
class TestScriptArchivio : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can put a new directory in its place. Replacing it destroys
    // the old QTemporaryDir, which deletes the previous test's store with it.
    std::unique_ptr<QTemporaryDir> cartella;
    // Worked out from the current directory at each call, so it is valid only after init(). Within
    // one test it names the same file every time, which lets a second apri() find the store left
    // by the first.
    QString percorso() const { return cartella->filePath(QStringLiteral("progressi.sqlite")); }
    StatoArchivio apri(const OpzioniArchivio &o = {}) {
        const StatoArchivio s = apriArchivio(percorso(), QStringLiteral("prova"), o);
        // The connection is dropped whatever the outcome, so that the next apri() in the same test
        // can use the name "prova" again. Qt wants no query or database object still using a
        // connection when it is removed, so none may be kept in this method. Callers get the
        // status alone.
        QSqlDatabase::removeDatabase(QStringLiteral("prova"));
        return s;
    }

private slots:
    // Qt Test runs this before every test function, so each one starts with no store on disk. If
    // the check fails, the test function is not run.
    void init() {
        cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella->isValid());
    }

    // A new store has the schema the one-line scripts made, object for object.
    void sameSchemaAsOneLineScripts() {
        const StatoArchivio s = apri();
        QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
        const QStringList fatto = schema(percorso());
        // The raw string begins and ends with a newline. Without the trim the split would give an
        // empty entry at each end and the lists could never match.
        const QStringList atteso =
            QString::fromUtf8(SchemaAUnaRiga).trimmed().split(QLatin1Char('\n'));
        // QCOMPARE reports only the first difference between two lists. Printing the whole schema,
        // unquoted and one object to a line, gives it in the same form as the expected text, ready
        // to be compared by eye.
        if (fatto != atteso)
            qWarning().noquote() << fatto.join(QLatin1Char('\n'));
        // The expected list holds the version as the plain number 6, not as VersioneArchivio, so a
        // store that moves to a higher version fails here until the list is brought up to date
        // with it.
        QCOMPARE(fatto, atteso);
    }

    // A step's statements end where SQLite says: a trigger over many lines, semicolons
    // at line ends inside its body, in a string and in comments.
    void statementsEndWhereSqliteSays() {
        // Brings the store to VersioneArchivio first, so that the second opening has only the
        // added step left to run.
        QVERIFY(apri().pronto());
        OpzioniArchivio o;
        // Cutting at every line-ending semicolon would break the trigger after 'uno; and leave a
        // string open. The step also ends with a comment and no statement, which must count as
        // nothing left to run and not as an unfinished statement. The last INSERT fires the
        // trigger just created, so the trigger's body is really executed and not merely stored.
        o.passi.push_back({VersioneArchivio + 1, QStringLiteral(R"(
-- a comment that ends with a semicolon;
CREATE TABLE nota (testo TEXT); -- and one after a statement;
CREATE TRIGGER annota AFTER INSERT ON bambini
BEGIN
    INSERT INTO nota (testo) VALUES ('uno;
due');
    INSERT INTO nota (testo) VALUES (NEW.id);
END;
/* a block comment; over
   two lines; */
INSERT INTO bambini (id, nome, creato_ms) VALUES ('b;1', 'Anna', 0);
-- the end;
)")});
        const StatoArchivio s = apri(o);
        QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
        Lettura l(percorso());
        // The one child inserted gives two rows, in the order of the trigger's body: the literal
        // with its semicolon and line break intact, then the new id, "b;1". A body cut short would
        // give fewer rows.
        QCOMPARE(l.colonna(QStringLiteral("SELECT testo FROM nota ORDER BY rowid")),
                 (QStringList{QStringLiteral("uno;\ndue"), QStringLiteral("b;1")}));
        QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneArchivio + 1);
    }

    // A statement left without its semicolon is a fault of the script: the step fails
    // whole, and the store stays at its version.
    void unfinishedStatementFailsTheStep() {
        // The failure is tried on a store that already exists, so there is an earlier version for
        // it to stay at.
        QVERIFY(apri().pronto());
        OpzioniArchivio o;
        // The first statement is complete and valid by itself. The trigger lacks its END, so the
        // semicolon closing its inner INSERT does not close the trigger, and the text runs out in
        // the middle of a statement.
        o.passi.push_back({VersioneArchivio + 1,
                           QStringLiteral("CREATE TABLE nota (testo TEXT);\n"
                                          "CREATE TRIGGER annota AFTER INSERT ON bambini BEGIN\n"
                                          "    INSERT INTO nota (testo) VALUES (NEW.id);\n")});
        QCOMPARE(apri(o).tipo, StatoArchivio::Tipo::NonApribile);
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneArchivio);
        // SQLite can roll back a CREATE TABLE like any other change. A count of 0 shows that the
        // good first statement was undone too; had it been kept, the count would be 1.
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'nota'"))
                     .toInt(),
                 0);
    }
};

// The guiless main starts a QCoreApplication, which Qt needs to load its SQL driver plugins, and
// asks for no display.
QTEST_GUILESS_MAIN(TestScriptArchivio)
#include "tst_scriptarchivio.moc"
