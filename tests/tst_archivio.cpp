#include <QtTest>
class TestArchivio : public QObject { Q_OBJECT };
QTEST_MAIN(TestArchivio)
#include "tst_archivio.moc"
