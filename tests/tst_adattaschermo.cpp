// The grown-ups' windows on a small screen: each opens no larger than the screen's free
// area and inside it, its content scrolls, and every control Tab reaches is brought into
// sight. The test's screen is 1024x592, the free area of a 1280x800 laptop at 125 %.
#include "AdattaSchermo.h"
#include "Archivio.h"
#include "ElencoBambini.h"
#include "FakeProgressi.h"
#include "ParoleArchivio.h"
#include "Progressi.h"
#include "StoriaProva.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {
const QString Connessione = QStringLiteral("prova");
} // namespace

class TestAdattaSchermo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
    }

    // Where a window goes: no larger than the free area (its frame included), centred, or
    // moved only as far as it must.
    void rettangolo_data();
    void rettangolo();
    void dialogoGrande();
    void progressiIntera();
};

void TestAdattaSchermo::rettangolo_data() {
    QTest::addColumn<QRect>("finestra");
    QTest::addColumn<QMargins>("cornice");
    QTest::addColumn<QRect>("libero");
    QTest::addColumn<bool>("centra");
    QTest::addColumn<QRect>("atteso");
    const QRect portatile(0, 0, 1366, 728); // 1366x768 less a 40-pixel taskbar
    QTest::newRow("fits, centred")
        << QRect(0, 0, 800, 600) << QMargins() << portatile << true << QRect(283, 64, 800, 600);
    QTest::newRow("Progressi on 1366x768")
        << QRect(0, 0, 1200, 960) << QMargins() << portatile << true << QRect(83, 0, 1200, 728);
    QTest::newRow("with a title bar") << QRect(0, 0, 1200, 960) << QMargins(1, 30, 1, 1)
                                      << portatile << true << QRect(83, 30, 1200, 697);
    QTest::newRow("taskbar at the top")
        << QRect(0, 0, 1240, 960) << QMargins() << QRect(0, 48, 1280, 672) << true
        << QRect(20, 48, 1240, 672);
    QTest::newRow("placed, fits: kept")
        << QRect(100, 50, 400, 300) << QMargins() << portatile << false << QRect(100, 50, 400, 300);
    QTest::newRow("placed, off the right: moved in")
        << QRect(1200, 50, 400, 300) << QMargins() << portatile << false
        << QRect(966, 50, 400, 300);
    QTest::newRow("placed above the area: moved down")
        << QRect(10, 0, 400, 300) << QMargins(0, 20, 0, 0) << QRect(0, 40, 1366, 728) << false
        << QRect(10, 60, 400, 300);
}

void TestAdattaSchermo::rettangolo() {
    QFETCH(QRect, finestra);
    QFETCH(QMargins, cornice);
    QFETCH(QRect, libero);
    QFETCH(bool, centra);
    QFETCH(QRect, atteso);
    QCOMPARE(rettangoloNelloSchermo(finestra, cornice, libero, centra), atteso);
}

void TestAdattaSchermo::dialogoGrande() {
    // A dialog larger than the screen, placed partly off it, opens whole inside it.
    QDialog dialogo;
    dialogo.resize(1500, 900);
    dialogo.move(300, 200);
    adattaAlloSchermo(&dialogo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    const QRect libero = dialogo.screen()->availableGeometry();
    QVERIFY2(libero.contains(dialogo.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(dialogo.frameGeometry().x())
                            .arg(dialogo.frameGeometry().y())
                            .arg(dialogo.frameGeometry().width())
                            .arg(dialogo.frameGeometry().height())));
}

void TestAdattaSchermo::progressiIntera() {
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("progressi.sqlite"));
    {
        const StatoArchivio stato = apriArchivio(percorso, Connessione);
        QVERIFY2(stato.pronto(), qPrintable(testoPer(stato)));
        QVERIFY(scriviStoria(Connessione));
        FakeProgressi fake;
        Progressi finestra(stato, Connessione, percorsoElenco(percorso), &fake.servizi);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        const QRect libero = finestra.screen()->availableGeometry();
        QCOMPARE(libero.size(), QSize(1024, 592));
        QVERIFY(libero.contains(finestra.frameGeometry()));

        // The figures need more than the screen: the window scrolls them.
        auto *scorri = finestra.findChild<QScrollArea *>(QStringLiteral("scorriFinestra"));
        QVERIFY(scorri);
        QVERIFY(scorri->verticalScrollBar()->isVisible());
        QVERIFY(scorri->widget()->minimumSizeHint().height() > libero.height());
        // Sideways nothing scrolls: the row of buttons folds, its end under its start.
        QCOMPARE(scorri->horizontalScrollBar()->maximum(), 0);
        const QPushButton *stampa = finestra.pulsanteStampa();
        const QRect suStampa(stampa->mapTo(scorri->viewport(), QPoint(0, 0)), stampa->size());
        QVERIFY(scorri->viewport()->rect().contains(suStampa));
        QVERIFY(suStampa.top() >
                finestra.pulsanteAggiungi()->mapTo(scorri->viewport(), QPoint(0, 0)).y());

        // Tab reaches every control, and each it reaches is in sight.
        finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        QWidget *primo = nullptr;
        QList<QWidget *> visti;
        for (int i = 0; i < 200; ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            if (f == primo)
                break;
            if (!primo)
                primo = f;
            visti << f;
            if (scorri->widget()->isAncestorOf(f)) {
                // Where the focus shows (a list's current row, a box's cursor, else the
                // whole control) is in sight.
                QRect fuoco = f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                if (fuoco.isEmpty())
                    fuoco = f->rect();
                const QRect r(f->mapTo(scorri->viewport(), fuoco.topLeft()),
                              fuoco.size().boundedTo(scorri->viewport()->size()));
                const bool inVista = scorri->viewport()->rect().contains(r);
                QVERIFY2(inVista, qPrintable(f->objectName() + QLatin1Char(' ') +
                                             f->metaObject()->className() + QLatin1Char(' ') +
                                             f->accessibleName()));
            }
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QVERIFY(visti.contains(static_cast<QWidget *>(finestra.interruttoreRipasso())));
        // The last lists, at the bottom of the figures, were reached too.
        int piùInBasso = 0;
        for (QWidget *w : std::as_const(visti))
            piùInBasso = std::max(piùInBasso, w->mapTo(scorri->widget(), QPoint(0, 0)).y());
        QVERIFY(piùInBasso > libero.height());

        // A mnemonic brings its control into sight too: the child's chooser, at the top,
        // with the view scrolled to the bottom.
        visti.last()->setFocus(Qt::TabFocusReason);
        scorri->verticalScrollBar()->setValue(scorri->verticalScrollBar()->maximum());
        QTest::keyClick(&finestra, Qt::Key_B, Qt::AltModifier);
        QWidget *scelta = QApplication::focusWidget();
        QVERIFY(scelta && scelta->accessibleName() == QStringLiteral("Bambino"));
        const QRect r(scelta->mapTo(scorri->viewport(), QPoint(0, 0)), scelta->size());
        QVERIFY(scorri->viewport()->rect().contains(r));
    }
    QSqlDatabase::database(Connessione).close();
    QSqlDatabase::removeDatabase(Connessione);
}

QTEST_MAIN(TestAdattaSchermo)
#include "tst_adattaschermo.moc"
