// The teacher's window on a school's 1280x1024 screen (its free area, 1280x984, is the
// test's screen): it opens whole, with nothing to scroll sideways: the "X 10" column and
// "Stampa…" in sight; "Ripasso" whole in both its states.
#include "AdattaSchermo.h"
#include "Classe.h"
#include "ClasseProva.h"
#include "FakeProgressi.h"
#include "GrigliaProdotti.h"
#include "ServerProva.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::prova;

class TestClasseSchermo : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    test::FakeProgressi finti;

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
    }

    void interaSuMilleEDuecentoOttanta() {
        const std::unique_ptr<Classe> finestra =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 30000);
        const QRect libero = finestra->screen()->availableGeometry();
        QCOMPARE(libero.size(), QSize(1280, 984));
        QVERIFY(libero.contains(finestra->frameGeometry()));

        auto *area = finestra->findChild<QScrollArea *>(QLatin1String(AreaFinestra));
        QVERIFY(area);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        const auto inVista = [area](const QWidget *w) {
            return area->viewport()->rect().contains(
                QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
        };
        QVERIFY(inVista(finestra->pulsanteStampa()));
        QVERIFY(inVista(finestra->griglia()->cella(10, 10)));
        QVERIFY(inVista(finestra->interruttoreRipasso()));

        QPushButton *ripasso = finestra->interruttoreRipasso();
        for (const bool acceso : {true, false}) {
            ripasso->setChecked(acceso);
            QFont carattere = ripasso->font();
            carattere.setBold(acceso);
            QVERIFY(ripasso->width() >=
                    QFontMetrics(carattere).horizontalAdvance(QStringLiteral("Ripasso")) + 28);
        }
    }

    // Opened narrower than it was drawn for (a 1366x768 laptop's free area, 1254 logical
    // pixels at most across it), the children's buttons fold under each other rather than
    // squeeze: no button is narrower than its text needs, whatever width the window had
    // before its style was applied.
    void pulsantiInteriInUnaFinestraStretta_data() {
        QTest::addColumn<int>("larghezza");
        for (const int l : {1254, 1200, 1100})
            QTest::newRow(qPrintable(QString::number(l))) << l;
    }
    void pulsantiInteriInUnaFinestraStretta() {
        QFETCH(int, larghezza);
        const std::unique_ptr<Classe> finestra =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        finestra->resize(larghezza, 700);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 30000);
        QCOMPARE(finestra->width(), larghezza);
        for (const QPushButton *p : finestra->findChildren<QPushButton *>())
            if (p->isVisible())
                QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(p->text()));
    }
};

QTEST_MAIN(TestClasseSchermo)
#include "tst_classeschermo.moc"
