#include "app_controller.h"
#include "high_scores_window.h"

#include <QAction>
#include <QApplication>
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

QString label(QWidget *window, const QString &name)
{
    auto *l = window->findChild<QLabel *>(name);
    if (!l)
        qFatal("no label %s", qPrintable(name));
    return l->text();
}

Row shownRow(QWidget *window, int row)
{
    const QString name = row == 1 ? QStringLiteral("lbl_name1") : QStringLiteral("lbl_Name%1").arg(row);
    return {label(window, name), label(window, QStringLiteral("lbl_cardsmem%1").arg(row)),
            label(window, QStringLiteral("lbl_min%1").arg(row)), label(window, QStringLiteral("lbl_sec%1").arg(row))};
}

QList<Row> shownRows(QWidget *window)
{
    QList<Row> rows;
    for (int row = 1; row <= 10; ++row)
        rows.append(shownRow(window, row));
    return rows;
}

QList<Row> padded(QList<Row> rows)
{
    while (rows.size() < 10)
        rows.append(designRow());
    return rows;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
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
};

void tst_HighScoresWindow::cleanup()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &widget : windows)
        delete widget.data();
}

void tst_HighScoresWindow::designTexts()
{
    QTemporaryDir dir; // no scores.txt at all: the window still opens, with its design texts
    HighScoresWindow window(dir.path());
    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvara High Scores"));
    QCOMPARE(window.size(), QSize(659, 583));
    QCOMPARE(label(&window, QStringLiteral("lbl_highscores")), QStringLiteral("High Scores"));
    QCOMPARE(label(&window, QStringLiteral("lbl_Name")), QStringLiteral("Name"));
    QCOMPARE(label(&window, QStringLiteral("lbl_Cards")), QStringLiteral("Cards Memorized"));
    QCOMPARE(label(&window, QStringLiteral("lbl_Time(0)")), QStringLiteral("Time"));
    QCOMPARE(label(&window, QStringLiteral("lbl_pos1")), QStringLiteral("1"));
    QCOMPARE(label(&window, QStringLiteral("Label1(0)")), QStringLiteral("2"));
    QCOMPARE(label(&window, QStringLiteral("Label9")), QStringLiteral("10"));
    QCOMPARE(label(&window, QStringLiteral("Label1(30)")), QStringLiteral(":"));
    QCOMPARE(shownRows(&window), padded({}));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl_min10"))->geometry(), QRect(560, 465, 26, 26));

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
                                   << padded({{"Ada", "52", "02", "10"},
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
        << padded({{"Lee, Ann", "40", "03", "15"}, {",,,", "39", "04", "00"}, {"", "38", "00", "01"}});
    QTest::newRow("sixty minutes, twelve and a half")
        << QByteArray("\"Max\",52,60,0\r\n\"Sam\",30,12,30\r\n\"Zoe\",52,5,7\r\n")
        << padded({{"Max", "52", "60", "00"}, {"Sam", "30", "12", "30"}, {"Zoe", "52", "05", "07"}});
    QTest::newRow("damaged lines skipped, good ones shown")
        << QByteArray("\"Ok\",10,1,1\r\n\"Bad\",x,1,1\r\n\"Half\r\n\"Big\",99999,0,0\r\n\"Also ok\",9,2,2\n")
        << padded({{"Ok", "10", "01", "01"}, {"Also ok", "9", "02", "02"}});
    QTest::newRow("markup in a name is shown as typed")
        << QByteArray("\"<b>Bold</b>\",5,0,9\r\n") << padded({{"<b>Bold</b>", "5", "00", "09"}});
}

void tst_HighScoresWindow::rowsFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Row>, rows);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("scores.txt")), file);
    HighScoresWindow window(dir.path());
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

QTEST_MAIN(tst_HighScoresWindow)
#include "tst_high_scores_window.moc"
