#include "memorisation_clock.h"

#include <QTest>

class tst_MemorisationClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoDigit_data();
    void twoDigit();
    void ticks_data();
    void ticks();
    void capIsReachedOnceAtSixtyMinutes();
};

void tst_MemorisationClock::twoDigit_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00";
    QTest::newRow("nine") << 9 << "09";
    QTest::newRow("ten") << 10 << "10";
    QTest::newRow("fifty-nine") << 59 << "59";
    QTest::newRow("sixty") << 60 << "60";
    QTest::newRow("negative stays plain") << -3 << "-3";
}

void tst_MemorisationClock::twoDigit()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(TwoDigit(qint16(value)), text);
}

void tst_MemorisationClock::ticks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("one") << 1 << 0 << 1;
    QTest::newRow("59 s") << 59 << 0 << 59;
    QTest::newRow("60 s rolls over") << 60 << 1 << 0;
    QTest::newRow("9:05") << 545 << 9 << 5;
    QTest::newRow("10:00") << 600 << 10 << 0;
    QTest::newRow("59:59") << 3599 << 59 << 59;
    QTest::newRow("60:00") << 3600 << 60 << 0;
}

void tst_MemorisationClock::ticks()
{
    QFETCH(int, ticks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    qint16 m = 0, s = 0;
    for (int i = 0; i < ticks; ++i)
        clockTick(m, s);
    QCOMPARE(int(m), minutes);
    QCOMPARE(int(s), seconds);
}

void tst_MemorisationClock::capIsReachedOnceAtSixtyMinutes()
{
    qint16 m = 0, s = 0;
    int capAt = -1;
    for (int i = 1; i <= 3600; ++i) {
        if (clockTick(m, s)) {
            QCOMPARE(capAt, -1);
            capAt = i;
        }
    }
    QCOMPARE(capAt, 3600);
}

QTEST_GUILESS_MAIN(tst_MemorisationClock)
#include "tst_memorisation_clock.moc"
