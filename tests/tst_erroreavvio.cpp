// An error that ends a program started from a menu is told in a window with the way to
// its guide, besides the line on the terminal; where no window can be seen, the line alone.
#include "ErroreAvvio.h"
#include "FakeGuida.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace numerillo;

class TestErroreAvvio : public QObject {
    Q_OBJECT

private slots:
    // The class window without a server: the notice names what is missing, who sets it
    // and which guide explains it, and its button opens that guide.
    void senzaServerApreLaGuida() {
        const AvvisoAvvio avviso = avvisoSenzaServer();
        QVERIFY(avviso.testo.contains(QStringLiteral("server della scuola")));
        QVERIFY(avviso.testo.contains(QStringLiteral("tecnico")));
        QCOMPARE(avviso.guida, QStringLiteral("insegnanti"));
        test::FakeGuida guida;
        QString visto;
        QTimer::singleShot(0, this, [&visto] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            visto = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Apri la guida"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        QCOMPARE(avvisaEFinisci(avviso, guida, true), 1);
        QCOMPARE(visto, avviso.testo);
        QCOMPARE(guida.aperte, QStringList{QStringLiteral("insegnanti")});
    }

    void chiudereNonApreNulla() {
        test::FakeGuida guida;
        QTimer::singleShot(0, this, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(avvisaEFinisci(avvisoSenzaServer(), guida, true), 1);
        QVERIFY(guida.aperte.isEmpty());
    }

    // Offscreen, as under the tests' own platform: no window to wait on.
    void senzaFinestre() {
        QVERIFY(!finestreVisibili());
        test::FakeGuida guida;
        QCOMPARE(avvisaEFinisci(avvisoSenzaServer(), guida, false), 1);
        QVERIFY(guida.aperte.isEmpty());
    }
};

QTEST_MAIN(TestErroreAvvio)
#include "tst_erroreavvio.moc"
