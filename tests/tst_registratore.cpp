// The recorder under the real window: every drop made by mouse, keyboard or finger and
// every finished table is a row of the store, in order and field for field; rows made
// before the store opens wait and land; a child is always there; two copies of the game
// write to one file side by side; the recorder's thread is wholly gone once it closes.
#include "ArchivioAperto.h"
#include "ArchivioDiProva.h"
#include "FineFilo.h"
#include "GestioneBambini.h"
#include "ParoleArchivio.h"
#include "ProcessoProva.h"
#include "ScritturaRighe.h"
#include "lettura/ElencoBambini.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <thread>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// The system threads of this process, as the kernel lists them.
// The threads that were not there before: an idle thread of Qt's own ending meanwhile
// is no matter.
QSet<QString> nuovi(const QSet<QString> &prima) {
    return filiDelProcesso() - prima;
}

// Thread-local data whose destructor takes its time, as a library's may at a thread's end.
struct FineLenta {
    ~FineLenta() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
};
thread_local FineLenta fineLenta;

} // namespace

class TestRegistratore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> cartella;
    std::unique_ptr<QPointingDevice> dispositivo; // Qt's test device is ours to delete
    QString percorso() const { return cartella->filePath(QStringLiteral("progressi.sqlite")); }
    static bool attendiVuota(Registratore &r) {
        const bool ok =
            QTest::qWaitFor([&] { return r.stato().pronto() && r.inCoda() == 0; }, 10000);
        if (!ok)
            qWarning() << testoPer(r.stato()) << int(r.stato().tipo) << r.inCoda();
        return ok;
    }

private slots:
    void initTestCase() { dispositivo.reset(QTest::createTouchDevice()); }
    void init() {
        cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella->isValid());
    }

    void dropsAreRows_data();
    void dropsAreRows();
    void finishedTableIsRow();
    void rowsWaitForTheStore();
    // A row the store's rules refuse is left out, said once, and the rows after it land.
    void refusedRowLeftOut();
    void defaultChildAndSessions();
    void chosenChild();
    void childTakenAwayWhilePlaying();
    void childOfClass();
    void twoCopiesAtOnce();
    void defaultPathIsPrivate();
    void threadGoneAfterWait();
    void writerGoneAtClose();
};

void TestRegistratore::dropsAreRows_data() {
    QTest::addColumn<Mezzo>("mezzo");
    QTest::newRow("mouse") << Mezzo::Mouse;
    QTest::newRow("keyboard") << Mezzo::Tastiera;
    QTest::newRow("touch") << Mezzo::Tocco;
}

void TestRegistratore::dropsAreRows() {
    QFETCH(Mezzo, mezzo);
    Banco b;
    QVERIFY(b.avvia());
    b.finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.finestra.get()));
    Registratore r(percorso());
    Inoltro inoltro(r);
    b.gioco().setRegistro(&inoltro);
    r.avvia();
    Mosse m{*b.finestra, dispositivo.get()};
    GiocoTabelle &g = b.gioco();

    // Tile 2 on a wrong slot, then on its own; tile 5 on its own; tile 7 away from every
    // slot (mouse and finger), then on its own.
    const int k2 = casellaDi(g, 2), k5 = casellaDi(g, 5), k7 = casellaDi(g, 7);
    const auto posa = [&](int i, int riga) {
        if (mezzo == Mezzo::Tastiera)
            QVERIFY(m.tastiera(i, riga));
        else if (mezzo == Mezzo::Tocco)
            m.tocco(i, m.casella(riga));
        else
            m.mouse(i, m.casella(riga));
    };
    struct Attesa {
        int tabella;
        QVariant fattore;
        int valore;
        bool esatta, prima;
    };
    std::vector<Attesa> attese;
    const int tab = g.stato().NumTab;
    const auto valore = [&](int i) {
        return g.stato().LblVal[i].Caption.trimmed().toInt();
    };
    const int v2 = valore(2), v5 = valore(5), v7 = valore(7);
    posa(2, (k2 + 3) % NumRighe);
    attese.push_back({tab, (k2 + 3) % NumRighe, v2, false, true});
    posa(2, k2);
    attese.push_back({tab, k2, v2, true, false});
    posa(5, k5);
    attese.push_back({tab, k5, v5, true, true});
    if (mezzo != Mezzo::Tastiera) {
        const QPoint fuori = m.tessera(7) + QPoint(0, 2);
        if (mezzo == Mezzo::Tocco)
            m.tocco(7, fuori);
        else
            m.mouse(7, fuori);
        // A slip: an attempt and an error as ever, but no first try; that is still to come.
        attese.push_back({tab, QVariant(), v7, false, false});
    }
    posa(7, k7);
    attese.push_back({tab, k7, v7, true, true});
    // The game judged and counted them as ever.
    QCOMPARE(g.stato().Tentativi, static_cast<int>(attese.size()));
    QCOMPARE(g.stato().Esatti, 3);
    QCOMPARE(inoltro.gocce.size(), attese.size());

    QVERIFY(attendiVuota(r));
    const QString testo = ScritturaRighe::testoMezzo(mezzo);
    Lettura l(percorso());
    const auto righe = l.righe(QStringLiteral(
        "SELECT tabella, fattore, valore, esatta, mezzo, prima, durata_ms, id FROM gocce "
        "ORDER BY rowid"));
    QCOMPARE(righe.size(), attese.size());
    for (std::size_t n = 0; n < righe.size(); ++n) {
        const QVariantList &riga = righe[n];
        const Attesa &a = attese[n];
        const Goccia &detta = inoltro.gocce[n];
        QCOMPARE(riga[0].toInt(), a.tabella);
        QCOMPARE(riga[1].isNull(), !a.fattore.isValid());
        if (a.fattore.isValid())
            QCOMPARE(riga[1].toInt(), a.fattore.toInt());
        QCOMPARE(riga[2].toInt(), a.valore);
        QCOMPARE(riga[3].toBool(), a.esatta);
        QCOMPARE(riga[4].toString(), testo);
        QCOMPARE(riga[5].toBool(), a.prima);
        QCOMPARE(riga[6].toLongLong(), detta.durataMs);
        QVERIFY(!riga[7].toString().contains(QLatin1Char('{')));
    }
    QCOMPARE(
        l.valore(QStringLiteral("SELECT id FROM gocce ORDER BY rowid DESC LIMIT 1")).toString(),
        r.ultimaGoccia());
    b.gioco().setRegistro(nullptr);
}

void TestRegistratore::finishedTableIsRow() {
    Banco b;
    QVERIFY(b.avvia());
    Registratore r(percorso());
    Inoltro inoltro(r);
    b.gioco().setRegistro(&inoltro);
    r.avvia();
    Mosse m{*b.finestra};
    GiocoTabelle &g = b.gioco();
    m.sbagliata(0);
    m.sbagliata(3);
    for (int giro = 0; giro < NumTessere; ++giro)
        m.giusta(primaLibera(g));
    QVERIFY(g.stato().Completa);
    QCOMPARE(inoltro.tabelle.size(), std::size_t(1));
    const TabellaFinita &t = inoltro.tabelle[0];
    QVERIFY(attendiVuota(r));
    Lettura l(percorso());
    const auto righe = l.righe(QStringLiteral(
        "SELECT tabella, tentativi, errori, esatti, decimi, durata_ms FROM tabelle_finite"));
    QCOMPARE(righe.size(), std::size_t(1));
    QCOMPARE(righe[0], (QVariantList{g.stato().NumTab, 13, 2, 11, t.decimi, qint64(t.durataMs)}));
    QCOMPARE(g.stato().LblTentativi, QStringLiteral("13"));
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 13);
    b.gioco().setRegistro(nullptr);
}

void TestRegistratore::rowsWaitForTheStore() {
    // Drops made before the store is opened (it opens after the first frame) are kept in
    // memory and written once it is.
    Registratore r(percorso());
    Partita p;
    p.gioco.setRegistro(&r);
    posaGiusta(p.gioco, 1);
    posaSbagliata(p.gioco, 2);
    QCOMPARE(r.stato().tipo, StatoArchivio::Tipo::InApertura);
    QCOMPARE(r.inCoda(), 3); // the session and two drops
    QVERIFY(!QFileInfo::exists(percorso()));
    r.avvia();
    QVERIFY(attendiVuota(r));
    QCOMPARE(r.stato().giornale, QStringLiteral("wal"));
    Lettura l(percorso());
    QCOMPARE(l.colonna(QStringLiteral("SELECT esatta FROM gocce ORDER BY rowid")),
             (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
}

void TestRegistratore::refusedRowLeftOut() {
    Registratore r(percorso());
    r.avvia();
    QVERIFY(attendiVuota(r));
    Goccia g;
    g.tabella = 3;
    g.fattore = 2;
    g.valore = 6;
    g.esatta = true;
    r.goccia(g);
    const QString primaGoccia = r.ultimaGoccia();
    Goccia fuori = g;
    fuori.tabella = 11; // no table of the game
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("rifiuta una riga.*SQLite 19")));
    r.goccia(fuori);
    r.goccia(g);
    QVERIFY(attendiVuota(r));
    QCOMPARE(r.scritte(), 3); // the session and the two drops the store keeps
    QVERIFY(testoPer(r.stato()).isEmpty());
    Lettura l(percorso());
    QCOMPARE(l.colonna(QStringLiteral("SELECT id FROM gocce ORDER BY rowid")),
             (QStringList{primaGoccia, r.ultimaGoccia()}));
    QVERIFY(r.chiudi());
}

void TestRegistratore::defaultChildAndSessions() {
    {
        Registratore r(percorso());
        r.avvia();
        QVERIFY(attendiVuota(r));
        Lettura l(percorso());
        // Opened, the store holds the default child and no session until there is play.
        QCOMPARE(l.righe(QStringLiteral("SELECT nome, predefinito FROM bambini")),
                 (std::vector<QVariantList>{{QStringLiteral("Senza nome"), 1}}));
        QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM sessioni")).toInt(), 0);
        Partita p;
        p.gioco.setRegistro(&r);
        posaGiusta(p.gioco, 0);
        QVERIFY(attendiVuota(r));
        QVERIFY(l.valore(QStringLiteral("SELECT fine_ms FROM sessioni")).isNull());
        QVERIFY(r.chiudi());
        p.gioco.setRegistro(nullptr);
    }
    Lettura l(percorso());
    const auto sessioni =
        l.righe(QStringLiteral("SELECT s.inizio_ms, s.fine_ms, b.predefinito FROM sessioni s "
                               "JOIN bambini b ON b.id = s.bambino"));
    QCOMPARE(sessioni.size(), std::size_t(1));
    QVERIFY(!sessioni[0][1].isNull());
    QVERIFY(sessioni[0][1].toLongLong() >= sessioni[0][0].toLongLong());
    QCOMPARE(sessioni[0][2].toInt(), 1);
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM gocce g JOIN sessioni s ON "
                                     "s.id = g.sessione AND s.bambino = g.bambino"))
                 .toInt(),
             1);
    // A second start finds the child and makes no other.
    Registratore r(percorso());
    r.avvia();
    QVERIFY(attendiVuota(r));
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM bambini")).toInt(), 1);
}

void TestRegistratore::chosenChild() {
    {
        Registratore r(percorso());
        r.avvia();
        QVERIFY(attendiVuota(r));
    }
    Lettura l(percorso());
    QVERIFY(l.esegui(QStringLiteral("INSERT INTO bambini VALUES ('anna', 'Anna', 1, 0), "
                                    "('luca', 'Luca', 2, 0)")));
    Registratore r(percorso());
    Partita p;
    p.gioco.setRegistro(&r);
    r.setBambino(QStringLiteral("anna"));
    posaGiusta(p.gioco, 0);
    r.avvia();
    posaGiusta(p.gioco, 1);
    // Another child takes the mouse: Anna's session ends and Luca's begins.
    r.setBambino(QStringLiteral("luca"));
    posaSbagliata(p.gioco, 2);
    // A child no longer kept: the rows go to the default child.
    r.setBambino(QStringLiteral("cancellato"));
    posaGiusta(p.gioco, 3);
    QVERIFY(attendiVuota(r));
    QCOMPARE(l.colonna(QStringLiteral("SELECT b.nome FROM gocce g JOIN bambini b ON "
                                      "b.id = g.bambino ORDER BY g.rowid")),
             (QStringList{QStringLiteral("Anna"), QStringLiteral("Anna"), QStringLiteral("Luca"),
                          QStringLiteral("Senza nome")}));
    QCOMPARE(l.colonna(QStringLiteral("SELECT b.nome || ' ' || (s.fine_ms IS NOT NULL) FROM "
                                      "sessioni s JOIN bambini b ON b.id = s.bambino ORDER BY "
                                      "s.rowid")),
             (QStringList{QStringLiteral("Anna 1"), QStringLiteral("Luca 1"),
                          QStringLiteral("Senza nome 0")}));
    p.gioco.setRegistro(nullptr);
}

void TestRegistratore::childTakenAwayWhilePlaying() {
    // A grown-up removes the child who is playing: his next drop goes to the default child,
    // and the game is told once, so that its title no longer names him.
    {
        Registratore r(percorso());
        r.avvia();
        QVERIFY(attendiVuota(r));
    }
    {
        Lettura l(percorso());
        QVERIFY(l.esegui(QStringLiteral("INSERT INTO bambini VALUES ('anna', 'Anna', 1, 0)")));
    }
    Registratore r(percorso());
    QSignalSpy tolto(&r, &Registratore::bambinoTolto);
    Partita p;
    p.gioco.setRegistro(&r);
    r.setBambino(QStringLiteral("anna"));
    r.avvia();
    posaGiusta(p.gioco, 0);
    QVERIFY(attendiVuota(r));
    QCOMPARE(tolto.size(), 0);
    OpzioniArchivio gestione;
    gestione.accesso = AccessoArchivio::Gestione;
    QVERIFY(apriArchivio(percorso(), QStringLiteral("gestione"), gestione).pronto());
    QVERIFY(GestioneBambini(QStringLiteral("gestione"), percorsoElenco(percorso()))
                .rimuovi(QStringLiteral("anna"))
                .riuscito);
    chiudiArchivio(QStringLiteral("gestione"));
    posaSbagliata(p.gioco, 1);
    posaGiusta(p.gioco, 2);
    QVERIFY(attendiVuota(r));
    QTRY_COMPARE(tolto.size(), 1);
    Lettura l(percorso());
    QCOMPARE(l.colonna(QStringLiteral("SELECT b.nome FROM gocce g JOIN bambini b ON "
                                      "b.id = g.bambino ORDER BY g.rowid")),
             (QStringList{QStringLiteral("Senza nome"), QStringLiteral("Senza nome")}));
    p.gioco.setRegistro(nullptr);
}

void TestRegistratore::childOfClass() {
    // A child chosen from the school's class list is kept under the server's id; the next
    // day, renamed by the teacher, it is the same child under its new name.
    const QString id = QStringLiteral("5b1c0e5e-8f3a-4c55-9d0e-0a7d3c1e2f44");
    for (const QString &nome : {QStringLiteral("Giò 🦊"), QStringLiteral("Giovanna")}) {
        Registratore r(percorso());
        Partita p;
        p.gioco.setRegistro(&r);
        r.setBambino(id, nome);
        r.avvia();
        posaGiusta(p.gioco, 0);
        QVERIFY(attendiVuota(r));
        p.gioco.setRegistro(nullptr);
    }
    Lettura l(percorso());
    QCOMPARE(l.colonna(QStringLiteral("SELECT nome || ' ' || predefinito FROM bambini "
                                      "WHERE id = '%1'")
                           .arg(id)),
             QStringList{QStringLiteral("Giovanna 0")});
    QCOMPARE(
        l.valore(QStringLiteral("SELECT count(*) FROM gocce WHERE bambino = '%1'").arg(id)).toInt(),
        2);
}

void TestRegistratore::twoCopiesAtOnce() {
    // Two recorders on one file, each with its writer thread and connection, as two
    // copies of the game run by the same user.
    Registratore uno(percorso());
    Registratore due(percorso());
    uno.avvia();
    due.avvia();
    Goccia g;
    g.tabella = 3;
    g.fattore = 4;
    g.valore = 12;
    g.esatta = true;
    QStringList fatte;
    for (int n = 0; n < 150; ++n) {
        uno.goccia(g);
        fatte << uno.ultimaGoccia();
        due.goccia(g);
        fatte << due.ultimaGoccia();
    }
    QVERIFY(attendiVuota(uno));
    QVERIFY(attendiVuota(due));
    Lettura l(percorso());
    QStringList scritte = l.colonna(QStringLiteral("SELECT id FROM gocce"));
    scritte.sort();
    fatte.sort();
    QCOMPARE(scritte, fatte);
    // One default child for both, each copy with its session.
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM bambini")).toInt(), 1);
    QCOMPARE(l.valore(QStringLiteral("SELECT count(*) FROM sessioni")).toInt(), 2);
}

void TestRegistratore::defaultPathIsPrivate() {
    // In the user's data folder, which is made readable by the user alone, as is the file.
    QStandardPaths::setTestModeEnabled(true);
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(dati).removeRecursively();
    QCOMPARE(QFileInfo(percorsoArchivio()).absolutePath(), dati);
    Registratore r;
    r.avvia();
    QVERIFY(attendiVuota(r));
    QVERIFY(test::privato(dati));
    QVERIFY(test::privato(percorsoArchivio()));
    QVERIFY(r.chiudi());
    QDir(dati).removeRecursively();
}

QTEST_MAIN(TestRegistratore)
void TestRegistratore::threadGoneAfterWait() {
    // wait() returns while the system thread still runs its thread-local destructors: a
    // program quitting then would run its exit handlers beside them.
    const QSet<QString> prima = filiDelProcesso();
    for (const bool attesa : {false, true}) {
        std::unique_ptr<QThread> filo(QThread::create([] { (void)&fineLenta; }));
        FineFilo fine;
        fine.segui(*filo);
        filo->start();
        QVERIFY(filo->wait(10000));
        if (attesa)
            fine.attendi();
        // Without the wait, what a program must not quit on (where the system allows it).
        QCOMPARE(nuovi(prima).size(), attesa || !attesaPrimaDellaFine() ? 0 : 1);
        fine.attendi();
    }
}

void TestRegistratore::writerGoneAtClose() {
    // The game's last object going leaves no writer thread behind, round after round.
    const QSet<QString> prima = filiDelProcesso();
    for (int giro = 0; giro < 30; ++giro) {
        {
            Registratore r(percorso());
            r.avvia();
            Goccia g;
            g.tabella = 3;
            g.fattore = giro % 11;
            g.valore = 3 * (giro % 11);
            g.esatta = true;
            g.prima = true;
            r.goccia(g);
            QVERIFY(r.chiudi(5000));
        }
        QCOMPARE(nuovi(prima), QSet<QString>());
    }
}

#include "tst_registratore.moc"
