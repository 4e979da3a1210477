/*
 * Checks the two pure parts of the memorisation clock: TwoDigit's zero padding, and clockTick's
 * minute-and-second count with its sixty-minute cap, together with clockText's label and spoken
 * forms. Each case is a data row. The ticks test replays the counter from 00:00 one tick at a time
 * instead of setting it, so each row also checks every tick before it.
 */
#include "memorisation_clock.h"
#include "run_texts.h"

#include <QTest>

class tst_MemorisationClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoDigit_data();
    void twoDigit();
    void ticks_data();
    void ticks();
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
    // This row expects a negative value to come back unpadded, as "-3".
    QTest::newRow("negative stays plain") << -3 << "-3";
}

void tst_MemorisationClock::twoDigit()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The value is narrowed to qint16, the type the clock counts in; every row fits in it.
    QCOMPARE(TwoDigit(qint16(value)), text);
}

void tst_MemorisationClock::ticks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown"); // as the labels show it and a screen reader says it
    QTest::newRow("none") << 0 << 0 << 0 << "00:00";
    QTest::newRow("one") << 1 << 0 << 1 << "00:01";
    QTest::newRow("59 s") << 59 << 0 << 59 << "00:59";
    QTest::newRow("60 s rolls over") << 60 << 1 << 0 << "01:00";
    QTest::newRow("9:05") << 545 << 9 << 5 << "09:05";
    QTest::newRow("10:00") << 600 << 10 << 0 << "10:00";
    QTest::newRow("59:59") << 3599 << 59 << 59 << "59:59";
    // 3600 ticks is the first count that reaches 60:00, so this is the only row that expects a
    // cap.
    QTest::newRow("60:00, the cap") << 3600 << 60 << 0 << "60:00";
}

void tst_MemorisationClock::ticks()
{
    // The clock reaches its cap on the tick that makes 60:00, and on no other.
    QFETCH(int, ticks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    qint16 m = 0, s = 0;
    int capAt = 0;
    for (int i = 1; i <= ticks; ++i) {
        // clockTick returns true on the tick that reaches the cap. The QCOMPARE fails if it
        // returns true a second time.
        if (clockTick(m, s)) {
            QCOMPARE(capAt, 0);
            capAt = i;
        }
    }
    QCOMPARE(int(m), minutes);
    QCOMPARE(int(s), seconds);
    // capAt stays 0 for every row short of 3600. For example, 3599 ticks ends at 59:59 with no
    // cap.
    QCOMPARE(capAt, ticks == 3600 ? 3600 : 0);
    const ClockText text = clockText(m, s);
    QCOMPARE(text.minutes + QLatin1Char(':') + text.seconds, shown);
    QCOMPARE(text.spoken, shown);
}

QTEST_GUILESS_MAIN(tst_MemorisationClock)
#include "tst_memorisation_clock.moc"
