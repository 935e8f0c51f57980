// The grown-up's view and Ripasso: the switch per child (mouse and keyboard), the count of
// the products due today and their marks on the grid.
#include "Archivio.h"
#include "ArchivioConStoria.h"
#include "ElencoBambini.h"
#include "FakeProgressi.h"
#include "GrigliaProdotti.h"
#include "ParoleArchivio.h"
#include "Progressi.h"
#include "RipassoBambini.h"
#include "StoriaProva.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {
const QString Connessione = QStringLiteral("prova");
} // namespace

class TestProgressiRipasso : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ArchivioConStoria archivio_{Connessione};
    QString percorso_;
    std::unique_ptr<FakeProgressi> fake_;
    std::unique_ptr<Progressi> finestra_;

    CellaFigura *cella(int t, int f) const { return finestra_->griglia()->cella(t, f); }

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
    }

    void init() {
        QVERIFY(archivio_.apri(dir_.path()));
        percorso_ = archivio_.percorso();
        fake_ = std::make_unique<FakeProgressi>();
        finestra_ = std::make_unique<Progressi>(archivio_.stato(), Connessione,
                                                percorsoElenco(percorso_), &fake_->servizi);
        finestra_->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra_.get()));
    }

    void cleanup() {
        finestra_.reset();
        archivio_.chiudi();
    }

    // Off at first and nothing said; on, the products Anna tried days ago are due, counted
    // and marked (the history is from December 2026, so by now all six are); off again,
    // the view is as it was.
    void interruttoreConteggioESegni() {
        QPushButton *ripasso = finestra_->interruttoreRipasso();
        QVERIFY(ripasso->isEnabled());
        QVERIFY(!ripasso->isChecked());
        QCOMPARE(finestra_->testata()->text(), QStringLiteral("Progressi di Anna"));
        const QString nome78 = cella(7, 8)->accessibleName();

        QTest::mouseClick(ripasso, Qt::LeftButton);
        QVERIFY(ripasso->isChecked());
        QCOMPARE(finestra_->testata()->text(),
                 QStringLiteral("Progressi di Anna: 6 prodotti da ripassare oggi"));
        for (const auto &[t, f] : {std::pair{7, 7}, std::pair{7, 8}, std::pair{7, 9},
                                   std::pair{7, 2}, std::pair{3, 4}, std::pair{3, 0}}) {
            QVERIFY(cella(t, f)->segnata());
            QVERIFY(cella(t, f)->accessibleName().endsWith(QStringLiteral(", da ripassare")));
        }
        QCOMPARE(cella(7, 8)->accessibleName(), nome78 + QStringLiteral(", da ripassare"));
        QVERIFY(!cella(1, 1)->segnata());
        const auto nota = [this] {
            return finestra_->notaGriglia()->text();
        };
        QVERIFY2(nota().endsWith(QStringLiteral("Angolo blu scuro: da ripassare oggi.")),
                 qPrintable(nota()));
        for (const Bambino &b : leggiElenco(percorsoElenco(percorso_)))
            QCOMPARE(b.ripasso, b.id == IdAnna);

        // Luca has it off: no count, no marks; back to Anna, on again.
        finestra_->scegliBambino(IdLuca);
        QVERIFY(!ripasso->isChecked());
        QVERIFY(!cella(2, 3)->segnata());
        QVERIFY(!nota().contains(QStringLiteral("Angolo")));
        QCOMPARE(finestra_->testata()->text(), QStringLiteral("Progressi di %1").arg(NomeLuca));
        finestra_->scegliBambino(IdAnna);
        QVERIFY(ripasso->isChecked());
        QVERIFY(cella(7, 8)->segnata());

        // Off with the keyboard.
        ripasso->setFocus();
        QTest::keyClick(ripasso, Qt::Key_Space);
        QVERIFY(!ripasso->isChecked());
        QCOMPARE(finestra_->testata()->text(), QStringLiteral("Progressi di Anna"));
        QVERIFY(!cella(7, 8)->segnata());
        QCOMPARE(cella(7, 8)->accessibleName(), nome78);
        QVERIFY(!leggiElenco(percorsoElenco(percorso_)).front().ripasso);
    }

    // "Ripasso" is whole in both states: turned on it is drawn bold, and the button is
    // wide enough for that too.
    void interruttoreIntero() {
        QPushButton *ripasso = finestra_->interruttoreRipasso();
        for (const bool acceso : {false, true, false}) {
            ripasso->setChecked(acceso);
            QCoreApplication::processEvents();
            QFont carattere = ripasso->font();
            carattere.setBold(acceso);
            // The text, the sheet's padding of 12 and the frame of 2 on each side.
            const int serve =
                QFontMetrics(carattere).horizontalAdvance(QStringLiteral("Ripasso")) + 2 * 14;
            QVERIFY2(ripasso->width() >= serve,
                     qPrintable(QStringLiteral("%1 < %2").arg(ripasso->width()).arg(serve)));
        }
    }

    // A screen reader or a switch device turns it with the Toggle action, which clicks
    // nothing: saved all the same, on and off. On, the switch is dark, plain to see.
    void azioneToggleSalvata() {
        QPushButton *ripasso = finestra_->interruttoreRipasso();
        QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(ripasso);
        QVERIFY(accessibile && accessibile->actionInterface());
        QAccessibleActionInterface *azioni = accessibile->actionInterface();
        QVERIFY(azioni->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        const auto chiarezza = [ripasso] {
            const QImage immagine = ripasso->grab().toImage();
            double somma = 0;
            for (int y = 0; y < immagine.height(); ++y)
                for (int x = 0; x < immagine.width(); ++x)
                    somma += immagine.pixelColor(x, y).lightnessF();
            return somma / (immagine.width() * immagine.height());
        };
        const double spento = chiarezza();
        const auto salvato = [this] {
            return RipassoBambini(Connessione, percorsoElenco(percorso_)).attivo(IdAnna);
        };
        QCOMPARE(salvato(), std::optional<bool>(false));

        azioni->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(ripasso->isChecked());
        QCOMPARE(salvato(), std::optional<bool>(true));
        QVERIFY(leggiElenco(percorsoElenco(percorso_)).front().ripasso);
        QCOMPARE(finestra_->testata()->text(),
                 QStringLiteral("Progressi di Anna: 6 prodotti da ripassare oggi"));
        const double acceso = chiarezza();
        QVERIFY2(acceso < 0.6 * spento,
                 qPrintable(QStringLiteral("%1 against %2").arg(acceso).arg(spento)));

        azioni->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!ripasso->isChecked());
        QCOMPARE(salvato(), std::optional<bool>(false));
        // Choosing another child shows his setting and saves nothing.
        finestra_->scegliBambino(IdLuca);
        finestra_->scegliBambino(IdAnna);
        QCOMPARE(salvato(), std::optional<bool>(false));
    }

    // Every child together, or the default child: no switch.
    void senzaBambinoNominato() {
        finestra_->scegliBambino(std::nullopt);
        QVERIFY(!finestra_->interruttoreRipasso()->isEnabled());
        finestra_->scegliBambino(IdSenzaNome);
        QVERIFY(!finestra_->interruttoreRipasso()->isEnabled());
    }
};

QTEST_MAIN(TestProgressiRipasso)
#include "tst_progressiripasso.moc"
