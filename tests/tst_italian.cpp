// Qt's own texts in Italian, as all of the game's text is, whatever language the system
// speaks: the resolution warning's buttons and the report box's context menu.
#include "Partita.h"
#include "TraduzioniQt.h"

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
    QStringList testi;
    QTimer::singleShot(0, [&testi] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *pulsante : box->buttons())
            testi << pulsante->text().remove(QLatin1Char('&'));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    QtMessageBoxService messaggi;
    QVERIFY(!messaggi.askYesNoWarning(QStringLiteral("Errore di risoluzione Video-Grafica"),
                                      QStringLiteral("Attenzione!")));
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("translations")));
    QVERIFY(!installaTraduzioniQt(*qApp, vuota.path()));
}

QTEST_MAIN(TestItalian)
#include "tst_italian.moc"
