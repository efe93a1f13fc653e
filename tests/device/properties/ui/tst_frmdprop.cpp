/*
 * Gives the test runner an object without test functions of its own.
 */
#include <QTest>
class TestFrmDProp : public QObject { Q_OBJECT };
QTEST_MAIN(TestFrmDProp)
#include "tst_frmdprop.moc"
