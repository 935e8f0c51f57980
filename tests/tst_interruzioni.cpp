// The recorder in whole processes: a game killed at any moment leaves a sound file with
// every drop made before the kill but the one being written, and the next game records
// into it, with WAL and with a network home's rollback journal; two copies of the game
// record into one file, and two creating it at once both record; a full disk, a read-only folder or
// file and an unreadable file leave the game playing, say what is wrong, and the rows made
// meanwhile land once the fault is cleared.
#include "ArchivioAperto.h"
#include "ArchivioDiProva.h"
#include "EsportaCsv.h"
#include "ParoleEsporta.h"
#include "ProcessoProva.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <optional>

using namespace numerillo;
using namespace numerillo::test;
using TipoArchivio = StatoArchivio::Tipo;

namespace {

// Who plays when the test runs as root, which every permission lets through.
constexpr int Nessuno = 65534;

struct Uscita {
    QStringList gocce; // ids, in the order printed
    QStringList stati; // "tipo messaggio", as they changed
    QStringList righe; // every line
};

Uscita leggi(const QByteArray &testo) {
    Uscita u;
    for (const QString &r : QString::fromUtf8(testo).split(QLatin1Char('\n'))) {
        u.righe << r;
        if (r.startsWith(QLatin1String("goccia ")))
            u.gocce << r.section(QLatin1Char(' '), 2, 2);
        else if (r.startsWith(QLatin1String("stato ")))
            u.stati << r.mid(6);
    }
    return u;
}

// Reads `p`'s output into `uscita` until it holds `riga`; false after a minute.
bool attendiRiga(QProcess &p, QByteArray &uscita, const char *riga) {
    return QTest::qWaitFor(
        [&] {
            uscita += p.readAllStandardOutput();
            return uscita.contains(riga);
        },
        60000);
}

// Where, in the file, the first page of a table no game reads lies: `riempitivo`, made
// in the store `l` reads and filled past a page, then checkpointed into the file.
struct Pagina {
    qint64 inizio = 0;
    int dimensione = 0;
};
std::optional<Pagina> paginaNonLetta(test::Lettura &l) {
    if (!l.esegui(QStringLiteral("CREATE TABLE riempitivo (b BLOB)")))
        return std::nullopt;
    for (int i = 0; i < 20; ++i)
        if (!l.esegui(QStringLiteral("INSERT INTO riempitivo VALUES (zeroblob(3000))")))
            return std::nullopt;
    if (!l.esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return std::nullopt;
    const qint64 pagina =
        l.valore(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'riempitivo'"))
            .toLongLong();
    const qint64 dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (pagina <= 1)
        return std::nullopt;
    return Pagina{(pagina - 1) * dimensione, int(dimensione)};
}

} // namespace

class TestInterruzioni : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> cartella;
    QString dati() const { return cartella->filePath(QStringLiteral("dati")); }
    QString percorso() const { return dati() + QStringLiteral("/progressi.sqlite"); }

    std::unique_ptr<QProcess> giocatore(const QStringList &argomenti,
                                        const QProcessEnvironment &altro = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &k : altro.keys())
            env.insert(k, altro.value(k));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
        if (comeAmministratore() && argomenti.contains(QStringLiteral("--utente"))) {
            env.insert(QStringLiteral("HOME"), cartella->path());
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), cartella->filePath(QStringLiteral("rt")));
        }
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/numerillo_giocatore"));
        p->setArguments(QStringList{percorso()} + argomenti);
        p->start();
        return p;
    }
    Uscita gioca(const QStringList &argomenti) {
        auto p = giocatore(argomenti);
        if (!p->waitForFinished(60000) || p->exitCode() != 0)
            qWarning() << "player:" << p->exitCode() << p->readAllStandardError();
        return leggi(p->readAllStandardOutput());
    }
    // As root, the files are handed to the user who plays, so that permissions count.
    void aNessuno(const QString &dove) {
        if (!comeAmministratore())
            return;
        QVERIFY(cediA(dove, Nessuno));
    }

private slots:
    void init() {
        cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella->isValid());
    }

    void killedAtAnyMoment_data();
    void killedAtAnyMoment();
    void twoGamesAtOnce();
    void twoGamesCreateTheStore();
    void setAsideUnderAnotherGame_data();
    void setAsideUnderAnotherGame();
    void setAsideWhileAnotherGameHoldsIt();
    void setAsideKilledBetweenRenames();
    void killedWhileCarryingOver();
    void faults_data();
    void faults();
};

void TestInterruzioni::killedAtAnyMoment_data() {
    QTest::addColumn<QString>("giornale");
    QTest::newRow("WAL") << QStringLiteral("wal");
    // A network home's: a kill mid-write leaves a hot journal only a writer may roll back.
    QTest::newRow("rollback journal") << QStringLiteral("delete");
}

void TestInterruzioni::killedAtAnyMoment() {
    QFETCH(QString, giornale);
    // Each drop waits for the previous one's commit (--attendi): the queue then holds at
    // most the drop just made, the one a kill may take with it. NUMERILLO_UCCISIONI sets
    // how many kills (a longer run on the bench).
    const int volte = qEnvironmentVariableIntValue("NUMERILLO_UCCISIONI") > 0
                          ? qEnvironmentVariableIntValue("NUMERILLO_UCCISIONI")
                          : 15;
    const quint32 seme = QRandomGenerator::global()->generate();
    qInfo("seed %u", seme);
    QRandomGenerator caso(seme);
    const QStringList modo{QStringLiteral("--giornale"), giornale};
    const QString diario = percorso() + QStringLiteral("-journal");
    QList<QStringList> perUccisione; // the drops each killed game printed
    int caldi = 0;                   // kills that left a rollback journal behind
    for (int volta = 0; volta < volte; ++volta) {
        auto p =
            giocatore(QStringList{QStringLiteral("100000"), QStringLiteral("--attendi")} + modo);
        QVERIFY(p->waitForStarted());
        QTest::qSleep(static_cast<int>(caso.bounded(100, 1500)));
        // With a rollback journal, the kill falls inside a write: the journal is there
        // only while one is under way.
        const QDeadlineTimer limite(3000);
        while (giornale == QLatin1String("delete") && !QFileInfo::exists(diario) &&
               !limite.hasExpired()) {
        }
        p->kill();
        QVERIFY(p->waitForFinished(10000));
        caldi += QFileInfo::exists(diario) ? 1 : 0;
        const Uscita u = leggi(p->readAllStandardOutput());
        if (!QFileInfo::exists(percorso())) {
            // Killed before the store was made: play had not begun.
            QVERIFY(u.gocce.isEmpty());
            continue;
        }
        // Not read here: the next game is the one that must find the file usable.
        perUccisione << u.gocce;
    }
    // The game after the last kill records at once, as every game after a kill did.
    const Uscita dopo = gioca(QStringList{QStringLiteral("3"), QStringLiteral("--attendi")} + modo);
    QCOMPARE(dopo.gocce.size(), 3);
    QVERIFY2(dopo.righe.contains(QStringLiteral("in-coda 0")), qPrintable(dopo.righe.join('\n')));
    QVERIFY2(!dopo.stati.isEmpty() && dopo.stati.last().startsWith(QStringLiteral("0 ")),
             qPrintable(dopo.stati.join('\n')));

    Lettura l(percorso());
    QVERIFY(l.aperta());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(l.valore(QStringLiteral("PRAGMA journal_mode")).toString(), giornale);
    const QStringList scritte = l.colonna(QStringLiteral("SELECT id FROM gocce"));
    int persa = 0, stampate = 0;
    for (int volta = 0; volta < perUccisione.size(); ++volta) {
        const QStringList &gocce = perUccisione[volta];
        stampate += gocce.size();
        for (int n = 0; n < gocce.size(); ++n) {
            if (scritte.contains(gocce[n]))
                continue;
            QVERIFY2(n == gocce.size() - 1,
                     qPrintable(QStringLiteral("kill %1: drop %2 of %3 missing")
                                    .arg(volta)
                                    .arg(n)
                                    .arg(gocce.size())));
            ++persa;
        }
    }
    for (const QString &g : dopo.gocce)
        QVERIFY(scritte.contains(g));
    qInfo("%d kills, %d drops printed, %d last drops lost, %d hot journals left", volte, stampate,
          persa, caldi);
    QVERIFY(stampate > 0);
    if (giornale == QLatin1String("delete"))
        QVERIFY(caldi > 0);
    // Never taken for damaged.
    QCOMPARE(QDir(dati()).entryList({QStringLiteral("*danneggiato*")}, QDir::Files).size(), 0);
}

void TestInterruzioni::twoGamesAtOnce() {
    auto uno = giocatore({QStringLiteral("25"), QStringLiteral("--attendi")});
    auto due = giocatore({QStringLiteral("25"), QStringLiteral("--attendi")});
    QVERIFY(uno->waitForFinished(60000));
    QVERIFY(due->waitForFinished(60000));
    QStringList fatte = leggi(uno->readAllStandardOutput()).gocce;
    fatte << leggi(due->readAllStandardOutput()).gocce;
    QCOMPARE(fatte.size(), 50);
    Lettura l(percorso());
    QStringList scritte = l.colonna(QStringLiteral("SELECT id FROM gocce"));
    scritte.sort();
    fatte.sort();
    QCOMPARE(scritte, fatte);
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM bambini")).toInt(), 1);
    QCOMPARE(
        l.valore(QStringLiteral("SELECT count(*) FROM sessioni WHERE fine_ms IS NOT NULL")).toInt(),
        2);
    // Two tables finished, one by each.
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM tabelle_finite")).toInt(), 2);
}

void TestInterruzioni::twoGamesCreateTheStore() {
    // Two games started together on a PC with no store yet: whichever comes second finds
    // the file being made, never "another program's file", and both record.
    const int volte = 8;
    for (int volta = 0; volta < volte; ++volta) {
        for (const char *coda : {"", "-wal", "-shm", "-journal"})
            QFile::remove(percorso() + QLatin1String(coda));
        auto uno = giocatore({QStringLiteral("2"), QStringLiteral("--attendi")});
        auto due = giocatore({QStringLiteral("2"), QStringLiteral("--attendi")});
        QVERIFY(uno->waitForFinished(60000));
        QVERIFY(due->waitForFinished(60000));
        for (QProcess *p : {uno.get(), due.get()}) {
            const Uscita u = leggi(p->readAllStandardOutput());
            QVERIFY2(u.righe.contains(QStringLiteral("in-coda 0")) &&
                         u.stati.last().startsWith(QStringLiteral("0 ")),
                     qPrintable(QStringLiteral("round %1:\n").arg(volta) + u.righe.join('\n')));
        }
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 4);
    }
}

void TestInterruzioni::setAsideUnderAnotherGame_data() {
    QTest::addColumn<QString>("giornale");
    QTest::newRow("WAL") << QStringLiteral("wal");
    QTest::newRow("rollback journal") << QStringLiteral("delete");
}

void TestInterruzioni::setAsideUnderAnotherGame() {
    // Game A plays; a page it never reads is damaged; game B starts, finds the damage and
    // sets the store aside while A is still open on it. A notices at its next write and
    // records into the live store B began; B, still open, loses nothing when A lets go
    // of the file set aside.
    QFETCH(QString, giornale);
    if (!rinominaFileAperti())
        QSKIP("no game can set aside a store another game has open on this system");
    const QStringList modo{QStringLiteral("--giornale"), giornale};
    auto a = giocatore(QStringList{QStringLiteral("30"), QStringLiteral("--attendi"),
                                   QStringLiteral("--pausa-dopo"), QStringLiteral("10")} +
                       modo);
    QByteArray uscitaA;
    QVERIFY(attendiRiga(*a, uscitaA, "pausa\n"));
    {
        Lettura l(percorso(), 5000);
        const std::optional<Pagina> pagina = paginaNonLetta(l);
        QVERIFY(pagina);
        QVERIFY(guasta(percorso(), pagina->inizio, pagina->dimensione));
    }
    auto b = giocatore(QStringList{QStringLiteral("5"), QStringLiteral("--attendi"),
                                   QStringLiteral("--aspetta-riga")} +
                       modo);
    QByteArray uscitaB;
    QVERIFY(attendiRiga(*b, uscitaB, "fatto\n"));
    const QStringList messi =
        QDir(dati()).entryList({QStringLiteral("progressi.sqlite.danneggiato-*")}, QDir::Files);
    QVERIFY2(messi.filter(QRegularExpression(QStringLiteral("-(wal|shm|journal)$"))).size() <
                 messi.size(),
             qPrintable(messi.join(' ')));
    const QString messo = dati() + QLatin1Char('/') + messi.first().section(QLatin1Char('-'), 0, 2);

    // A plays on while B is still open on the live store.
    a->write("\n");
    QVERIFY(a->waitForFinished(60000));
    QCOMPARE(a->exitCode(), 0);
    uscitaA += a->readAllStandardOutput();
    b->write("\n");
    QVERIFY(b->waitForFinished(60000));
    QCOMPARE(b->exitCode(), 0);
    uscitaB += b->readAllStandardOutput();
    const Uscita ua = leggi(uscitaA);
    const Uscita ub = leggi(uscitaB);
    QCOMPARE(ua.gocce.size(), 30);
    QCOMPARE(ub.gocce.size(), 5);
    QVERIFY2(ua.righe.contains(QStringLiteral("in-coda 0")), qPrintable(ua.righe.join('\n')));
    QVERIFY2(ua.stati.last().startsWith(QStringLiteral("0 ")), qPrintable(ua.stati.join('\n')));
    QVERIFY(ub.righe.contains(QStringLiteral("in-coda 0")));
    QVERIFY(std::any_of(ub.stati.begin(), ub.stati.end(), [&](const QString &s) {
        return s.startsWith(QStringLiteral("0 ")) && s.contains(QStringLiteral("messo da parte"));
    }));

    // Every drop A made is in the live store, with all of B's: those before the store was
    // set aside carried over by B, the others written there by A. The file set aside keeps
    // those before, as it was.
    Lettura viva(percorso());
    QCOMPARE(viva.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QStringList inViva = viva.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid"));
    QStringList attese = ua.gocce + ub.gocce;
    attese.sort();
    inViva.sort();
    QCOMPARE(inViva, attese);
    QCOMPARE(viva.valore(QStringLiteral("SELECT gocce || '/' || perse FROM riportati")).toString(),
             QStringLiteral("10/0"));
    Lettura vecchia(messo);
    QCOMPARE(vecchia.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")),
             ua.gocce.mid(0, 10));

    // A's 30 drops, all in the live store's export, in one session.
    const QString connessione = QStringLiteral("esporta");
    OpzioniArchivio lettura;
    lettura.accesso = AccessoArchivio::Lettura;
    QVERIFY(apriArchivio(percorso(), connessione, lettura).pronto());
    OpzioniEsporta virgola;
    virgola.separatore = QLatin1Char(',');
    const QString fuori = cartella->filePath(QStringLiteral("esportato"));
    const EsitoEsporta esito = esportaCsv(connessione, fuori, std::nullopt, virgola);
    chiudiArchivio(connessione);
    QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
    QCOMPARE(esito.gocce, 35);
    QMap<QString, int> perSessione;
    const QStringList righe = QString::fromUtf8(contenuto(fuori + QStringLiteral("/gocce.csv")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &r : righe.mid(1))
        ++perSessione[r.section(QLatin1Char(','), 9, 9)];
    QList<int> quante = perSessione.values();
    std::sort(quante.begin(), quante.end());
    QCOMPARE(quante, (QList<int>{5, 30}));
    // The journals went with the file: none is left at a set-aside name without it.
    for (const QString &m : messi)
        QVERIFY2(QFileInfo::exists(dati() + QLatin1Char('/') + m.section(QLatin1Char('-'), 0, 2)),
                 qPrintable(m));
}

void TestInterruzioni::setAsideWhileAnotherGameHoldsIt() {
    // Where a file another program holds open cannot be renamed (Windows): game B finds the
    // store damaged while game A has it open, and waits, its rows in memory, saying why. A
    // plays on in the file as it is; once A has ended, B sets the store aside, carries all of
    // A's drops over and writes its own after them.
    if (rinominaFileAperti())
        QSKIP("here a store another game has open is set aside at once "
              "(setAsideUnderAnotherGame)");
    auto a = giocatore({QStringLiteral("30"), QStringLiteral("--attendi"),
                        QStringLiteral("--pausa-dopo"), QStringLiteral("10")});
    QByteArray uscitaA;
    QVERIFY(attendiRiga(*a, uscitaA, "pausa\n"));
    {
        Lettura l(percorso(), 5000);
        const std::optional<Pagina> pagina = paginaNonLetta(l);
        QVERIFY(pagina);
        QVERIFY(guasta(percorso(), pagina->inizio, pagina->dimensione));
    }
    auto b = giocatore({QStringLiteral("5"), QStringLiteral("--aspetta-riga")});
    QByteArray uscitaB;
    QVERIFY(attendiRiga(*b, uscitaB, "fatto\n"));
    const QString attesa = QString::number(int(TipoArchivio::Occupato)) + QLatin1Char(' ');
    const QStringList statiB = leggi(uscitaB).stati;
    QVERIFY2(std::any_of(statiB.cbegin(), statiB.cend(),
                         [&](const QString &s) {
                             return s.startsWith(attesa) &&
                                    s.contains(QStringLiteral("aperto in un'altra finestra")) &&
                                    s.contains(QDir::toNativeSeparators(percorso()));
                         }),
             uscitaB.constData());
    const auto messi = [&] {
        return QDir(dati())
            .entryList({QStringLiteral("progressi.sqlite.danneggiato-*")}, QDir::Files)
            .filter(QRegularExpression(QStringLiteral("\\d$")));
    };
    QVERIFY(messi().isEmpty());

    // A plays on and ends; B then sets the store aside.
    a->write("\n");
    QVERIFY(a->waitForFinished(60000));
    QCOMPARE(a->exitCode(), 0);
    uscitaA += a->readAllStandardOutput();
    const Uscita ua = leggi(uscitaA);
    QCOMPARE(ua.gocce.size(), 30);
    QVERIFY2(ua.righe.contains(QStringLiteral("in-coda 0")), qPrintable(ua.righe.join('\n')));
    QVERIFY(QTest::qWaitFor(
        [&] {
            uscitaB += b->readAllStandardOutput();
            return uscitaB.contains("messo da parte");
        },
        30000));
    b->write("\n");
    QVERIFY(b->waitForFinished(60000));
    QCOMPARE(b->exitCode(), 0);
    uscitaB += b->readAllStandardOutput();
    const Uscita ub = leggi(uscitaB);
    QVERIFY2(ub.righe.contains(QStringLiteral("in-coda 0")), qPrintable(ub.righe.join('\n')));
    QVERIFY2(ub.stati.last().startsWith(QStringLiteral("0 ")), qPrintable(ub.stati.join('\n')));

    QCOMPARE(messi().size(), 1);
    Lettura viva(percorso());
    QCOMPARE(viva.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QStringList inViva = viva.colonna(QStringLiteral("SELECT id FROM gocce"));
    QStringList attese = ua.gocce + ub.gocce;
    inViva.sort();
    attese.sort();
    QCOMPARE(inViva, attese);
    QCOMPARE(viva.valore(QStringLiteral("SELECT gocce || '/' || perse FROM riportati")).toString(),
             QStringLiteral("30/0"));
    Lettura vecchia(dati() + QLatin1Char('/') + messi()[0]);
    QCOMPARE(vecchia.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")), ua.gocce);
}

void TestInterruzioni::setAsideKilledBetweenRenames() {
    // A game killed between the renamings of a damaged store and its WAL: the next game
    // completes the move, so that the file set aside keeps the commits that were in its WAL
    // alone and the new store takes no old WAL for its own.
    const QString uccide = qEnvironmentVariable("NUMERILLO_RINOMINA_UCCIDE");
    if (uccide.isEmpty())
        QSKIP("no way here to kill the player at a rename of its choosing");
    const QStringList prima = gioca({QStringLiteral("3"), QStringLiteral("--attendi")}).gocce;
    QCOMPARE(prima.size(), 3);
    // The store as a game left it, its last commit (one drop fewer) in the WAL alone, and
    // a page of a table no game reads damaged.
    const QString copia = cartella->filePath(QStringLiteral("copia.sqlite"));
    std::optional<Pagina> pagina;
    {
        Lettura l(percorso());
        pagina = paginaNonLetta(l);
        QVERIFY(pagina);
        QVERIFY(l.esegui(QStringLiteral("DELETE FROM gocce WHERE id = '%1'").arg(prima[0])));
        QVERIFY(QFile::copy(percorso(), copia));
        QVERIFY(QFile::copy(percorso() + QStringLiteral("-wal"), copia + QStringLiteral("-wal")));
    }
    for (const char *coda : {"", "-wal", "-shm"})
        QFile::remove(percorso() + QLatin1String(coda));
    QVERIFY(QFile::copy(copia, percorso()));
    QVERIFY(QFile::copy(copia + QStringLiteral("-wal"), percorso() + QStringLiteral("-wal")));
    QVERIFY(guasta(percorso(), pagina->inizio, pagina->dimensione));

    // Killed right after the first of the renamings.
    QProcessEnvironment morte;
    morte.insert(QStringLiteral("LD_PRELOAD"), uccide);
    morte.insert(QStringLiteral("NUMERILLO_UCCIDI_DOPO_RINOMINE"), QStringLiteral("1"));
    morte.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    auto ucciso = giocatore({QStringLiteral("2"), QStringLiteral("--attendi")}, morte);
    QVERIFY(ucciso->waitForFinished(60000));
    QCOMPARE(ucciso->exitStatus(), QProcess::CrashExit);
    const QStringList dopoUccisione = QDir(dati()).entryList(QDir::Files);
    QVERIFY2(!dopoUccisione.filter(QStringLiteral(".danneggiato-")).isEmpty(),
             qPrintable(dopoUccisione.join(' ')));

    const Uscita poi = gioca({QStringLiteral("2"), QStringLiteral("--attendi")});
    QCOMPARE(poi.gocce.size(), 2);
    const QStringList messi =
        QDir(dati())
            .entryList({QStringLiteral("progressi.sqlite.danneggiato-*")}, QDir::Files)
            .filter(QRegularExpression(QStringLiteral("\\d$")));
    QCOMPARE(messi.size(), 1);
    {
        Lettura vecchio(dati() + QLatin1Char('/') + messi[0]);
        QCOMPARE(vecchio.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")),
                 prima.mid(1));
    }
    Lettura viva(percorso());
    QCOMPARE(viva.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    const QStringList inViva = viva.colonna(QStringLiteral("SELECT id FROM gocce"));
    for (const QString &id : poi.gocce)
        QVERIFY(inViva.contains(id));
    QVERIFY(!inViva.contains(prima[0]));
}

void TestInterruzioni::killedWhileCarryingOver() {
    // A game killed while it carries a store set aside into the new one: the new store holds
    // either nothing of it or all of it, and the next game carries what is missing.
    constexpr int Vecchie = 20000;
    const QStringList prima = gioca({QStringLiteral("1"), QStringLiteral("--attendi")}).gocce;
    QCOMPARE(prima.size(), 1);
    const QString modello = cartella->filePath(QStringLiteral("modello.sqlite"));
    {
        Lettura l(percorso());
        QVERIFY(l.esegui(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO gocce SELECT printf('v%05d', i), sessione, bambino, quando_ms + i, "
                "tabella, fattore, valore, esatta, mezzo, durata_ms, 0 FROM n, gocce WHERE id = "
                "'%2'")
                .arg(Vecchie)
                .arg(prima[0])));
        const std::optional<Pagina> pagina = paginaNonLetta(l);
        QVERIFY(pagina);
        QVERIFY(QFile::copy(percorso(), modello));
        QVERIFY(guasta(modello, pagina->inizio, pagina->dimensione));
    }
    const auto daCapo = [&] {
        for (const QString &f : QDir(dati()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dati() + QLatin1Char('/') + f);
        return QFile::copy(modello, percorso());
    };
    const auto messo = [&] {
        const QStringList m =
            QDir(dati())
                .entryList({QStringLiteral("progressi.sqlite.danneggiato-*")}, QDir::Files)
                .filter(QRegularExpression(QStringLiteral("\\d$")));
        return m.isEmpty() ? QString() : dati() + QLatin1Char('/') + m[0];
    };
    const auto attendiMesso = [&] {
        const QDeadlineTimer limite(30000);
        while (messo().isEmpty() && !limite.hasExpired())
            QThread::msleep(1);
        return !messo().isEmpty();
    };

    // How long carrying takes here, from the file set aside to the game's end.
    QVERIFY(daCapo());
    QElapsedTimer tempo;
    {
        auto p = giocatore({QStringLiteral("1"), QStringLiteral("--attendi")});
        QVERIFY(attendiMesso());
        tempo.start();
        QVERIFY(p->waitForFinished(60000));
    }
    const int durata = std::max<int>(20, int(tempo.elapsed()));
    {
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("SELECT gocce FROM riportati")).toInt(), Vecchie + 1);
    }

    const quint32 seme = QRandomGenerator::global()->generate();
    qInfo("seed %u, carrying over in about %d ms", seme, durata);
    QRandomGenerator caso(seme);
    int nulla = 0, tutto = 0;
    for (int volta = 0; volta < 12; ++volta) {
        QVERIFY(daCapo());
        auto p = giocatore({QStringLiteral("1"), QStringLiteral("--attendi")});
        QVERIFY(attendiMesso());
        QTest::qSleep(int(caso.bounded(durata * 3 / 2)));
        p->kill();
        QVERIFY(p->waitForFinished(10000));
        {
            // Nothing of the old store in the new one, or all of it with its record.
            Lettura l(percorso());
            const int vecchie =
                l.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE id LIKE 'v%'")).toInt();
            const int registrati =
                l.valore(QStringLiteral("SELECT count(*) FROM riportati")).toInt();
            QVERIFY2((vecchie == 0 && registrati == 0) || (vecchie == Vecchie && registrati == 1),
                     qPrintable(QStringLiteral("kill %1: %2 drops, %3 records")
                                    .arg(volta)
                                    .arg(vecchie)
                                    .arg(registrati)));
            ++(vecchie == 0 ? nulla : tutto);
        }
        const Uscita dopo = gioca({QStringLiteral("2"), QStringLiteral("--attendi")});
        QCOMPARE(dopo.gocce.size(), 2);
        Lettura l(percorso());
        QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE id LIKE 'v%'")).toInt(),
                 Vecchie);
        QCOMPARE(l.valore(QStringLiteral("SELECT gocce || '/' || perse FROM riportati")).toString(),
                 QStringLiteral("%1/0").arg(Vecchie + 1));
        const QStringList ids = l.colonna(QStringLiteral("SELECT id FROM gocce"));
        QVERIFY(ids.contains(prima[0]));
        for (const QString &g : dopo.gocce)
            QVERIFY(ids.contains(g));
    }
    qInfo("killed with nothing carried %d times, with all carried %d times", nulla, tutto);
}

void TestInterruzioni::faults_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<TipoArchivio>("tipo");
    if (limiteFileDisponibile())
        QTest::newRow("full disk") << "disco" << TipoArchivio::DiscoPieno;
    // Windows keeps a read-only flag on files alone, and nothing makes a file unreadable
    // to its owner but an access list.
    if (permessiComeModi())
        QTest::newRow("read-only folder") << "cartella" << TipoArchivio::SolaLettura;
    QTest::newRow("read-only file") << "file" << TipoArchivio::SolaLettura;
    if (permessiComeModi())
        QTest::newRow("unreadable file") << "illeggibile" << TipoArchivio::NonApribile;
}

void TestInterruzioni::faults() {
    QFETCH(QString, caso);
    QFETCH(TipoArchivio, tipo);
    // Rows kept before the fault.
    const QStringList prima = gioca({QStringLiteral("4"), QStringLiteral("--attendi")}).gocce;
    QCOMPARE(prima.size(), 4);
    QStringList argomenti{QStringLiteral("6")};
    QByteArray permessi;
    if (caso == QLatin1String("disco")) {
        // Past the size of the WAL index, within the sixth frame of the log: writes stop
        // part-way, as on a full disk, and the limit is lifted after five drops.
        argomenti << QStringLiteral("--limite") << QString::number(32768 + 5 * 4120 + 1000)
                  << QStringLiteral("--libera-dopo") << QStringLiteral("5")
                  << QStringLiteral("--passo") << QStringLiteral("60");
    } else {
        argomenti << QStringLiteral("--aspetta-riga");
        if (comeAmministratore()) {
            argomenti << QStringLiteral("--utente") << QString::number(Nessuno);
            QVERIFY(QDir().mkpath(cartella->filePath(QStringLiteral("rt"))));
            aNessuno(cartella->path());
            aNessuno(cartella->filePath(QStringLiteral("rt")));
            aNessuno(dati());
            aNessuno(percorso());
        }
    }
    const QString bersaglio = caso == QLatin1String("cartella") ? dati() : percorso();
    const QFile::Permissions primaPermessi = QFileInfo(bersaglio).permissions();
    if (caso == QLatin1String("cartella"))
        QVERIFY(QFile::setPermissions(dati(), QFile::ReadOwner | QFile::ExeOwner));
    if (caso == QLatin1String("file"))
        QVERIFY(QFile::setPermissions(percorso(), QFile::ReadOwner));
    if (caso == QLatin1String("illeggibile"))
        QVERIFY(QFile::setPermissions(percorso(), {}));
    const QByteArray originale = contenuto(percorso());

    auto p = giocatore(argomenti);
    QByteArray uscita;
    if (caso != QLatin1String("disco")) {
        QVERIFY(attendiRiga(*p, uscita, "fatto\n"));
        // Nothing written while it was wrong; then the fault is cleared.
        QCOMPARE(contenuto(percorso()), originale);
        QVERIFY(QFile::setPermissions(bersaglio, primaPermessi));
        p->write("\n");
    }
    QVERIFY(p->waitForFinished(60000));
    QCOMPARE(p->exitCode(), 0);
    uscita += p->readAllStandardOutput();
    const Uscita u = leggi(uscita);

    // The game played on, judging and counting as ever.
    QVERIFY2(u.righe.contains(QStringLiteral("conti 6 4 2")), qPrintable(u.righe.join('\n')));
    // The state named the fault, with the path, and was ready again once it cleared.
    const QString atteso = QString::number(static_cast<int>(tipo)) + QLatin1Char(' ');
    const auto detto = std::find_if(u.stati.begin(), u.stati.end(),
                                    [&](const QString &s) { return s.startsWith(atteso); });
    QVERIFY2(detto != u.stati.end(), qPrintable(u.stati.join('\n')));
    QVERIFY(detto->contains(QDir::toNativeSeparators(percorso())));
    QVERIFY(u.stati.last().startsWith(QStringLiteral("0 ")));
    // Every row landed: those from before, then those made during the fault.
    QVERIFY(u.righe.contains(QStringLiteral("in-coda 0")));
    Lettura l(percorso());
    QCOMPARE(l.valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(l.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")), prima + u.gocce);
}

QTEST_MAIN(TestInterruzioni)
#include "tst_interruzioni.moc"
