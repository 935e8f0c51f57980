// Opening the store: a new file is private, journalled and of the current version; the
// schema steps run each in one transaction; every bad file a grown-up can meet is named
// in Italian with its path, kept as it was (a damaged one set aside, never overwritten),
// and the game plays on through the real window all the while.
#include "ArchivioAperto.h"
#include "ArchivioDiProva.h"
#include "ParoleArchivio.h"
#include "ProcessoProva.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;
using TipoArchivio = StatoArchivio::Tipo;

class TestArchivio : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> cartella;
    QString percorso() const { return cartella->filePath(QStringLiteral("progressi.sqlite")); }

    // A store holding `n` drops, closed as the game closes it.
    QStringList archivioCon(int n, const QString &giornale = {}, OpzioniArchivio o = {}) {
        o.giornale = giornale;
        Registratore r(percorso(), o);
        r.avvia();
        Goccia g;
        g.tabella = 2;
        g.valore = 4;
        g.fattore = 2;
        g.esatta = true;
        QStringList id;
        for (int k = 0; k < n; ++k) {
            r.goccia(g);
            id << r.ultimaGoccia();
        }
        if (!QTest::qWaitFor([&] { return r.inCoda() == 0; }, 10000))
            return {};
        r.chiudi();
        return id;
    }
    // What a game killed in the middle of a write on a rollback journal leaves: the store
    // at percorso() half changed, and the journal that undoes it (hot). Copied from a store
    // while another connection's write, larger than its cache, has spilled into the file.
    bool scritturaInterrotta() {
        const QString origine = cartella->filePath(QStringLiteral("origine.sqlite"));
        if (!QFile::rename(percorso(), origine))
            return false;
        bool ok = false;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uccisa"));
            db.setDatabaseName(origine);
            ok = db.open() && db.transaction();
            QSqlQuery q(db);
            ok = ok && q.exec(QStringLiteral("PRAGMA cache_size = 1")) &&
                 q.exec(QStringLiteral("DELETE FROM gocce")) &&
                 q.exec(QStringLiteral("CREATE TABLE zavorra (x BLOB)")) &&
                 q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < 100) "
                                       "INSERT INTO zavorra SELECT zeroblob(8192) FROM n")) &&
                 QFile::copy(origine, percorso()) &&
                 QFile::copy(origine + QStringLiteral("-journal"),
                             percorso() + QStringLiteral("-journal"));
            q.finish();
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("uccisa"));
        return ok;
    }
    // A table no game reads, whose first page is overwritten: the check on opening finds
    // the damage, and every drop can still be read.
    static bool guastaRiempitivo(const QString &p) {
        Lettura l(p);
        if (!l.esegui(QStringLiteral("CREATE TABLE riempitivo (b BLOB)")))
            return false;
        for (int i = 0; i < 20; ++i)
            l.esegui(QStringLiteral("INSERT INTO riempitivo VALUES (zeroblob(3000))"));
        l.esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 pagina =
            l.valore(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                    "'riempitivo'"))
                .toLongLong();
        const qint64 dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
        return pagina > 1 && guasta(p, (pagina - 1) * dimensione, int(dimensione));
    }
    QStringList messiDaParte() const {
        return QDir(cartella->path())
            .entryList({QStringLiteral("progressi.sqlite.danneggiato-*")}, QDir::Files)
            .filter(QRegularExpression(QStringLiteral("\\d$")));
    }
    static StatoArchivio apri(const QString &p, const OpzioniArchivio &o = {}) {
        const StatoArchivio s = apriArchivio(p, QStringLiteral("prova"), o);
        QSqlDatabase::removeDatabase(QStringLiteral("prova"));
        return s;
    }

private slots:
    void init() {
        cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella->isValid());
    }

    void newFile();
    void looseFileMadePrivate();
    void journalByFilesystem_data();
    void journalByFilesystem();
    void rollbackJournalWhereAsked();
    void stepsRunInOrder();
    void failedStepLeavesFile();
    void firstVersionMigrates();
    void badStore_data();
    void badStore();
    void setAsideNeverReplaces();
    void setAsideCutShort();
    void carriedOver_data();
    void carriedOver();
    void carryingOverGivenUpOnQuitting();
    void setAsideOnlyTheFileFound();
    void setAsideWaitsForWriters();
    void readersLeaveTheFile_data();
    void readersLeaveTheFile();
    void readersAreToldWhy_data();
    void readersAreToldWhy();
};

void TestArchivio::newFile() {
    const QString dentro = cartella->filePath(QStringLiteral("a/b/progressi.sqlite"));
    const StatoArchivio s = apriArchivio(dentro, QStringLiteral("prova"));
    QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
    QVERIFY(testoPer(s).isEmpty());
    QCOMPARE(s.giornale, QStringLiteral("wal"));
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("prova"));
        QSqlQuery q(db);
        for (const auto &[pragma, atteso] : {std::pair{"synchronous", 2},
                                             {"foreign_keys", 1},
                                             {"user_version", VersioneArchivio},
                                             {"application_id", IdApplicazioneArchivio}}) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA ") + QLatin1String(pragma)) && q.next());
            QCOMPARE(q.value(0).toInt(), atteso);
        }
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
        QVERIFY(q.value(0).toInt() > 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prova"));
    // Each folder made is the user's alone, and so is the file.
    QVERIFY(test::privato(cartella->filePath(QStringLiteral("a"))));
    QVERIFY(test::privato(cartella->filePath(QStringLiteral("a/b"))));
    QVERIFY(test::privato(dentro));
    Lettura l(dentro);
    QCOMPARE(
        l.colonna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "ORDER BY name")),
        (QStringList{QStringLiteral("bambini"), QStringLiteral("bambini_di_classe"),
                     QStringLiteral("da_inviare"), QStringLiteral("gocce"), QStringLiteral("invio"),
                     QStringLiteral("prime_per_prodotto"), QStringLiteral("rifiutate"),
                     QStringLiteral("ripassi_finiti"), QStringLiteral("ripasso_bambini"),
                     QStringLiteral("riportati"), QStringLiteral("sbagliate_per_prodotto"),
                     QStringLiteral("sessioni"), QStringLiteral("tabelle_finite")}));
    QCOMPARE(l.valore(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TestArchivio::looseFileMadePrivate() {
    QVERIFY(!archivioCon(1).isEmpty());
    QVERIFY(QFile::setPermissions(percorso(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(apri(percorso()).pronto());
    QVERIFY(test::privato(percorso()));
}

void TestArchivio::journalByFilesystem_data() {
    QTest::addColumn<qulonglong>("tipo");
    QTest::addColumn<QString>("giornale");
    QTest::newRow("ext4") << qulonglong(0xEF53) << "wal";
    QTest::newRow("tmpfs") << qulonglong(0x01021994) << "wal";
    QTest::newRow("btrfs") << qulonglong(0x9123683E) << "wal";
    QTest::newRow("NFS") << qulonglong(0x6969) << "delete";
    QTest::newRow("SMB") << qulonglong(0x517B) << "delete";
    QTest::newRow("CIFS") << qulonglong(0xFF534D42) << "delete";
    QTest::newRow("SMB2") << qulonglong(0xFE534D42) << "delete";
}

void TestArchivio::journalByFilesystem() {
    QFETCH(qulonglong, tipo);
    QFETCH(QString, giornale);
    QCOMPARE(giornalePerFilesystem(static_cast<unsigned long>(tipo)), giornale);
}

void TestArchivio::rollbackJournalWhereAsked() {
    // As on a network folder: a plain rollback journal, and the rows still land.
    const QStringList id = archivioCon(3, QStringLiteral("delete"));
    QCOMPARE(id.size(), 3);
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 3);
    QVERIFY(!QFileInfo::exists(percorso() + QStringLiteral("-wal")));
}

void TestArchivio::stepsRunInOrder() {
    const QStringList id = archivioCon(2);
    QVERIFY(!id.isEmpty());
    // A file of the current version opens as it is, with nothing run.
    const QByteArray prima = contenuto(percorso());
    QVERIFY(apri(percorso()).pronto());
    QCOMPARE(contenuto(percorso()), prima);
    // A step to the next version runs once, in one transaction with the new version.
    constexpr int Prossima = VersioneArchivio + 1;
    OpzioniArchivio o;
    o.passi.push_back({Prossima, QStringLiteral("ALTER TABLE bambini ADD COLUMN colore TEXT;\n"
                                                "UPDATE bambini SET colore = 'blu';")});
    QVERIFY(apri(percorso(), o).pronto());
    QVERIFY(apri(percorso(), o).pronto());
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), Prossima);
    QCOMPARE(l.colonna(QStringLiteral("SELECT colore FROM bambini")),
             QStringList{QStringLiteral("blu")});
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 2);
    // This version of the game refuses it now.
    const StatoArchivio s = apri(percorso());
    QCOMPARE(s.tipo, TipoArchivio::VersioneNuova);
}

void TestArchivio::failedStepLeavesFile() {
    QVERIFY(!archivioCon(2).isEmpty());
    OpzioniArchivio o;
    o.passi.push_back(
        {VersioneArchivio + 1, QStringLiteral("ALTER TABLE bambini ADD COLUMN colore TEXT;\n"
                                              "CREATE TABLE gocce (x);")});
    const StatoArchivio s = apri(percorso(), o);
    QCOMPARE(s.tipo, TipoArchivio::NonApribile);
    QVERIFY(testoPer(s).contains(QDir::toNativeSeparators(percorso())));
    QVERIFY(testoPer(s).contains(QStringLiteral("versione %1").arg(VersioneArchivio + 1)));
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneArchivio);
    QCOMPARE(l.righe(QStringLiteral("SELECT * FROM pragma_table_info('bambini') WHERE name = "
                                    "'colore'"))
                 .size(),
             std::size_t(0));
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 2);
}

void TestArchivio::firstVersionMigrates() {
    // A store kept by the first version of the game.
    OpzioniArchivio prima;
    prima.passi.resize(1);
    const QStringList vecchie = archivioCon(3, {}, prima);
    QCOMPARE(vecchie.size(), 3);
    {
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    }
    // Today's game brings it to the current version and keeps every row; with no school
    // server, nothing is ever queued for one.
    const QStringList nuove = archivioCon(2);
    QCOMPARE(nuove.size(), 2);
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneArchivio);
    QCOMPARE(l.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY quando_ms, rowid")),
             vecchie + nuove);
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM da_inviare")).toInt(), 0);
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM invio")).toInt(), 0);
    QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestArchivio::badStore_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<TipoArchivio>("tipo"); // while it is wrong
    QTest::addColumn<bool>("messoDaParte"); // a damaged file set aside, a new one begun
    QTest::addColumn<bool>("siRisolve");    // the fault can be cleared while playing
    QTest::newRow("header garbled") << "testata" << TipoArchivio::Pronto << true << false;
    QTest::newRow("page garbled") << "pagina" << TipoArchivio::Pronto << true << false;
    // Too large to be checked whole on opening: found when SQLite meets the damage.
    QTest::newRow("page garbled, large file")
        << "pagina-grande" << TipoArchivio::Pronto << true << false;
    QTest::newRow("newer version") << "versione" << TipoArchivio::VersioneNuova << false << false;
    QTest::newRow("another program's file")
        << "estraneo" << TipoArchivio::Estraneo << false << false;
    QTest::newRow("another program's file, no id")
        << "estraneo-senza-id" << TipoArchivio::Estraneo << false << false;
    QTest::newRow("a folder in its place")
        << "cartella" << TipoArchivio::NonApribile << false << true;
    QTest::newRow("locked when opened") << "bloccato" << TipoArchivio::Occupato << false << true;
    QTest::newRow("locked while playing")
        << "bloccato-wal" << TipoArchivio::Occupato << false << true;
}

void TestArchivio::badStore() {
    QFETCH(QString, caso);
    QFETCH(TipoArchivio, tipo);
    QFETCH(bool, messoDaParte);
    QFETCH(bool, siRisolve);

    QStringList prima; // drops kept before the fault
    std::unique_ptr<Lettura> blocco;
    if (caso == QLatin1String("cartella")) {
        QVERIFY(QDir().mkpath(percorso()));
    } else if (caso.startsWith(QLatin1String("estraneo"))) {
        Lettura altro(percorso());
        QVERIFY(altro.esegui(QStringLiteral("CREATE TABLE note (testo TEXT)")));
        if (caso == QLatin1String("estraneo"))
            QVERIFY(altro.esegui(QStringLiteral("PRAGMA application_id = 305419896")));
    } else {
        prima = archivioCon(4, caso == QLatin1String("bloccato") ? QStringLiteral("delete")
                                                                 : QString());
        QCOMPARE(prima.size(), 4);
    }
    if (caso == QLatin1String("testata"))
        QVERIFY(guasta(percorso(), 0, 100));
    if (caso.startsWith(QLatin1String("pagina")))
        QVERIFY(guasta(percorso(), 4096, 3 * 4096));
    if (caso == QLatin1String("versione")) {
        Lettura l(percorso());
        QVERIFY(l.esegui(QStringLiteral("PRAGMA user_version = %1").arg(VersioneArchivio + 1)));
    }
    if (caso == QLatin1String("bloccato")) {
        blocco = std::make_unique<Lettura>(percorso());
        QVERIFY(blocco->esegui(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    const QByteArray originale = contenuto(percorso());

    Banco b;
    QVERIFY(b.avvia());
    OpzioniArchivio o;
    o.attesaMs = 100;
    if (caso == QLatin1String("pagina-grande"))
        o.verificaFinoA = 0;
    Registratore r(percorso(), o);
    b.gioco().setRegistro(&r);
    r.avvia();
    if (caso == QLatin1String("bloccato-wal")) {
        QVERIFY(QTest::qWaitFor([&] { return r.stato().pronto(); }, 10000));
        blocco = std::make_unique<Lettura>(percorso());
        QVERIFY(blocco->esegui(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(blocco->esegui(QStringLiteral("UPDATE bambini SET nome = nome")));
    }

    // The game plays on: drops judged and counted as ever.
    Mosse m{*b.finestra};
    GiocoTabelle &g = b.gioco();
    m.giusta(0);
    m.sbagliata(1);
    m.giusta(1);
    m.sbagliata(2);
    QCOMPARE(g.stato().Tentativi, 4);
    QCOMPARE(g.stato().Esatti, 2);
    QCOMPARE(g.stato().Errori, 2);
    QCOMPARE(g.stato().LblTentativi, QStringLiteral("4"));
    QCOMPARE(b.suono.quante(QStringLiteral("esatto.wav")), 2);

    // The state says what is wrong, with the path.
    QVERIFY(QTest::qWaitFor([&] { return r.stato().tipo == tipo; }, 10000));
    const StatoArchivio s = r.stato();
    QCOMPARE(s.tipo, tipo);
    QCOMPARE(s.percorso, percorso());
    QVERIFY2(testoPer(s).contains(QDir::toNativeSeparators(percorso())), qPrintable(testoPer(s)));
    QCOMPARE(!s.messoDaParte.isEmpty(), messoDaParte);
    if (messoDaParte) {
        // Kept byte for byte under a dated name beside it; the new file has the new rows.
        QVERIFY(QFileInfo(s.messoDaParte)
                    .fileName()
                    .startsWith(QStringLiteral("progressi.sqlite.danneggiato-2")));
        QCOMPARE(QFileInfo(s.messoDaParte).absolutePath(), QFileInfo(percorso()).absolutePath());
        QCOMPARE(contenuto(s.messoDaParte), originale);
        QVERIFY(testoPer(s).contains(QDir::toNativeSeparators(s.messoDaParte)));
        QVERIFY(QTest::qWaitFor([&] { return r.inCoda() == 0; }, 10000));
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 4);
        QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    } else if (!siRisolve) {
        // Left as it was, nothing written.
        QVERIFY(r.inCoda() > 0);
        QCOMPARE(contenuto(percorso()), originale);
        b.gioco().setRegistro(nullptr);
        QVERIFY(!r.chiudi(100));
        QCOMPARE(contenuto(percorso()), originale);
    } else {
        QVERIFY(r.inCoda() >= 4);
        // Cleared: the rows queued meanwhile land, after those kept before.
        if (caso == QLatin1String("cartella"))
            QVERIFY(QDir(percorso()).removeRecursively());
        if (blocco) {
            QVERIFY(blocco->esegui(QStringLiteral("ROLLBACK")));
            blocco.reset();
        }
        QVERIFY(QTest::qWaitFor([&] { return r.stato().pronto() && r.inCoda() == 0; }, 10000));
        QVERIFY(testoPer(r.stato()).isEmpty());
        Lettura l(percorso());
        const QStringList tutte = l.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid"));
        QCOMPARE(tutte.size(), prima.size() + 4);
        QCOMPARE(tutte.mid(0, prima.size()), prima);
        QCOMPARE(tutte.last(), r.ultimaGoccia());
    }
    b.gioco().setRegistro(nullptr);
}

void TestArchivio::setAsideNeverReplaces() {
    // A name already taken gets a counter; what is there stays as it was.
    const QDateTime ora = QDateTime::currentDateTime();
    QList<QString> presi;
    for (int s = 0; s < 4; ++s) {
        const QString nome = percorso() + QStringLiteral(".danneggiato-") +
                             ora.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(scriviContenuto(nome, "già qui"));
        presi << nome;
    }
    QVERIFY(scriviContenuto(percorso(), QByteArray(8192, 'x')));
    QVERIFY(scriviContenuto(percorso() + QStringLiteral("-wal"), "wal di prima"));
    const StatoArchivio s = apri(percorso());
    QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
    QVERIFY(s.messoDaParte.endsWith(QStringLiteral("-2")));
    QVERIFY(presi.contains(s.messoDaParte.chopped(2)));
    QCOMPARE(contenuto(s.messoDaParte), QByteArray(8192, 'x'));
    QCOMPARE(contenuto(s.messoDaParte + QStringLiteral("-wal")), QByteArray("wal di prima"));
    for (const QString &nome : presi)
        QCOMPARE(contenuto(nome), QByteArray("già qui"));
}

void TestArchivio::setAsideCutShort() {
    // A game killed while setting a damaged store aside, its WAL already beside the new
    // name and the file still at the path: the next opening completes the move, so that
    // the file set aside keeps its last commits and the new store takes no old WAL.
    const QStringList prima = archivioCon(3);
    QCOMPARE(prima.size(), 3);
    const QString copia = cartella->filePath(QStringLiteral("copia"));
    QVERIFY(QDir().mkpath(copia));
    const QString p = copia + QStringLiteral("/progressi.sqlite");
    {
        Lettura l(percorso());
        QVERIFY(l.esegui(QStringLiteral("CREATE TABLE riempitivo (b BLOB)")));
        for (int i = 0; i < 20; ++i)
            QVERIFY(l.esegui(QStringLiteral("INSERT INTO riempitivo VALUES (zeroblob(3000))")));
        QVERIFY(l.esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        // The last commits only in the WAL: copied as a killed game leaves them.
        QVERIFY(l.esegui(QStringLiteral("DELETE FROM gocce WHERE id = '%1'").arg(prima[0])));
        QVERIFY(QFile::copy(percorso(), p));
        QVERIFY(QFile::copy(percorso() + QStringLiteral("-wal"), p + QStringLiteral("-wal")));
        const qint64 pagina = l.valore(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                      "WHERE name = 'riempitivo'"))
                                  .toLongLong();
        const qint64 dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
        QVERIFY(guasta(p, (pagina - 1) * dimensione, int(dimensione)));
    }
    const QString messo = p + QStringLiteral(".danneggiato-20261217-103000");
    QVERIFY(QFile::rename(p + QStringLiteral("-wal"), messo + QStringLiteral("-wal")));

    const StatoArchivio s = apri(p);
    QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
    // Completed under the name the journals went to: no second set-aside.
    QVERIFY(QFileInfo::exists(messo));
    QVERIFY(s.messoDaParte.isEmpty());
    QCOMPARE(QDir(copia)
                 .entryList({QStringLiteral("*.danneggiato-*")}, QDir::Files)
                 .filter(QRegularExpression(QStringLiteral("\\d$"))),
             QStringList{QFileInfo(messo).fileName()});
    {
        Lettura vecchio(messo);
        QCOMPARE(vecchio.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")),
                 prima.mid(1));
    }
    // The new store took no old WAL for its own: it holds what the file set aside holds,
    // carried over.
    Lettura nuovo(p);
    QCOMPARE(nuovo.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")), prima.mid(1));
    QCOMPARE(nuovo.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));

    // Journals left at a set-aside name beside a store that reads well are not its own:
    // nothing moves.
    QVERIFY(scriviContenuto(p + QStringLiteral(".danneggiato-20261201-080000-wal"), "vecchio"));
    QVERIFY(apri(p).pronto());
    QVERIFY(QFileInfo::exists(p));
    QVERIFY(!QFileInfo::exists(p + QStringLiteral(".danneggiato-20261201-080000")));
}

namespace {

// Every row of the store's own tables, as text, table by table.
QMap<QString, QStringList> righeDi(Lettura &l) {
    QMap<QString, QStringList> tutte;
    for (const char *t : {"bambini", "bambini_di_classe", "sessioni", "gocce", "tabelle_finite",
                          "ripassi_finiti", "ripasso_bambini", "invio", "rifiutate"}) {
        QStringList righe;
        for (const QVariantList &r : l.righe(QStringLiteral("SELECT * FROM %1").arg(t))) {
            QStringList campi;
            for (const QVariant &v : r)
                campi << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            righe << campi.join(QLatin1Char('|'));
        }
        righe.sort();
        tutte.insert(QLatin1String(t), righe);
    }
    return tutte;
}

} // namespace

void TestArchivio::carriedOver_data() {
    QTest::addColumn<QString>("caso");
    // A page no game reads damaged: every row comes over.
    QTest::newRow("filler page damaged") << "riempitivo";
    // A page of the drops themselves: those on it are counted as unreadable, those after
    // it still come over.
    QTest::newRow("a page of drops damaged") << "pagina";
    // A store an older version set aside, beside a live store with a history of its own:
    // the old default child's rows go to the live one's "Senza nome".
    QTest::newRow("set aside before, into a store in use") << "accanto";
}

void TestArchivio::carriedOver() {
    // What a store set aside still holds is carried into the live store: each row under its
    // own id, the outbox's marks as they were (what the school's server has is not sent
    // again), and the file set aside left as it is.
    QFETCH(QString, caso);
    const QString vecchio = caso == QLatin1String("accanto")
                                ? percorso() + QStringLiteral(".danneggiato-20250101-080000")
                                : percorso();
    QString vivo; // the live store's own default child, when it had one first
    if (caso == QLatin1String("accanto")) {
        QCOMPARE(archivioCon(2).size(), 2);
        Lettura l(percorso());
        vivo = l.valore(QStringLiteral("SELECT id FROM bambini WHERE predefinito = 1")).toString();
        QVERIFY(!vivo.isEmpty());
    }
    {
        const StatoArchivio s = apriArchivio(vecchio, QStringLiteral("storia"));
        QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
        chiudiArchivio(QStringLiteral("storia"));
    }
    QMap<QString, QStringList> prima;
    {
        Lettura l(vecchio);
        for (const char *sql :
             {"INSERT INTO bambini VALUES ('d', 'Senza nome', 1, 1), ('anna', 'Anna', 2, 0), "
              "('luca', 'Luca', 3, 0)",
              "INSERT INTO bambini_di_classe VALUES ('luca')",
              "INSERT INTO sessioni VALUES ('s1', 'anna', 10, 20), ('s2', 'luca', 30, NULL), "
              "('s3', 'd', 40, 50)",
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
              "INSERT INTO gocce SELECT printf('g%03d', i), 's' || (1 + i % 3), CASE i % 3 WHEN "
              "0 THEN 'anna' WHEN 1 THEN 'luca' ELSE 'd' END, 100 + i, 1 + i % 10, i % 11, "
              "(1 + i % 10) * (i % 11), i % 2, 'mouse', 500, i % 3 = 0 FROM n",
              "INSERT INTO tabelle_finite VALUES ('t1', 's1', 'anna', 1000, 3, 10, 2, 8, 80, "
              "9000), ('t2', 's3', 'd', 2000, 4, 10, 0, 10, 100, 8000)",
              "INSERT INTO ripassi_finiti VALUES ('t2')",
              "INSERT INTO ripasso_bambini VALUES ('anna')",
              // A school PC: the server has everything but the last ten drops, the end of a
              // session and a board.
              "INSERT INTO invio (id, da_ms, scarto, ripasso) VALUES (1, 5, 0, 1)",
              "INSERT INTO da_inviare (tabella, id) SELECT 'gocce', id FROM gocce WHERE id >= "
              "'g290' ORDER BY id",
              "INSERT INTO da_inviare (tabella, id) VALUES ('fine_sessione', 's3'), "
              "('tabelle_finite', 't2')",
              "INSERT INTO rifiutate VALUES ('gocce', 'g005', '23505 doppia', 77)"})
            QVERIFY2(l.esegui(QLatin1String(sql)), qPrintable(l.errore()));
        prima = righeDi(l);
        QVERIFY(l.esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    QCOMPARE(prima.value(QStringLiteral("gocce")).size(), 300);
    if (caso == QLatin1String("riempitivo")) {
        QVERIFY(guastaRiempitivo(vecchio));
    } else if (caso == QLatin1String("pagina")) {
        Lettura l(vecchio);
        const QStringList foglie =
            l.colonna(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'gocce' AND pagetype "
                                     "= 'leaf' ORDER BY pageno"));
        QVERIFY2(foglie.size() >= 3, qPrintable(l.errore()));
        const qint64 dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
        QVERIFY(guasta(vecchio, (foglie[foglie.size() / 2].toLongLong() - 1) * dimensione,
                       int(dimensione)));
    }

    const StatoArchivio s = apri(percorso());
    QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
    const QString messo = caso == QLatin1String("accanto") ? vecchio : s.messoDaParte;
    QVERIFY(!messo.isEmpty());
    const QByteArray messoPrima = contenuto(messo);
    Lettura viva(percorso());
    QCOMPARE(viva.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QMap<QString, QStringList> dopo = righeDi(viva);
    const QStringList gocce = dopo.value(QStringLiteral("gocce"));
    const QVariantList riportato =
        viva.righe(QStringLiteral("SELECT file, gocce, perse FROM riportati")).at(0);
    QCOMPARE(riportato.value(0).toString(), QFileInfo(messo).fileName());
    if (caso == QLatin1String("pagina")) {
        // The drops on the damaged page are missing, those before and after it are there.
        QVERIFY2(gocce.size() > 150 && gocce.size() < 300,
                 qPrintable(QString::number(gocce.size())));
        for (const QString &g : gocce)
            QVERIFY(prima.value(QStringLiteral("gocce")).contains(g));
        QCOMPARE(riportato.value(1).toLongLong(), gocce.size());
        QCOMPARE(riportato.value(2).toLongLong(), 300 - gocce.size());
        const QStringList ids = viva.colonna(QStringLiteral("SELECT id FROM gocce"));
        QVERIFY(ids.contains(QStringLiteral("g000")) && ids.contains(QStringLiteral("g299")));
        dopo.remove(QStringLiteral("gocce"));
        prima.remove(QStringLiteral("gocce"));
    } else {
        QCOMPARE(riportato.value(1).toLongLong(), 300);
        QCOMPARE(riportato.value(2).toLongLong(), 0);
    }
    if (caso == QLatin1String("accanto")) {
        // The live store's own rows stay; the old default child's are the live one's.
        QCOMPARE(viva.valore(QStringLiteral("SELECT count(*) FROM bambini WHERE predefinito = 1"))
                     .toInt(),
                 1);
        QCOMPARE(
            viva.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE bambino = '%1'").arg(vivo))
                .toInt(),
            100 + 2);
        QCOMPARE(
            viva.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE bambino = 'd'")).toInt(),
            0);
    } else {
        QCOMPARE(dopo, prima);
    }
    // The sums per product follow the drops carried.
    QCOMPARE(viva.valore(QStringLiteral("SELECT sum(prove) FROM prime_per_prodotto")).toInt(),
             viva.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE prima = 1")).toInt());
    // Only what the server lacked waits to be sent.
    QStringList attese;
    for (int i = 290; i < 300; ++i)
        attese << QStringLiteral("gocce g%1").arg(i);
    attese << QStringLiteral("fine_sessione s3") << QStringLiteral("tabelle_finite t2");
    QStringList marcate = viva.colonna(QStringLiteral("SELECT tabella || ' ' || id FROM "
                                                      "da_inviare ORDER BY ordine"));
    if (caso == QLatin1String("accanto")) {
        // The live store began sending only with the old one's settings: its own two drops
        // were never marked, and are not now.
        marcate.sort();
        attese.sort();
    }
    QCOMPARE(marcate, attese);
    // The file set aside stays as it was; a second opening carries nothing twice.
    QCOMPARE(contenuto(messo), messoPrima);
    QVERIFY(apri(percorso()).pronto());
    QCOMPARE(viva.valore(QStringLiteral("SELECT count(*) FROM riportati")).toInt(), 1);
    QCOMPARE(viva.colonna(QStringLiteral("SELECT id FROM gocce")).size(),
             caso == QLatin1String("pagina")    ? gocce.size()
             : caso == QLatin1String("accanto") ? 302
                                                : 300);
}

void TestArchivio::carryingOverGivenUpOnQuitting() {
    // A game quitting while it carries a large store over gives the carrying up, rolled
    // back whole, and the next opening does it.
    constexpr int Vecchie = 100000;
    const QStringList prima = archivioCon(1);
    QCOMPARE(prima.size(), 1);
    {
        Lettura l(percorso());
        QVERIFY(l.esegui(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO gocce SELECT printf('v%06d', i), sessione, bambino, quando_ms + i, "
                "tabella, fattore, valore, esatta, mezzo, durata_ms, 0 FROM n, gocce WHERE id = "
                "'%2'")
                .arg(Vecchie)
                .arg(prima[0])));
    }
    QVERIFY(guastaRiempitivo(percorso()));
    {
        Registratore r(percorso());
        r.avvia();
        const QDeadlineTimer limite(30000);
        while (messiDaParte().isEmpty() && !limite.hasExpired())
            QThread::msleep(1);
        QVERIFY(!messiDaParte().isEmpty());
        r.chiudi();
    }
    {
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM riportati")).toInt(), 0);
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 0);
    }
    QVERIFY(apri(percorso()).pronto());
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("SELECT gocce || '/' || perse FROM riportati")).toString(),
             QStringLiteral("%1/0").arg(Vecchie + 1));
}

void TestArchivio::setAsideOnlyTheFileFound() {
    // A second game found the store damaged while the first was setting it aside: by the
    // time it has the lock, the path names the healthy store the first began, which it
    // opens and never sets aside.
    QCOMPARE(archivioCon(3).size(), 3);
    QVERIFY(guastaRiempitivo(percorso()));
    const QString nuovo = cartella->filePath(QStringLiteral("nuovo.sqlite"));
    {
        const StatoArchivio s = apriArchivio(nuovo, QStringLiteral("nuovo"));
        QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
        chiudiArchivio(QStringLiteral("nuovo"));
    }
    BloccoFile primo(percorsoBlocco(percorso()));
    QVERIFY(primo.esclusivo(0)); // the first game setting the store aside
    OpzioniArchivio o;
    o.attesaMs = 20000;
    StatoArchivio secondo;
    // A thread of Qt's own, as the recorder's writer is.
    const std::unique_ptr<QThread> gioco(QThread::create([&] {
        secondo = apriArchivio(percorso(), QStringLiteral("secondo"), o);
        chiudiArchivio(QStringLiteral("secondo"));
    }));
    gioco->start();
    // Long enough for the second game to examine the small file and wait for the lock.
    QThread::msleep(1000);
    const int messo = spostaSenzaSostituire(
        percorso(), percorso() + QStringLiteral(".danneggiato-20261217-103000"));
    const int iniziato = messo == 0 ? spostaSenzaSostituire(nuovo, percorso()) : -1;
    const std::optional<IdentitaFile> sano = identitaFile(percorso());
    primo.sblocca();
    gioco->wait(); // before any check: a failed one returns
    QCOMPARE(messo, 0);
    QCOMPARE(iniziato, 0);
    QVERIFY2(secondo.pronto(), qPrintable(testoPer(secondo)));
    QVERIFY(secondo.messoDaParte.isEmpty());
    QCOMPARE(identitaFile(percorso()), sano);
    QCOMPARE(messiDaParte(),
             QStringList{QStringLiteral("progressi.sqlite.danneggiato-20261217-103000")});
}

void TestArchivio::setAsideWaitsForWriters() {
    // A write under way holds the lock shared: the store is not set aside under it, and is
    // once the write is done.
    QCOMPARE(archivioCon(3).size(), 3);
    QVERIFY(guastaRiempitivo(percorso()));
    const QByteArray originale = contenuto(percorso());
    const std::optional<IdentitaFile> danneggiato = identitaFile(percorso());
    BloccoFile scrittura(percorsoBlocco(percorso()));
    QVERIFY(scrittura.condiviso(0));
    OpzioniArchivio o;
    o.attesaMs = 300;
    StatoArchivio s = apri(percorso(), o);
    QCOMPARE(s.tipo, TipoArchivio::Occupato);
    QVERIFY(s.messoDaParte.isEmpty());
    QCOMPARE(identitaFile(percorso()), danneggiato);
    QCOMPARE(contenuto(percorso()), originale);
    QVERIFY(messiDaParte().isEmpty());
    scrittura.sblocca();
    s = apri(percorso(), o);
    QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
    QVERIFY(!s.messoDaParte.isEmpty());
    QCOMPARE(contenuto(s.messoDaParte), originale);
}

void TestArchivio::readersAreToldWhy_data() {
    QTest::addColumn<AccessoArchivio>("accesso");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("testo"); // %1: the path
    const QString danno = QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi "
                                         "che contiene non si possono leggere.");
    QTest::newRow("view, damaged") << AccessoArchivio::Gestione << "pagina" << danno;
    QTest::newRow("export, damaged") << AccessoArchivio::Lettura << "pagina" << danno;
    QTest::newRow("export, none yet")
        << AccessoArchivio::Lettura << "mancante"
        << QStringLiteral("Non c'è ancora nessun archivio dei progressi in %1.");
    QTest::newRow("export, a folder")
        << AccessoArchivio::Lettura << "cartella"
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella.");
    QTest::newRow("view, a folder")
        << AccessoArchivio::Gestione << "cartella"
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella: i progressi "
                          "non vengono registrati.");
}

void TestArchivio::readersAreToldWhy() {
    // What the store found reaches the grown-up in the words meant for a reader: a damaged
    // store is not offered as set aside, which only a game does.
    QFETCH(AccessoArchivio, accesso);
    QFETCH(QString, caso);
    QFETCH(QString, testo);
    if (caso == QLatin1String("pagina")) {
        OpzioniArchivio scrittore;
        scrittore.giornale = QStringLiteral("delete");
        QCOMPARE(archivioCon(4, QStringLiteral("delete"), scrittore).size(), 4);
        QVERIFY(guasta(percorso(), 4096, 3 * 4096));
    } else if (caso == QLatin1String("cartella")) {
        QVERIFY(QDir().mkpath(percorso()));
    }
    OpzioniArchivio o;
    o.accesso = accesso;
    const StatoArchivio s = apriArchivio(percorso(), QStringLiteral("lettore"), o);
    QVERIFY(!s.pronto());
    QCOMPARE(testoPer(s), testo.arg(QDir::toNativeSeparators(percorso())));
    QSqlDatabase::removeDatabase(QStringLiteral("lettore"));
}

QTEST_MAIN(TestArchivio)
#include "tst_archivio.moc"

void TestArchivio::readersLeaveTheFile_data() {
    QTest::addColumn<AccessoArchivio>("accesso");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<TipoArchivio>("tipo");
    QTest::addColumn<QString>("motivo"); // what the message says when not ready
    QTest::newRow("view, damaged")
        << AccessoArchivio::Gestione << "pagina" << TipoArchivio::Danneggiato << "danneggiato";
    QTest::newRow("export, damaged")
        << AccessoArchivio::Lettura << "pagina" << TipoArchivio::Danneggiato << "danneggiato";
    // The view brings an older store up to date, as a game does (below).
    QTest::newRow("view, older version")
        << AccessoArchivio::Gestione << "vecchio" << TipoArchivio::Pronto << "";
    QTest::newRow("export, older version")
        << AccessoArchivio::Lettura << "vecchio" << TipoArchivio::Pronto << "";
    // Rolling the journal back is a write: the export leaves it to the next game.
    QTest::newRow("export, interrupted write")
        << AccessoArchivio::Lettura << "interrotta" << TipoArchivio::SolaLettura
        << "scrittura interrotta";
}

void TestArchivio::readersLeaveTheFile() {
    // The grown-ups' view and the export may run beside a game writing the file: they
    // never set it aside or switch its journal. The export never migrates it; the view
    // takes the schema's missing steps as a game would, and nothing else.
    QFETCH(AccessoArchivio, accesso);
    QFETCH(QString, caso);
    QFETCH(TipoArchivio, tipo);
    QFETCH(QString, motivo);
    OpzioniArchivio scrittore;
    scrittore.giornale = QStringLiteral("delete");
    if (caso == QLatin1String("vecchio"))
        scrittore.passi.resize(1);
    QCOMPARE(archivioCon(4, QStringLiteral("delete"), scrittore).size(), 4);
    if (caso == QLatin1String("pagina"))
        QVERIFY(guasta(percorso(), 4096, 3 * 4096));
    if (caso == QLatin1String("interrotta"))
        QVERIFY(scritturaInterrotta());
    const QString diario = percorso() + QStringLiteral("-journal");
    const QByteArray originale = contenuto(percorso());
    const QByteArray giornale = contenuto(diario);
    const QStringList prima = QDir(cartella->path()).entryList(QDir::Files);

    OpzioniArchivio o;
    o.accesso = accesso;
    {
        const StatoArchivio s = apriArchivio(percorso(), QStringLiteral("lettore"), o);
        QCOMPARE(s.tipo, tipo);
        if (!s.pronto())
            QVERIFY2(testoPer(s).contains(QDir::toNativeSeparators(percorso())) &&
                         testoPer(s).contains(motivo),
                     qPrintable(testoPer(s)));
        QSqlDatabase::database(QStringLiteral("lettore"), false).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lettore"));
    QCOMPARE(QDir(cartella->path()).entryList(QDir::Files), prima);
    if (accesso == AccessoArchivio::Gestione && caso == QLatin1String("vecchio")) {
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneArchivio);
        QCOMPARE(l.valore(QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("delete"));
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 4);
        QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        return;
    }
    QCOMPARE(contenuto(percorso()), originale);
    QCOMPARE(contenuto(diario), giornale);
    if (caso == QLatin1String("interrotta")) {
        // The next game rolls the write back: the store as it was before it.
        const StatoArchivio s = apri(percorso());
        QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
        QVERIFY(!QFileInfo::exists(diario));
        OpzioniArchivio o;
        o.accesso = AccessoArchivio::Lettura;
        QVERIFY(apriArchivio(percorso(), QStringLiteral("dopo"), o).pronto());
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("dopo")));
            QVERIFY(q.exec(QStringLiteral("SELECT (SELECT count(*) FROM gocce) || '/' || "
                                          "(SELECT count(*) FROM sqlite_master WHERE name = "
                                          "'zavorra')")) &&
                    q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("4/0"));
        }
        QSqlDatabase::database(QStringLiteral("dopo"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("dopo"));
    }
}
