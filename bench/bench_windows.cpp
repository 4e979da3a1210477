// bench_windows: what the windows cost, measured in-process with QElapsedTimer and written
// as "key=value" lines to a results file.
//
//     bench_windows [--out FILE] [--windows N] [--opens N] [--pick-windows N]
//     bench_windows --clock SECONDS [--out FILE]
//     bench_windows --large-files N [--out FILE]
//     bench_windows --recall-only N [--out FILE]
//
// The first form measures
//   * deals: from the release of a mouse click on "Next Card" (QTest::mouseRelease after
//     an untimed QTest::mousePress) until the new card is painted on its label
//     (QWidget::repaint() of the label, which paints it into the backing store and
//     flushes it to the screen), beside the bare decoding of the same pictures with
//     QImage, in the same order and interleaved with the deals;
//   * opening the recall window as the program does (construct, centre, show) until its
//     first paint has been flushed, step by step, interleaved with an empty window of its
//     size showing one picture;
//   * judging a right pick: a click on "Check Card" with the right card selected, timed
//     as a deal is, until the card picture is painted on its label.
// The second form runs the memorisation clock in a real event loop for SECONDS of wall
// time from the first deal (a deal every 300 ms until the deck is dealt) and compares it
// with the wall clock. The third opens the high scores window N times over a 100 MB scores
// file of blank lines and over one of ten 1 MiB names, and ends as many recall runs, which
// record the run, over each. The fourth only opens the recall window and its yardstick; run
// under callgrind, each step of each opening is a dump of its own (bench/count_recall.sh).
//
// Run it on a real display (xcb) for figures that include putting pixels on screen;
// the offscreen platform works too.

#include "card_catalogue.h"
#include "deck_module.h"
#include "high_score_recorder.h"
#include "high_scores_on_disk.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "modal_answerer.h"
#include "recall_window.h"
#include "score_boxes.h"
#include "test_support.h"
#include "window_placement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZELVARA_HAVE_CALLGRIND 1
#else
#define ZELVARA_HAVE_CALLGRIND 0
#endif

namespace {

const QString AppDir = QStringLiteral(APP_DIR);
constexpr double FrameMs = 16.0;

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

/// Samples in milliseconds, summarised as median and worst; each may carry where it was taken.
struct Samples
{
    QList<double> values;
    QStringList where;

    void add(qint64 ns, const QString &at = QString())
    {
        values.append(ms(ns));
        where.append(at);
    }

    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        if (n == 0)
            return 0;
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    qsizetype worstIndex() const { return std::max_element(values.begin(), values.end()) - values.begin(); }
    double worst() const { return values.isEmpty() ? 0 : values[worstIndex()]; }
    QString worstAt() const { return values.isEmpty() ? QString() : where[worstIndex()]; }
    qsizetype countAbove(double limit) const
    {
        return std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; });
    }
};

class Results
{
public:
    void add(const QString &key, const QString &value) { m_lines << key + QLatin1Char('=') + value; }
    void add(const QString &key, double value) { add(key, QString::number(value, 'f', 3)); }
    void add(const QString &key, qsizetype value) { add(key, QString::number(value)); }
    void add(const QString &prefix, const Samples &samples)
    {
        add(prefix + QStringLiteral(".runs"), samples.values.size());
        add(prefix + QStringLiteral(".median_ms"), samples.median());
        add(prefix + QStringLiteral(".worst_ms"), samples.worst());
        if (!samples.worstAt().isEmpty())
            add(prefix + QStringLiteral(".worst_at"), samples.worstAt());
    }

    void write(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            qFatal("bench_windows: cannot write %s", qPrintable(path));
        for (const QString &line : m_lines)
            file.write(line.toUtf8() + '\n');
        std::printf("%s\n", qPrintable(m_lines.join(QLatin1Char('\n'))));
    }

private:
    QStringList m_lines;
};

/// Shows a newly loaded window as AppController does, then runs the event loop until the
/// window has been painted once: its first paint is flushed by the time the paint pass
/// returns to the loop. Stops the program after timeoutMs.
void showAndWaitForFirstPaint(QWidget *window, const std::function<void()> &shown = {}, int timeoutMs = 5000)
{
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    window->installEventFilter(&watch);
    WindowKit::centreOnScreen(window);
    WindowKit::bringForward(window);
    if (shown)
        shown();
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
    deadline.start(timeoutMs);
    while (!watch.painted && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->removeEventFilter(&watch);
    if (!watch.painted)
        qFatal("bench_windows: %s was not painted within %d ms", qPrintable(window->objectName()), timeoutMs);
}

/// A user's first click comes well after the window's first paint. Straight after it, on
/// Xvfb, the next flush can wait 15-30 ms for the X server to finish the first frame; that
/// is the display's start-up, not a deal's cost.
void pauseAsAUser()
{
    QTest::qWait(100);
}

/// Lets the event loop do what is pending (queued paints, deferred deletes), untimed.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// When the parts of a click happened, in ns from the release.
struct ClickTimes
{
    qint64 handlerStart = 0; ///< the button emits released(), then clicked()
    qint64 handlerEnd = 0;   ///< every clicked() handler has returned
    qint64 painted = 0;      ///< the label has been painted and flushed
};

/// A click on a button as a user makes it: the press is not timed (it only shows the
/// button down); the clock runs from the release, which is the click, until the label has
/// been painted and flushed. Before the handler the button repaints itself released.
ClickTimes timedClick(QPushButton *button, QLabel *label)
{
    QTest::mousePress(button, Qt::LeftButton);
    QElapsedTimer timer;
    ClickTimes times;
    // Connected after the window's own handler, so this one runs last.
    const auto released =
        QObject::connect(button, &QAbstractButton::released, [&] { times.handlerStart = timer.nsecsElapsed(); });
    const auto clicked =
        QObject::connect(button, &QAbstractButton::clicked, [&] { times.handlerEnd = timer.nsecsElapsed(); });
    timer.start();
    QTest::mouseRelease(button, Qt::LeftButton);
    label->repaint();
    times.painted = timer.nsecsElapsed();
    QObject::disconnect(released);
    QObject::disconnect(clicked);
    if (times.handlerEnd == 0)
        qFatal("bench_windows: %s was not clicked", qPrintable(button->objectName()));
    return times;
}

void benchDeals(Results &results, int windows)
{
    DeckModule deck(AppDir);
    deck.setRandomSource(seeded(2024));
    Samples handler; // the deal's own work, picture decoding included
    Samples dealt;   // from the release until the card label is painted and flushed
    Samples decode;  // QImage loading the same file, nothing else
    QSize mainSize;
    for (int w = 0; w < windows; ++w) {
        deck.startRun();
        MemoriseWindow window(deck);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        showAndWaitForFirstPaint(&window);
        pauseAsAUser();
        mainSize = window.frameGeometry().size();
        auto *button = child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"));
        auto *label = child<QLabel>(&window, QStringLiteral("Card_Image"));
        for (int i = 0; i < CardCatalogue::DeckSize; ++i) {
            const QString path = deck.imagePathOf(deck.DeckOrder()[i]);
            const QString at = QStringLiteral("window %1 deal %2").arg(w + 1).arg(i + 1);
            // The bare load goes first in even windows and second in odd ones, so
            // neither side always finds the other's data warm.
            auto bare = [&] {
                QElapsedTimer timer;
                timer.start();
                const QImage image(path);
                decode.add(timer.nsecsElapsed(), at);
                if (image.isNull())
                    qFatal("bench_windows: cannot load %s", qPrintable(path));
            };
            if (w % 2 == 0)
                bare();
            const qint64 before = label->pixmap().cacheKey();
            const ClickTimes times = timedClick(button, label);
            if (deck.DeckPosition() != i + 1 || label->pixmap().cacheKey() == before)
                qFatal("bench_windows: deal %d did not show a new card", i + 1);
            handler.add(times.handlerEnd - times.handlerStart, at);
            dealt.add(times.painted, at);
            if (w % 2 == 1)
                bare();
            settle();
        }
        window.close();
    }
    settle();

    results.add(QStringLiteral("main_window.size"),
                QStringLiteral("%1x%2").arg(mainSize.width()).arg(mainSize.height()));
    results.add(QStringLiteral("deal"), dealt);
    results.add(QStringLiteral("deal.over_16ms"), dealt.countAbove(FrameMs));
    results.add(QStringLiteral("deal.handler"), handler);
    results.add(QStringLiteral("decode"), decode);
    results.add(QStringLiteral("deal.ratio_median"), dealt.median() / decode.median());
    results.add(QStringLiteral("deal.handler.ratio_median"), handler.median() / decode.median());
}

void copyShippedScores(const QTemporaryDir &dir)
{
    const QString target = dir.filePath(QStringLiteral("scores.txt"));
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(SHIPPED_SCORES), target))
        qFatal("bench_windows: cannot copy scores.txt into %s", qPrintable(dir.path()));
}

/// What records the runs of recall windows whose scores.txt is in the folder.
HighScoreRecorder recorderIn(const QTemporaryDir &dir)
{
    return HighScoreRecorder(ScoresFile{dir.filePath(QStringLiteral("scores.txt")), QString()});
}

/// A recall window whose run, when it ends, is recorded and answered as the program does it:
/// the recording's boxes over the window, then the result shown.
std::unique_ptr<RecallWindow> recordingRecallWindow(DeckModule &deck, const HighScoreRecorder &recorder)
{
    auto window = std::make_unique<RecallWindow>(deck);
    RecallWindow *shown = window.get();
    QObject::connect(shown, &RecallWindow::runEnded, shown,
                     [shown, &recorder](const RunScore &score, const QString &message) {
                         ScoreBoxes boxes(shown);
                         (void)recorder.RecordHighScore(score, boxes.dialogs());
                         shown->showResult(message);
                     });
    return window;
}

/// A run state as the memorisation window leaves it: the deck dealt, some time taken.
void dealtDeck(DeckModule &deck, quint32 seed)
{
    deck.setRandomSource(seeded(seed));
    dealWholeDeck(deck, 3 * 60 + 27);
}

/// Marks the end of a step for callgrind: under valgrind --tool=callgrind the instructions
/// since the last mark are written as a dump named after the step (count_recall.sh reads
/// them); without valgrind it does nothing.
void markStep(const QString &name)
{
#if ZELVARA_HAVE_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(name.toLatin1().constData());
#else
    Q_UNUSED(name);
#endif
}

/// The steps of opening a window as AppController opens one, each timed.
struct OpeningSteps
{
    Samples construct; ///< the constructor: widgets and their pictures
    Samples layout;    ///< polish and layout, as centreOnScreen runs them
    Samples native;    ///< the native window, made before it is shown
    Samples show;      ///< show, raise, activate: the map request
    Samples paint;     ///< the event loop until the first paint has been flushed
    Samples total;

    void write(Results &results, const QString &prefix) const
    {
        results.add(prefix, total);
        results.add(prefix + QStringLiteral(".construct"), construct);
        results.add(prefix + QStringLiteral(".layout"), layout);
        results.add(prefix + QStringLiteral(".native"), native);
        results.add(prefix + QStringLiteral(".show"), show);
        results.add(prefix + QStringLiteral(".paint"), paint);
    }
};

/// Opens the window that make() constructs step by step, as showAndWaitForFirstPaint() does
/// in one go, then deletes it. Each step is timed and marked for callgrind as
/// "<who> <opening> <step>".
template<typename Make>
QSize openByStep(OpeningSteps &steps, const QString &who, int opening, const Make &make)
{
    const QString at = QStringLiteral("opening %1").arg(opening);
    const auto mark = [&](const char *step) {
        markStep(QStringLiteral("%1 %2 %3").arg(who).arg(opening).arg(QLatin1String(step)));
    };
    settle();
    mark("before");
    QElapsedTimer timer;
    timer.start();
    auto window = make();
    const qint64 constructed = timer.nsecsElapsed();
    mark("construct");
    window->ensurePolished();
    window->adjustSize();
    const qint64 laidOut = timer.nsecsElapsed();
    mark("layout");
    window->winId();
    const qint64 native = timer.nsecsElapsed();
    mark("native");
    qint64 shown = 0;
    showAndWaitForFirstPaint(window.get(), [&] {
        shown = timer.nsecsElapsed();
        mark("show");
    });
    const qint64 painted = timer.nsecsElapsed();
    mark("paint");
    steps.construct.add(constructed, at);
    steps.layout.add(laidOut - constructed, at);
    steps.native.add(native - laidOut, at);
    steps.show.add(shown - native, at);
    steps.paint.add(painted - shown, at);
    steps.total.add(painted, at);
    const QSize size = window->frameGeometry().size();
    window.reset();
    settle();
    return size;
}

/// The yardstick for the recall window's opening: an empty window of its size with one
/// picture, the design's card back (the largest picture the window shows), read from its PNG
/// file as a plain Qt program reads a picture, with the format named.
std::unique_ptr<QWidget> emptyWindowWithOnePicture(const QSize &size)
{
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("bare window"));
    window->setFixedSize(size);
    auto *picture = new QLabel(window.get());
    QImageReader reader(QStringLiteral(CARD_BACK), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        qFatal("bench_windows: cannot read %s", CARD_BACK);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(QRect(QPoint(64, 92), picture->sizeHint()));
    return window;
}

/// Opens the recall window as the program does (after a memorisation window, here one
/// untimed opening of each window first), interleaved with the empty window of its size
/// with one picture; which of the two goes first alternates.
void benchRecallOpening(Results &results, int opens)
{
    QTemporaryDir dir;
    copyShippedScores(dir);
    const HighScoreRecorder recorder = recorderIn(dir);
    DeckModule deck(AppDir);
    dealtDeck(deck, 7);
    const auto recall = [&] { return recordingRecallWindow(deck, recorder); };
    OpeningSteps warmUp, recallSteps, emptySteps;
    const QSize size = openByStep(warmUp, QStringLiteral("recall"), 0, recall);
    // The recall window has no frame here; the empty window gets its client size.
    const QSize client = size;
    const auto empty = [&] { return emptyWindowWithOnePicture(client); };
    openByStep(warmUp, QStringLiteral("empty"), 0, empty);
    for (int k = 1; k <= opens; ++k) {
        if (k % 2) {
            openByStep(recallSteps, QStringLiteral("recall"), k, recall);
            openByStep(emptySteps, QStringLiteral("empty"), k, empty);
        } else {
            openByStep(emptySteps, QStringLiteral("empty"), k, empty);
            openByStep(recallSteps, QStringLiteral("recall"), k, recall);
        }
    }
    results.add(QStringLiteral("recall_window.size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    recallSteps.write(results, QStringLiteral("recall_open"));
    emptySteps.write(results, QStringLiteral("recall_open.empty"));
    results.add(QStringLiteral("recall_open.ratio_median"), recallSteps.total.median() / emptySteps.total.median());
}

void benchPicks(Results &results, int windows)
{
    QTemporaryDir dir;
    const HighScoreRecorder recorder = recorderIn(dir);
    DeckModule deck(AppDir);
    Samples picks;
    // The last pick of a run opens the name prompt and the result box: they are answered
    // here, and that pick is not timed, as it waits for the user by design.
    ModalAnswerer answerer(QStringLiteral("Bench"));
    for (int w = 0; w < windows; ++w) {
        copyShippedScores(dir);
        dealtDeck(deck, 100 + quint32(w));
        auto window = recordingRecallWindow(deck, recorder);
        showAndWaitForFirstPaint(window.get());
        pauseAsAUser();
        auto *check = child<QPushButton>(window.get(), QStringLiteral("Cmd_check"));
        auto *label = child<QLabel>(window.get(), QStringLiteral("Image_card"));
        for (int i = 0; i < CardCatalogue::DeckSize; ++i) {
            const CardValue card = deck.DeckOrder()[i];
            child<QRadioButton>(window.get(), QStringLiteral("Option_") + CardCatalogue::controlSuffix(card))
                ->setChecked(true);
            settle();
            if (i == CardCatalogue::DeckSize - 1) {
                QTest::mouseClick(check, Qt::LeftButton);
                break;
            }
            const qint64 ns = timedClick(check, label).painted;
            if (deck.CardsCorrect() != i + 1)
                qFatal("bench_windows: pick %d was not judged right", i + 1);
            picks.add(ns, QStringLiteral("run %1 pick %2").arg(w + 1).arg(i + 1));
        }
        if (deck.CardsCorrect() != CardCatalogue::DeckSize)
            qFatal("bench_windows: the recall run did not end with the whole deck named");
        window.reset();
        settle();
    }
    results.add(QStringLiteral("pick"), picks);
    results.add(QStringLiteral("pick.over_16ms"), picks.countAbove(FrameMs));
    results.add(QStringLiteral("pick.dialogs_answered"), qsizetype(answerer.seen.size()));
}

void benchClock(Results &results, int seconds)
{
    DeckModule deck(AppDir);
    deck.setRandomSource(seeded(3));
    deck.startRun();
    MemoriseWindow window(deck);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    showAndWaitForFirstPaint(&window);
    pauseAsAUser();
    auto *button = child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"));
    auto *clockTimer = window.findChild<QTimer *>(QStringLiteral("TimerMain"));
    if (!clockTimer)
        qFatal("bench_windows: no TimerMain");

    // Wall time runs from the release of the first deal's click: the deal that starts the clock.
    QElapsedTimer wall;
    QList<qint64> tickAt;
    // Connected after the window's own handler: called once the tick has been counted.
    QObject::connect(clockTimer, &QTimer::timeout, [&] { tickAt.append(wall.nsecsElapsed()); });

    QTimer dealer;
    dealer.setTimerType(Qt::PreciseTimer);
    dealer.setInterval(300);
    QObject::connect(&dealer, &QTimer::timeout, [&] {
        if (deck.DeckPosition() < CardCatalogue::DeckSize)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dealer.stop();
    });

    // The clock is read half-way between two whole seconds, where a clock that is right
    // shows exactly the whole seconds elapsed.
    qint64 readAt = 0;
    int shown = -1;
    bool running = false;
    QTimer reader;
    reader.setSingleShot(true);
    reader.setTimerType(Qt::PreciseTimer);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        readAt = wall.nsecsElapsed();
        shown = deck.ElapsedMinutes() * 60 + deck.ElapsedSeconds();
        running = clockTimer->isActive();
        // Quitting closes the window, which stops the clock.
        QCoreApplication::quit();
    });

    QTest::mousePress(button, Qt::LeftButton);
    wall.start();
    QTest::mouseRelease(button, Qt::LeftButton);
    reader.start(seconds * 1000 + 500);
    dealer.start();
    QApplication::exec();
    if (!running)
        qFatal("bench_windows: the clock was not running when it was read");

    const double wallSeconds = double(readAt) / 1e9;
    results.add(QStringLiteral("clock.deals"), qsizetype(deck.DeckPosition()));
    results.add(QStringLiteral("clock.wall_s"), wallSeconds);
    results.add(QStringLiteral("clock.shown_s"), qsizetype(shown));
    results.add(QStringLiteral("clock.shown_minus_wall_s"), double(shown) - wallSeconds);
    results.add(QStringLiteral("clock.ticks"), qsizetype(tickAt.size()));
    if (!tickAt.isEmpty()) {
        // Tick n is due n seconds after the first deal started the clock.
        double worstOff = 0;
        for (qsizetype n = 0; n < tickAt.size(); ++n)
            worstOff = std::max(worstOff, std::abs(ms(tickAt[n]) - 1000.0 * double(n + 1)));
        results.add(QStringLiteral("clock.last_tick_late_ms"), ms(tickAt.last()) - 1000.0 * double(tickAt.size()));
        results.add(QStringLiteral("clock.worst_tick_off_ms"), worstOff);
    }
}

qint64 threadCpuNs()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// Opens the high scores window over scores files that a person or another program may have
/// left: 100 MB of blank lines, and ten names of 1 MiB each; then ends a recall run over
/// each, which reads the file to record the run. The opening is timed from the
/// construction to the first paint; the recording from the release of the run's last pick
/// (a wrong one, at position 1) until its click handler has returned: the file read under
/// the lock, the name prompt, any notice and the result box (each answered within 5 ms).
void benchLargeFiles(Results &results, int opens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    // As long as a name can be and still be read: the record's line is just within 1 MiB.
    const QByteArray megabyteName = QByteArray(1024 * 1024 - 16, 'n');
    const struct
    {
        const char *key;
        QByteArray bytes;
    } files[] = {
        {"blank_100mb", QByteArray("\r\n").repeated(qsizetype(50) * 1000 * 1000)},
        {"names_10x1mib", ('"' + megabyteName + "\",52,1,1\r\n").repeated(10)},
    };
    const HighScoreRecorder recorder = recorderIn(dir);
    DeckModule deck(AppDir);
    ModalAnswerer answerer(QStringLiteral("Bench"));
    // The file as it was before each opening and recording; a recording may rewrite it and
    // keep a backup beside it.
    const auto rewriteScores = [&](const QByteArray &bytes) {
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            qFatal("bench_windows: cannot write %s", qPrintable(path));
    };
    for (const auto &file : files) {
        const QString key = QString::fromLatin1(file.key);
        // Wall time, and the processor time of this thread, which other work on a shared
        // machine does not add to.
        Samples highScores, highScoresCpu, recording, recordingCpu;
        QStringList dialogs; // what the last recording showed, in order
        for (int k = 0; k < opens; ++k) {
            const QString at = QStringLiteral("opening %1").arg(k + 1);
            rewriteScores(file.bytes);
            QElapsedTimer timer;
            timer.start();
            qint64 cpuStart = threadCpuNs();
            auto window = std::make_unique<HighScoresWindow>(
                readHighScores(ScoresFile{dir.filePath(QStringLiteral("scores.txt")), QString()}));
            showAndWaitForFirstPaint(window.get());
            highScoresCpu.add(threadCpuNs() - cpuStart, at);
            highScores.add(timer.nsecsElapsed(), at);
            window.reset();
            settle();

            rewriteScores(file.bytes);
            dealtDeck(deck, 11 + quint32(k));
            auto recall = recordingRecallWindow(deck, recorder);
            showAndWaitForFirstPaint(recall.get());
            pauseAsAUser();
            child<QRadioButton>(recall.get(),
                                QStringLiteral("Option_") + CardCatalogue::controlSuffix(wrongCardAt(deck, 1)))
                ->setChecked(true);
            auto *check = child<QPushButton>(recall.get(), QStringLiteral("Cmd_check"));
            QTest::mousePress(check, Qt::LeftButton);
            timer.start();
            cpuStart = threadCpuNs();
            QTest::mouseRelease(check, Qt::LeftButton);
            recordingCpu.add(threadCpuNs() - cpuStart, QStringLiteral("run %1").arg(k + 1));
            recording.add(timer.nsecsElapsed(), QStringLiteral("run %1").arg(k + 1));
            dialogs.clear();
            for (const ModalAnswerer::Seen &seen : std::as_const(answerer.seen))
                dialogs << (seen.kind == QLatin1String("input") ? QStringLiteral("name prompt") : seen.title);
            answerer.seen.clear();
            if (check->isEnabled())
                qFatal("bench_windows: the wrong pick did not end the run");
            recall.reset();
            settle();
        }
        results.add(QStringLiteral("large.%1.high_scores").arg(key), highScores);
        results.add(QStringLiteral("large.%1.high_scores.cpu").arg(key), highScoresCpu);
        results.add(QStringLiteral("large.%1.recording").arg(key), recording);
        results.add(QStringLiteral("large.%1.recording.cpu").arg(key), recordingCpu);
        results.add(QStringLiteral("large.%1.recording.dialogs").arg(key), dialogs.join(QStringLiteral(", ")));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the windows' costs."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Results file."), QStringLiteral("file"),
                                 QStringLiteral("bench/results.txt"));
    const QCommandLineOption windows(QStringLiteral("windows"), QStringLiteral("Windows of 52 deals."),
                                     QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption opens(QStringLiteral("opens"), QStringLiteral("Openings of the recall window."),
                                   QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption pickWindows(QStringLiteral("pick-windows"), QStringLiteral("Recall runs of 52 picks."),
                                         QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption clock(QStringLiteral("clock"),
                                   QStringLiteral("Only run the memorisation clock for this many seconds."),
                                   QStringLiteral("seconds"));
    const QCommandLineOption largeFiles(QStringLiteral("large-files"),
                                        QStringLiteral("Only open the windows over large scores files, n times each."),
                                        QStringLiteral("n"));
    const QCommandLineOption recallOnly(QStringLiteral("recall-only"),
                                        QStringLiteral("Only open the recall window and its yardstick, n times each "
                                                       "(for bench/count_recall.sh)."),
                                        QStringLiteral("n"));
    parser.addOptions({out, windows, opens, pickWindows, clock, largeFiles, recallOnly});
    parser.process(app);

    Results results;
    results.add(QStringLiteral("qt.version"), QString::fromLatin1(qVersion()));
    results.add(QStringLiteral("platform"), QGuiApplication::platformName());
    results.add(QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (parser.isSet(clock)) {
        benchClock(results, std::max(1, parser.value(clock).toInt()));
    } else if (parser.isSet(recallOnly)) {
        benchRecallOpening(results, std::max(1, parser.value(recallOnly).toInt()));
    } else if (parser.isSet(largeFiles)) {
        benchLargeFiles(results, std::max(1, parser.value(largeFiles).toInt()));
    } else {
        benchDeals(results, std::max(1, parser.value(windows).toInt()));
        benchRecallOpening(results, std::max(1, parser.value(opens).toInt()));
        benchPicks(results, std::max(1, parser.value(pickWindows).toInt()));
    }
    results.write(parser.value(out));
    return 0;
}
