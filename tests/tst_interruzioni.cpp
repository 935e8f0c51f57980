#include <QtTest>
class TestInterruzioni : public QObject { Q_OBJECT };
QTEST_MAIN(TestInterruzioni)
#include "tst_interruzioni.moc"
