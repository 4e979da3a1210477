// Two hundred whole runs in one process through the real windows, as a user who keeps
// playing would make them: nothing may pile up from run to run (widgets, windows, objects,
// timers, open files), and scores.txt must come out as ten well-formed records in ranking
// order, holding exactly the ten best runs.

#include "app_controller.h"
#include "card_catalogue.h"
#include "deck_module.h"
#include "modal_answerer.h"
#include "test_widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <random>
#include <tuple>

// Qt's hook table, also used by debugging tools, reports every QObject made and destroyed,
// so objects that belong to no window tree are counted too.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

namespace LiveObjects {
using Callback = void (*)(QObject *);
enum { HookDataSize = 1, AddQObject = 3, RemoveQObject = 4 };
std::atomic<qint64> count{0};
Callback previousAdd = nullptr;
Callback previousRemove = nullptr;

void added(QObject *object)
{
    ++count;
    if (previousAdd)
        previousAdd(object);
}

void removed(QObject *object)
{
    --count;
    if (previousRemove)
        previousRemove(object);
}

bool install()
{
    if (qtHookData[HookDataSize] <= RemoveQObject)
        return false;
    // Qt's hook table keeps its callbacks as integers: the casts are its interface.
    previousAdd = reinterpret_cast<Callback>(qtHookData[AddQObject]);       // NOLINT(performance-no-int-to-ptr)
    previousRemove = reinterpret_cast<Callback>(qtHookData[RemoveQObject]); // NOLINT(performance-no-int-to-ptr)
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    return true;
}

void uninstall()
{
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(previousAdd);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(previousRemove);
}
} // namespace LiveObjects

/// -1 where /proc/self/fd cannot be read.
int openFileDescriptors()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return -1;
    return int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

struct Figures
{
    int widgets = 0;
    int topLevels = 0;
    int treeObjects = 0; ///< QObjects in the trees of the top-level widgets, the application and the controller
    int timers = 0;      ///< QTimers in those trees
    qint64 liveObjects = 0;
    int fds = 0;
};

Figures measure(const AppController &controller)
{
    Figures f;
    f.widgets = int(QApplication::allWidgets().size());
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    f.topLevels = int(topLevels.size());
    QList<const QObject *> roots{qApp, &controller};
    for (QWidget *window : topLevels)
        roots.append(window);
    for (const QObject *root : roots) {
        f.treeObjects += 1 + int(root->findChildren<QObject *>().size());
        f.timers += int(root->findChildren<QTimer *>().size());
    }
    f.liveObjects = LiveObjects::count.load();
    f.fds = openFileDescriptors();
    return f;
}

QString describe(const Figures &f)
{
    return QStringLiteral("widgets %1, top-level widgets %2, objects in window trees %3, timers %4, "
                          "live QObjects %5 (counted from the start), open fds %6")
        .arg(f.widgets)
        .arg(f.topLevels)
        .arg(f.treeObjects)
        .arg(f.timers)
        .arg(f.liveObjects)
        .arg(f.fds);
}

struct Score
{
    int cards = 0;
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const Score &, const Score &) = default;
};

// More cards first, then fewer minutes, then fewer seconds.
bool better(const Score &a, const Score &b)
{
    return std::tuple(-a.cards, a.minutes, a.seconds) < std::tuple(-b.cards, b.minutes, b.seconds);
}

enum class Ending { AllCorrect, WrongPick, ExitMidRun };

} // namespace

class tst_Soak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void manyRunsLeaveNothingBehind();

private:
    void oneRun(AppController &controller, int run, std::mt19937 &random);

    QTemporaryDir m_dir;
    bool m_hooked = false;
    QList<Score> m_scores; ///< indexed by run; cards < 0 for a run left with "Exit"
};

void tst_Soak::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(copyCardPictures(m_dir.path()));
    QVERIFY(QFile::copy(QStringLiteral(ASSETS_DIR "/scores.txt"), m_dir.filePath(QStringLiteral("scores.txt"))));
    QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("scores.txt")), QFile::ReadOwner | QFile::WriteOwner));
    m_hooked = LiveObjects::install();
}

void tst_Soak::cleanupTestCase()
{
    if (m_hooked)
        LiveObjects::uninstall();
}

void tst_Soak::cleanup()
{
    verifyNoWindowLeft();
}

void tst_Soak::oneRun(AppController &controller, int run, std::mt19937 &random)
{
    const auto below = [&random](int bound) { return int(random() % quint32(bound)); };
    ModalAnswerer answerer(QStringLiteral("Run %1").arg(run));
    QPointer<MemoriseWindow> main = controller.mainWindow();
    QVERIFY(main);

    // Now and then: a look at the high scores and the About box, or a restart mid-deal.
    if (run % 10 == 6) {
        main->findChild<QAction *>(QStringLiteral("mnuShowHighScores"))->trigger();
        main->findChild<QAction *>(QStringLiteral("MenuAbout"))->trigger();
        QPointer<QWidget> table = controller.highScoresWindow();
        QPointer<QWidget> about = controller.aboutBox();
        QVERIFY(table && table->isVisible() && about && about->isVisible());
        click(table, "cmdClose");
        click(about, "cmdOK");
        settle();
        QVERIFY(table.isNull() && about.isNull());
    } else if (run % 10 == 3) {
        for (int i = below(52); i > 0; --i)
            click(main, "Cmd_nextcard");
        main->findChild<QAction *>(QStringLiteral("Menu_Restart"))->trigger();
        settle();
        QVERIFY(main.isNull());
        main = controller.mainWindow();
        QVERIFY(main);
    }

    for (int i = 0; i < CardCatalogue::DeckSize; ++i)
        click(main, "Cmd_nextcard");
    auto *timer = main->findChild<QTimer *>(QStringLiteral("TimerMain"));
    QVERIFY(timer);
    for (int i = below(240); i > 0; --i)
        QMetaObject::invokeMethod(timer, "timeout");
    click(main, "Cmd_check");
    settle();
    QVERIFY2(main.isNull(), "the memorisation window outlived Check");

    QPointer<RecallWindow> recall = controller.recallWindow();
    QVERIFY(recall && recall->isVisible());
    const DeckModule &deck = controller.deck();
    const DeckArray dealt = deck.DeckOrder();
    const Ending ending = run % 20 == 0 ? Ending::AllCorrect : run % 4 == 1 ? Ending::ExitMidRun : Ending::WrongPick;
    // How many are named right before the wrong pick or the exit.
    const int right = ending == Ending::AllCorrect ? CardCatalogue::DeckSize : below(CardCatalogue::DeckSize);
    for (int i = 0; i < right; ++i)
        pick(recall, dealt[i]);
    if (ending == Ending::WrongPick)
        pick(recall, wrongCardFor(dealt[right]));
    QCOMPARE(int(deck.CardsCorrect()), right);
    if (ending == Ending::ExitMidRun) {
        QVERIFY(answerer.seen.isEmpty());
        m_scores.append({-1, 0, 0});
    } else {
        QVERIFY(!answerer.seen.isEmpty());
        QCOMPARE(answerer.seen.constLast().title, QStringLiteral("Cards Memorized"));
        m_scores.append({right, deck.ElapsedMinutes(), deck.ElapsedSeconds()});
    }

    click(recall, "Cmd_Exit");
    settle();
    QVERIFY2(recall.isNull(), "the recall window outlived Exit");
    QVERIFY(controller.mainWindow() && controller.mainWindow()->isVisible());
}

void tst_Soak::manyRunsLeaveNothingBehind()
{
    constexpr int WarmUpRuns = 10;
    constexpr int Runs = 200;
    std::mt19937 random(4711);
    AppController controller(m_dir.path());
    controller.deck().setRandomSource(seeded(2026));
    controller.showMain();

    Figures baseline;
    for (int run = 0; run < Runs; ++run) {
        if (run == WarmUpRuns) {
            baseline = measure(controller);
            qInfo("after %d runs: %s", run, qPrintable(describe(baseline)));
        }
        oneRun(controller, run, random);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("run %1 went wrong").arg(run)));
    }
    const Figures end = measure(controller);
    qInfo("after %d runs: %s", Runs, qPrintable(describe(end)));

    QVERIFY2(end.widgets <= baseline.widgets, qPrintable(describe(end)));
    QVERIFY2(end.topLevels <= baseline.topLevels, qPrintable(describe(end)));
    QVERIFY2(end.treeObjects <= baseline.treeObjects, qPrintable(describe(end)));
    QVERIFY2(end.timers <= baseline.timers, qPrintable(describe(end)));
    if (m_hooked)
        QVERIFY2(end.liveObjects <= baseline.liveObjects, qPrintable(describe(end)));

    // scores.txt: ten records "name",cards,minutes,seconds each ended by CR LF, and they are
    // the ten best runs in ranking order, each under the name of the run that made it.
    QFile file(m_dir.filePath(QStringLiteral("scores.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    static const QRegularExpression record(QStringLiteral("\\G\"Run (\\d+)\",(\\d+),(\\d+),(\\d+)\r\n"));
    QList<Score> table;
    qsizetype at = 0;
    for (QRegularExpressionMatch m = record.match(saved); m.hasMatch(); m = record.match(saved, at)) {
        const int run = m.captured(1).toInt();
        const Score score{m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
        QVERIFY2(run < m_scores.size() && m_scores[run] == score, qPrintable(m.captured(0)));
        table.append(score);
        at = m.capturedEnd();
    }
    QVERIFY2(at == saved.size() && table.size() == 10, qPrintable(saved));
    for (int row = 1; row < table.size(); ++row)
        QVERIFY2(!better(table[row], table[row - 1]), qPrintable(saved));
    QList<Score> best;
    std::copy_if(m_scores.cbegin(), m_scores.cend(), std::back_inserter(best),
                 [](const Score &s) { return s.cards > 0; });
    std::stable_sort(best.begin(), best.end(), better);
    QVERIFY(best.size() >= 10);
    QCOMPARE(table, best.first(10));

    if (baseline.fds < 0)
        QSKIP("open file descriptors are counted through /proc/self/fd, which this system lacks");
    QVERIFY2(end.fds <= baseline.fds, qPrintable(describe(end)));
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
