// A class on two school PCs, each with its own store, played through the real game window:
// the children choose their names from the class lists the server gives, the server is
// stopped in the middle of play and started again, a child plays on the other PC the next
// day, and the teacher's class window shows every drop once. Then the teacher turns Ripasso
// on for a child: his PC reads it with the lists (also kept, with the server away), he plays
// a review board, and the server keeps it as one, his chart without it.
#include "ArchivioDiProva.h"
#include "ArchivioProva.h"
#include "BambinoClasse.h"
#include "Classe.h"
#include "Connessione.h"
#include "FakeProgressi.h"
#include "FigureProgressi.h"
#include "GrigliaClasse.h"
#include "RipassoBambini.h"
#include "ScuolaPc.h"
#include "ServerProva.h"

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace numerillo;
using namespace numerillo::prova;
using namespace numerillo::test;

namespace {

const QString Classe3A = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
const QString Anna = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1");
const QString Bruno = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b2");

const char *const Fissi = R"(
INSERT INTO numerillo.classi (id, nome) VALUES ('aaaaaaaa-0000-4000-8000-000000000001', '3ª A');
INSERT INTO numerillo.insegnanti VALUES ('maestra', 'aaaaaaaa-0000-4000-8000-000000000001');
INSERT INTO numerillo.pc VALUES
    ('pc_uno', 'aaaaaaaa-0000-4000-8000-000000000001'),
    ('pc_due', 'aaaaaaaa-0000-4000-8000-000000000001');
INSERT INTO numerillo.bambini (id, nome) VALUES
    ('aaaaaaaa-0000-4000-8000-0000000000b1', 'Anna'),
    ('aaaaaaaa-0000-4000-8000-0000000000b2', 'Bruno');
INSERT INTO numerillo.iscritti VALUES
    ('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b1'),
    ('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b2');
)";

OpzioniInvio svelte() {
    OpzioniInvio opzioni;
    opzioni.primaAttesa = std::chrono::milliseconds(100);
    opzioni.massimaAttesa = std::chrono::milliseconds(800);
    return opzioni;
}

// Clicks the name in "Chi gioca?" once the server's lists have put it on screen.
void sceglieQuando(const QString &nome) {
    auto *prova = new QTimer;
    QObject::connect(prova, &QTimer::timeout, prova, [prova, nome] {
        auto *finestra = dynamic_cast<ChiGioca *>(QApplication::activeModalWidget());
        if (!finestra)
            return;
        for (QPushButton *p : finestra->pulsanti()) {
            if (p->text() == nome) {
                prova->deleteLater();
                prova->stop();
                QTest::mouseClick(p, Qt::LeftButton);
                return;
            }
        }
    });
    prova->start(20);
}

} // namespace

class TestScuola : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    FakeProgressi finti;

    struct Pc {
        QString archivio;
        QString elenchi;
        QString login;
    };
    Pc uno, due;

    // A child's turn on a PC: "Chi gioca?", then `gocce` drops through the real window
    // (every third wrong), `dopo` told the number of each drop made.
    void gioca(const Pc &pc, const QString &nome, const QString &id, int gocce,
               const std::function<void(int)> &dopo = {}) {
        ScuolaPc scuola(conninfoServer(server.conninfo(pc.login)), pc.archivio, pc.elenchi,
                        svelte());
        sceglieQuando(nome);
        const std::optional<SceltaBambino> scelto = scuola.chiediChiGioca({}, nullptr);
        QVERIFY(scelto);
        QCOMPARE(scelto->id, id);
        QVERIFY(scelto->daClasse);
        QVERIFY(!scelto->ripasso);

        Banco b;
        QVERIFY(b.avvia());
        Registratore r(pc.archivio);
        b.gioco().setRegistro(&r);
        r.setBambino(scelto->id, scelto->nome);
        scuola.segui(r);
        r.avvia();
        // The store opens and the outbox starts while the first frame is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(scuola.invio(), 10000);
        Mosse m{*b.finestra};
        for (int n = 0; n < gocce; ++n) {
            const int i = primaLibera(b.gioco());
            if (n % 3 == 2)
                m.sbagliata(i);
            else
                m.giusta(i);
            if (dopo)
                dopo(n);
            QTest::qWait(30); // a child's pace: the event loop runs between drops
        }
        QCOMPARE(b.gioco().stato().Tentativi, gocce);
        b.gioco().setRegistro(nullptr);
        QVERIFY(r.chiudi());
        // The session's end went into the queue after the last wake-up: one more.
        scuola.invio()->sveglia();
        Lettura l(pc.archivio, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            l.valore(QStringLiteral("SELECT count(*) FROM da_inviare")).toInt(), 0, 60000);
    }

    // The first drops of every child on every PC, read from the stores, by child and
    // table.
    QHash<QString, std::array<CellaGriglia, 10>> primeDeiPc() {
        QHash<QString, std::array<CellaGriglia, 10>> celle;
        for (const Pc *pc : {&uno, &due}) {
            Lettura l(pc->archivio);
            for (const QVariantList &r :
                 l.righe(QStringLiteral("SELECT bambino, tabella, count(*), sum(esatta) "
                                        "FROM gocce WHERE prima = 1 GROUP BY 1, 2"))) {
                CellaGriglia &c = celle[r[0].toString()][std::size_t(r[1].toInt() - 1)];
                c.prove += r[2].toInt();
                c.giuste += r[3].toInt();
            }
        }
        return celle;
    }

    QStringList idDeiPc() {
        QStringList id;
        for (const Pc *pc : {&uno, &due}) {
            Lettura l(pc->archivio);
            id += l.colonna(QStringLiteral("SELECT id FROM gocce"));
        }
        id.sort();
        return id;
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        for (const char *pc : {"pc_uno", "pc_due"})
            QVERIFY(server.creaLogin(QLatin1String(pc), QStringLiteral("pc-segreta"),
                                     QStringLiteral("numerillo_pc")));
        QVERIFY(server.creaLogin(QStringLiteral("maestra"), QStringLiteral("m-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
        bool ok = false;
        const QString uscita =
            server.psql(QString::fromUtf8(Fissi), QStringLiteral("tecnico"), &ok);
        QVERIFY2(ok, qPrintable(uscita));
        uno = {cartella.filePath(QStringLiteral("uno/progressi.sqlite")),
               cartella.filePath(QStringLiteral("uno/classi.json")), QStringLiteral("pc_uno")};
        due = {cartella.filePath(QStringLiteral("due/progressi.sqlite")),
               cartella.filePath(QStringLiteral("due/classi.json")), QStringLiteral("pc_due")};
    }

    void unaClasseSuDueComputer() {
        // Anna on the first PC; the server goes down after her fourth drop, with sends in
        // flight, and comes back three drops later.
        bool fermo = false;
        bool ripartito = false;
        int inAttesa = 0;
        gioca(uno, QStringLiteral("Anna"), Anna, 10, [&](int n) {
            if (n == 3)
                fermo = server.ferma(true);
            if (n == 6) {
                // The recorder's thread writes the last drops a moment after they are made.
                Lettura l(uno.archivio, 5000);
                (void)QTest::qWaitFor(
                    [&] {
                        inAttesa =
                            l.valore(QStringLiteral("SELECT count(*) FROM da_inviare")).toInt();
                        return inAttesa >= 3;
                    },
                    5000);
                ripartito = server.riparti();
            }
        });
        QVERIFY(fermo);
        QVERIFY(ripartito);
        // While it was away, her drops waited on the PC.
        QVERIFY2(inAttesa >= 3, qPrintable(QString::number(inAttesa)));

        // Bruno on the second PC, and the next day Anna there too: the same child.
        gioca(due, QStringLiteral("Bruno"), Bruno, 8);
        gioca(due, QStringLiteral("Anna"), Anna, 5);

        // Every drop on the server once, under the server's own ids for the children.
        const QStringList locali = idDeiPc();
        QCOMPARE(locali.size(), 23);
        bool ok = false;
        const QString remoti = server.psql(
            QStringLiteral(
                "SELECT string_agg(id::text, ',' ORDER BY id::text) FROM numerillo.gocce"),
            QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        QCOMPARE(remoti, locali.join(u','));
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.bambini")),
                 QStringLiteral("4")); // Anna, Bruno and each PC's unnamed child

        // The teacher's window: both children, every table as the PCs counted it.
        const std::unique_ptr<Classe> finestra =
            apriClasse(server.conninfo(QStringLiteral("maestra")), &finti.servizi);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 30000);
        GrigliaClasse *griglia = finestra->bambini();
        QCOMPARE(griglia->righe(), 2);
        const auto celle = primeDeiPc();
        int prove = 0;
        for (const auto &[riga, id, nome] : {std::tuple{0, Anna, QStringLiteral("Anna")},
                                             std::tuple{1, Bruno, QStringLiteral("Bruno")}}) {
            for (int t = 1; t <= 10; ++t) {
                const CellaGriglia c = celle.value(id)[std::size_t(t - 1)];
                prove += c.prove;
                QCOMPARE(griglia->cella(riga, t)->accessibleName(), nomeCellaClasse(nome, t, c));
            }
        }
        QVERIFY(prove > 0);
    }

    // Bruno's teacher turns Ripasso on; on the second PC he picks his name, plays a review
    // board, and the server keeps it as a review board with its drops under their tables.
    void ripassoDallaMaestra() {
        bool ok = false;
        QCOMPARE(
            server.psql(QStringLiteral("SELECT numerillo.imposta_ripasso('%1', true)").arg(Bruno),
                        QStringLiteral("maestra"), &ok),
            QStringLiteral("t"));
        // The PC's copy brought up to date, as it is while "Chi gioca?" is open: then the
        // switch is told by the server's lists, and by the kept copy with the server away.
        {
            ElenchiClassi elenchi(conninfoServer(server.conninfo(due.login)), due.elenchi);
            QSignalSpy pronti(&elenchi, &ElenchiClassi::pronti);
            elenchi.aggiorna();
            QTRY_COMPARE_WITH_TIMEOUT(pronti.count(), 1, 30000);
            QVERIFY(pronti.at(0).at(1).toBool());
        }
        for (const bool acceso : {true, false}) {
            if (!acceso)
                QVERIFY2(server.ferma(true), qPrintable(server.errore()));
            ScuolaPc scuola(conninfoServer(server.conninfo(due.login)), due.archivio, due.elenchi,
                            svelte());
            sceglieQuando(QStringLiteral("Bruno"));
            const std::optional<SceltaBambino> scelto = scuola.chiediChiGioca({}, nullptr);
            QVERIFY(scelto);
            QCOMPARE(scelto->id, Bruno);
            QVERIFY(scelto->ripasso);
        }
        QVERIFY2(server.riparti(), qPrintable(server.errore()));

        ScuolaPc scuola(conninfoServer(server.conninfo(due.login)), due.archivio, due.elenchi,
                        svelte());
        sceglieQuando(QStringLiteral("Bruno"));
        const std::optional<SceltaBambino> scelto = scuola.chiediChiGioca({}, nullptr);
        QVERIFY(scelto && scelto->ripasso);
        // As the game's start-up does for a child with Ripasso on.
        const std::unique_ptr<MemoriaProdotti> memoria = caricaMemoria(due.archivio, Bruno);
        QVERIFY(memoria);
        Banco b;
        QVERIFY(b.avvia());
        Registratore r(due.archivio);
        b.gioco().setRegistro(&r);
        b.gioco().setRipasso(memoria.get());
        r.setBambino(scelto->id, scelto->nome);
        scuola.segui(r);
        r.avvia();
        QTRY_VERIFY_WITH_TIMEOUT(scuola.invio(), 10000);
        QTest::mouseClick(b.finestra->icona(1), Qt::LeftButton);
        QVERIFY(b.gioco().stato().TavolaRipasso);
        // Each tile on a free row of its value: rows of one value take one tile each.
        Mosse m{*b.finestra};
        QSet<int> coperte;
        for (int n = 0; n < NumRighe; ++n) {
            const int i = primaLibera(b.gioco());
            QVERIFY(i >= 0);
            int riga = -1;
            for (int k = 0; k < NumRighe && riga < 0; ++k)
                if (!coperte.contains(k) &&
                    b.gioco().stato().LblRis[k].Tag == b.gioco().stato().LblVal[i].Caption)
                    riga = k;
            QVERIFY(riga >= 0);
            coperte.insert(riga);
            m.mouse(i, m.casella(riga));
            QTest::qWait(30);
        }
        QCOMPARE(b.gioco().stato().Esatti, NumRighe);
        b.gioco().setRegistro(nullptr);
        b.gioco().setRipasso(nullptr);
        QVERIFY(r.chiudi());
        scuola.invio()->sveglia();
        Lettura l(due.archivio, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            l.valore(QStringLiteral("SELECT count(*) FROM da_inviare")).toInt(), 0, 60000);

        // The board on the server as the PC keeps it: a finished table named a review board.
        const QString tavola = l.valore(QStringLiteral("SELECT group_concat(id) FROM "
                                                       "ripassi_finiti"))
                                   .toString();
        QVERIFY(!tavola.isEmpty() && !tavola.contains(u','));
        QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(r.id::text, ',') "
                                            "FROM numerillo.ripassi_finiti r "
                                            "JOIN numerillo.tabelle_finite t ON t.id = r.id "
                                            "WHERE t.bambino = '%1'")
                                 .arg(Bruno)),
                 tavola);
        // Its drops, under each row's own table and factor, as the PC wrote them.
        const QString sessione =
            l.valore(
                 QStringLiteral("SELECT sessione FROM tabelle_finite WHERE id = '%1'").arg(tavola))
                .toString();
        const QStringList locali =
            l.colonna(QStringLiteral("SELECT id || ' ' || tabella || ' ' || ifnull(fattore, '-') "
                                     "|| ' ' || valore FROM gocce WHERE sessione = '%1' "
                                     "ORDER BY id")
                          .arg(sessione));
        QCOMPARE(locali.size(), NumRighe);
        QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(id || ' ' || tabella || ' ' || "
                                            "coalesce(fattore::text, '-') || ' ' || valore, ',' "
                                            "ORDER BY id::text) FROM numerillo.gocce "
                                            "WHERE sessione = '%1'")
                                 .arg(sessione)),
                 locali.join(u','));
        // The board is the table his model found weakest: every drop under it.
        QCOMPARE(l.valore(QStringLiteral("SELECT group_concat(DISTINCT tabella) FROM gocce "
                                         "WHERE sessione = '%1'")
                              .arg(sessione))
                     .toString(),
                 QString::number(b.gioco().prodottoRiga(0).tabella));

        // The teacher's window: the switch on for Bruno, and his chart without the board.
        const std::unique_ptr<Classe> finestra =
            apriClasse(server.conninfo(QStringLiteral("maestra")), &finti.servizi);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 30000);
        QTest::mouseClick(finestra->bambini()->cella(1, 4), Qt::LeftButton);
        QVERIFY(finestra->interruttoreRipasso()->isChecked());
        QTest::mouseClick(finestra->pulsanteVedi(), Qt::LeftButton);
        QVERIFY(finestra->vistaBambino());
        QTRY_VERIFY_WITH_TIMEOUT(finestra->vistaBambino()->letto(), 30000);
        int partite = 0;
        for (const PuntoPunteggio &p : finestra->vistaBambino()->figure()->dati().punteggi)
            partite += p.quante;
        QCOMPARE(QString::number(partite),
                 server.psql(QStringLiteral("SELECT count(*) FROM numerillo.tabelle_finite t "
                                            "WHERE t.bambino = '%1' AND t.id NOT IN "
                                            "(SELECT id FROM numerillo.ripassi_finiti)")
                                 .arg(Bruno)));
    }
};

QTEST_MAIN(TestScuola)
#include "tst_scuola.moc"
