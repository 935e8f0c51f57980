// Writing a report to a file: the bytes exactly, and the name proposed for it.
#include "SalvaProspetto.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;

// Checks saving a report to disk and the file name offered for it. Qt Test runs each test slot
// once per row of the table filled by the slot of the same name ending in _data, and the columns
// are fetched by name and type. The save test works in a fresh temporary directory for each row,
// so no row sees another's file.
class TestSalvaProspetto : public QObject {
    Q_OBJECT

private slots:
    // The file holds the text as UTF-8, its line ends untouched, replacing what was there.
    void bytes_data();
    void bytes();
    void proposedName_data();
    void proposedName();
};

void TestSalvaProspetto::bytes_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("attesi");
    QTest::newRow("report, CRLF") << QStringLiteral(
                                         "- Tabellina del 7\r\n Punti globali..7,8\r\n\r\n")
                                  << QByteArray("- Tabellina del 7\r\n Punti globali..7,8\r\n\r\n");
    // The letter ù is U+00F9, two bytes in UTF-8: c3 b9. The space after it ends the hex escape.
    QTest::newRow("accents in UTF-8")
        << QStringLiteral("E' più facile\r\n") << QByteArray("E' pi\xc3\xb9 facile\r\n");
    QTest::newRow("lone LF and CR kept") << QStringLiteral("a\nb\rc") << QByteArray("a\nb\rc");
    // A null text must still succeed and leave an empty file, not the old content.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestSalvaProspetto::bytes() {
    QFETCH(QString, testo);
    QFETCH(QByteArray, attesi);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("prospetto.txt"));
    {
        // A longer old file: none of its tail may survive.
        QFile vecchio(percorso);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        // Leaving this scope flushes and closes the old file before the save touches the same
        // path.
        vecchio.write(QByteArray(4096, 'x'));
    }
    const EsitoSalvataggio esito = salvaProspetto(percorso, testo);
    QVERIFY2(esito.riuscito, qPrintable(esito.motivo));
    QVERIFY(esito.motivo.isEmpty());
    QFile f(percorso);
    // Opened without QIODevice::Text, so that reading translates no CRLF and the comparison is
    // byte for byte.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), attesi);
    // Hidden files are listed too, so a leftover temporary file fails the test even under a dotted
    // name.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("prospetto.txt")});
}

void TestSalvaProspetto::proposedName_data() {
    QTest::addColumn<QDateTime>("quando");
    QTest::addColumn<QString>("nome");
    // Seconds are cut, not rounded: 10:30:59 gives 10-30.
    QTest::newRow("example") << QDateTime(QDate(2026, 12, 17), QTime(10, 30, 59))
                             << "prospetto-2026-12-17-10-30.txt";
    QTest::newRow("zeros padded") << QDateTime(QDate(2027, 1, 5), QTime(7, 4))
                                  << "prospetto-2027-01-05-07-04.txt";
    QTest::newRow("midnight, 24-hour clock")
        << QDateTime(QDate(2026, 3, 9), QTime(0, 0)) << "prospetto-2026-03-09-00-00.txt";
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 9), QTime(15, 45))
                               << "prospetto-2026-03-09-15-45.txt";
}

void TestSalvaProspetto::proposedName() {
    QFETCH(QDateTime, quando);
    QFETCH(QString, nome);
    QCOMPARE(nomeFileProspetto(quando), nome);
}

QTEST_MAIN(TestSalvaProspetto)
#include "tst_salvaprospetto.moc"
