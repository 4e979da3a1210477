#include "app_controller.h"
#include "high_scores_on_disk.h"
#include "high_scores_window.h"
#include "modal_answerer.h"
#include "test_widgets.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// One table row as shown: name, cards, minutes, seconds.
using Row = QStringList;

Row designRow()
{
    return {QString(), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("00")};
}

Row shownRow(QWidget *window, int row)
{
    const QString name = row == 1 ? QStringLiteral("lbl_name1") : QStringLiteral("lbl_Name%1").arg(row);
    return {text(window, name), text(window, QStringLiteral("lbl_cardsmem%1").arg(row)),
            text(window, QStringLiteral("lbl_min%1").arg(row)), text(window, QStringLiteral("lbl_sec%1").arg(row))};
}

QList<Row> shownRows(QWidget *window)
{
    QList<Row> rows;
    for (int row = 1; row <= 10; ++row)
        rows.append(shownRow(window, row));
    return rows;
}

/// The table as the controller reads it for the window, from the folder's scores.txt.
HighScoresOnDisk readIn(const QTemporaryDir &dir)
{
    return readHighScores(ScoresFile{dir.filePath(QStringLiteral("scores.txt")), QString()});
}

/// The rows, then rows as the design shows an empty one, ten in all.
QList<Row> shownTable(const QList<Row> &rows)
{
    return padded(rows, 10, designRow());
}

} // namespace

class tst_HighScoresWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void designTexts();
    void rowsFromFile_data();
    void rowsFromFile();
    void showingAgainOnlyBringsItForward();
    void longNameEndsInAnEllipsis();
    void unreadableFileIsSaid();
};

void tst_HighScoresWindow::cleanup()
{
    verifyNoWindowLeft();
}

void tst_HighScoresWindow::designTexts()
{
    QTemporaryDir dir; // no scores.txt at all: the window still opens, with its design texts
    HighScoresWindow window(readIn(dir));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvara High Scores"));
    QCOMPARE(window.size(), QSize(659, 583));
    QCOMPARE(text(&window, QStringLiteral("lbl_highscores")), QStringLiteral("High Scores"));
    QCOMPARE(text(&window, QStringLiteral("lbl_Name")), QStringLiteral("Name"));
    QCOMPARE(text(&window, QStringLiteral("lbl_Cards")), QStringLiteral("Cards Memorized"));
    QCOMPARE(text(&window, QStringLiteral("lbl_Time(0)")), QStringLiteral("Time"));
    QCOMPARE(text(&window, QStringLiteral("lbl_pos1")), QStringLiteral("1"));
    QCOMPARE(text(&window, QStringLiteral("Label1(0)")), QStringLiteral("2"));
    QCOMPARE(text(&window, QStringLiteral("Label9")), QStringLiteral("10"));
    QCOMPARE(text(&window, QStringLiteral("Label1(30)")), QStringLiteral(":"));
    QCOMPARE(shownRows(&window), shownTable({}));
    auto *minutes = window.findChild<QLabel *>(QStringLiteral("lbl_min10"));
    QCOMPARE(QRect(minutes->mapTo(&window, QPoint(0, 0)), minutes->size()), QRect(560, 465, 26, 26));

    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QVERIFY(!window.isVisible());

    // "Exit" holds the focus when the window opens; Return presses it as a click does.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.findChild<QPushButton *>(QStringLiteral("cmdClose")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!window.isVisible());
}

void tst_HighScoresWindow::rowsFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Row>>("rows");

    auto read = [](const char *name) {
        QFile f(QStringLiteral(TEST_DATA_DIR "/scores/") + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", name);
        return f.readAll();
    };

    QTest::newRow("three records") << read("three_records.txt")
                                   << shownTable({{"Ada", "52", "02", "10"},
                                                  {"Ben", "40", "03", "00"},
                                                  {"Cy", "20", "05", "00"}});
    QTest::newRow("twelve records, first ten in file order")
        << read("twelve_records.txt")
        << QList<Row>{{"Ada", "52", "02", "10"}, {"Ben", "52", "03", "00"}, {"Cy", "50", "01", "00"},
                      {"Di", "45", "05", "05"},  {"Eve", "40", "04", "04"}, {"Fay", "40", "04", "05"},
                      {"Gus", "30", "00", "00"}, {"Hal", "20", "10", "00"}, {"Ivy", "12", "06", "30"},
                      {"Jo", "12", "07", "15"}};
    QTest::newRow("comma in a name, empty name")
        << read("comma_in_name.txt")
        << shownTable({{"Lee, Ann", "40", "03", "15"}, {",,,", "39", "04", "00"}, {"", "38", "00", "01"}});
    QTest::newRow("sixty minutes, twelve and a half")
        << QByteArray("\"Max\",52,60,0\r\n\"Sam\",30,12,30\r\n\"Zoe\",52,5,7\r\n")
        << shownTable({{"Max", "52", "60", "00"}, {"Sam", "30", "12", "30"}, {"Zoe", "52", "05", "07"}});
    QTest::newRow("damaged lines skipped, good ones shown")
        << QByteArray("\"Ok\",10,1,1\r\n\"Bad\",x,1,1\r\n\"Half\r\n\"Big\",99999,0,0\r\n\"Also ok\",9,2,2\n")
        << shownTable({{"Ok", "10", "01", "01"}, {"Also ok", "9", "02", "02"}});
    QTest::newRow("markup in a name is shown as typed")
        << QByteArray("\"<b>Bold</b>\",5,0,9\r\n") << shownTable({{"<b>Bold</b>", "5", "00", "09"}});
}

void tst_HighScoresWindow::rowsFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Row>, rows);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("scores.txt")), file);
    HighScoresWindow window(readIn(dir));
    QCOMPARE(shownRows(&window), rows);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl_name1"))->textFormat(), Qt::PlainText);
}

void tst_HighScoresWindow::showingAgainOnlyBringsItForward()
{
    QTemporaryDir dir;
    const QString scores = dir.filePath(QStringLiteral("scores.txt"));
    writeFile(scores, "\"First\",3,0,0\r\n");
    AppController controller(dir.path());
    controller.showHighScores();
    QPointer<HighScoresWindow> window = controller.highScoresWindow();
    QVERIFY(window && window->isVisible());

    // While it stays open it does not follow the file.
    writeFile(scores, "\"Second\",4,0,0\r\n");
    controller.showHighScores();
    QCOMPARE(controller.highScoresWindow(), window.data());
    QCOMPARE(shownRow(window, 1).first(), QStringLiteral("First"));

    // Closed and shown again, it reads the file anew.
    window->close();
    QTRY_VERIFY(window.isNull());
    controller.showHighScores();
    QCOMPARE(shownRow(controller.highScoresWindow(), 1).first(), QStringLiteral("Second"));
}

void tst_HighScoresWindow::longNameEndsInAnEllipsis()
{
    // A name wider than its label is cut at a whole letter and ends in "…"; the whole name
    // is its tool tip and what a screen reader says. A name that fits is shown as it is.
    const QString longName = QStringLiteral("Wolfgang Amadeus Mozart-Beethoven the Younger");
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("scores.txt")), "\"" + longName.toUtf8() + "\",52,1,2\r\n\"Ada\",40,3,4\r\n");
    HighScoresWindow window(readIn(dir));

    auto *name = window.findChild<QLabel *>(QStringLiteral("lbl_name1"));
    QVERIFY(name->text().endsWith(QChar(0x2026)));
    QVERIFY(longName.startsWith(name->text().chopped(1)));
    QVERIFY(name->text().size() > 10);
    QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width());
    QCOMPARE(name->toolTip(), longName);
    QCOMPARE(name->accessibleName(), longName);
    // The pointer over the name reaches the label, so its tool tip shows.
    QCOMPARE(window.childAt(name->mapTo(&window, name->rect().center())), name);

    auto *shortName = window.findChild<QLabel *>(QStringLiteral("lbl_Name2"));
    QCOMPARE(shortName->text(), QStringLiteral("Ada"));
    QVERIFY(shortName->toolTip().isEmpty());
}

void tst_HighScoresWindow::unreadableFileIsSaid()
{
    // A table that cannot be read is not shown as an empty one: the window says why, over
    // itself, once it is on screen. A folder in the file's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scores.txt")));
    ModalAnswerer answerer;
    const HighScoresOnDisk read = readIn(dir);
    QVERIFY(read.table == HighScoreTable());
    HighScoresWindow window(read);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(answerer.seen.isEmpty());
    window.show();
    QTRY_COMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen[0].parentName, QStringLiteral("ZelvaraHighScores"));
    QVERIFY2(answerer.seen[0].text.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("scores.txt")))),
             qPrintable(answerer.seen[0].text));
    QCOMPARE(shownRows(&window), shownTable({}));
    // Said once: showing the window again does not repeat it.
    window.hide();
    window.show();
    QTest::qWait(50);
    QCOMPARE(answerer.seen.size(), 1);
}

QTEST_MAIN(tst_HighScoresWindow)
#include "tst_high_scores_window.moc"
