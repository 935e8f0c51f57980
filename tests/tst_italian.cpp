// Qt's own texts in Italian, as all of the game's text is, whatever language the system
// speaks: the resolution warning's buttons and the report box's context menu.
#include "Partita.h"
#include "TraduzioniQt.h"

#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

QStringList testiAzioni(const QMenu &menu) {
    QStringList testi;
    for (const QAction *a : menu.actions()) {
        if (!a->isSeparator())
            testi << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    return testi;
}

// What the answering timer saw: checked by the test once the box's own loop has returned,
// since a check that fails inside the timer would only leave the timer, and the box open.
struct Risposta {
    bool scatola = false;  // the modal window was a message box
    bool risposto = false; // its "No" was clicked
    QStringList testi;
};

// Answers the next modal message box with "No" once it is up. Whatever else is modal is
// closed, and a box not seen within `attesa` has every dialog closed, so that the loop
// that shows it always returns.
class RispostaNo {
public:
    explicit RispostaNo(std::chrono::milliseconds attesa = std::chrono::seconds(10))
        : scadenza_(attesa) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { guarda(); });
        timer_.start();
    }
    const Risposta &risposta() const { return risposta_; }

private:
    void guarda() {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale) {
            if (scadenza_.hasExpired()) {
                timer_.stop();
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->reject();
            }
            return;
        }
        timer_.stop();
        auto *box = qobject_cast<QMessageBox *>(modale);
        if (!box) {
            modale->close();
            return;
        }
        risposta_.scatola = true;
        for (QAbstractButton *pulsante : box->buttons())
            risposta_.testi << pulsante->text().remove(QLatin1Char('&'));
        if (QAbstractButton *no = box->button(QMessageBox::No)) {
            QTest::mouseClick(no, Qt::LeftButton);
            risposta_.risposto = true;
        } else {
            box->reject();
        }
    }

    QTimer timer_;
    QDeadlineTimer scadenza_;
    Risposta risposta_;
};

} // namespace

class TestItalian : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The system speaks English here; the game still speaks Italian.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installaTraduzioniQt(*qApp));
    }

    void warningButtons();
    void reportContextMenu();
    void missingTranslationsAreNoFailure();
};

void TestItalian::warningButtons() {
    // The real warning of a too small screen, answered with a click on "No".
    RispostaNo risposta;
    QtMessageBoxService messaggi;
    QVERIFY(!messaggi.askYesNoWarning(QStringLiteral("Errore di risoluzione Video-Grafica"),
                                      QStringLiteral("Attenzione!")));
    QVERIFY2(risposta.risposta().scatola, "no message box came up");
    QVERIFY2(risposta.risposta().risposto, "the message box had no \"No\"");
    QStringList testi = risposta.risposta().testi;
    testi.sort();
    QCOMPARE(testi, (QStringList{QStringLiteral("No"), QStringLiteral("Sì")}));
}

void TestItalian::reportContextMenu() {
    Banco b;
    QVERIFY(b.avvia());
    QTest::mouseClick(b.finestra->windowHandle(), Qt::LeftButton, {},
                      b.finestra->icona(3)->geometry().center());
    std::unique_ptr<QMenu> menu(b.finestra->prospetto()->createStandardContextMenu());
    const QStringList testi = testiAzioni(*menu);
    QVERIFY2(testi.contains(QStringLiteral("Copia")), qPrintable(testi.join(QLatin1Char('|'))));
    QVERIFY2(testi.contains(QStringLiteral("Seleziona tutto")),
             qPrintable(testi.join(QLatin1Char('|'))));
}

void TestItalian::missingTranslationsAreNoFailure() {
    // A machine without Qt's translations keeps playing, in Qt's English.
    QTemporaryDir vuota;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("traduzioni italiane di Qt")));
    QVERIFY(!installaTraduzioniQt(*qApp, vuota.path()));
}

QTEST_MAIN(TestItalian)
#include "tst_italian.moc"
