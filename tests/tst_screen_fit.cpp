// The windows on one screen configuration, given to the offscreen platform at start-up:
// CTest runs this program once per screen (size and scale factor). Every window must
// show whole and centred; where its design fits, at the design's pixels; pictures must
// cover exactly the device pixels of their place, from the double-density file where
// the screen has the pixels for it. With the desktop's general font given in points
// (ZELVARA_TEST_FONT_POINTS), the windows are laid out for that font.

#include "about_box.h"
#include "card_catalogue.h"
#include "controls.h"
#include "deck_module.h"
#include "double_density.h"
#include "high_scores_on_disk.h"
#include "high_scores_window.h"
#include "layout_scale.h"
#include "memorise_window.h"
#include "recall_window.h"
#include "splash_window.h"
#include "test_widgets.h"
#include "window_placement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<QWidget *(DeckModule &)>;

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

/// The table beside the program, as the controller reads it for the high scores window.
HighScoresOnDisk highScores()
{
    return readHighScores(ScoresFile{QStringLiteral(APP_DIR "/scores.txt"), QString()});
}

/// Shows a window as the program does: centred, then brought forward.
void showAsTheProgramDoes(QWidget *window)
{
    WindowKit::centreOnScreen(window);
    WindowKit::bringForward(window);
}

/// The picture a place of `size` design pixels shows for a source picture: the same picture
/// at the window's scale and the screen's density, from the double-density file if needed.
QImage expectedPicture(const QString &single, const QString &doubled, const QSize &size, qreal density)
{
    const QSize device(qRound(size.width() * density), qRound(size.height() * density));
    QImage source = density > 1 && QFile::exists(doubled) ? QImage(doubled) : QPixmap(single).toImage();
    if (source.size() != device)
        source = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return rgb(source);
}

} // namespace

class tst_ScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void initTestCase();
    void windowShowsWholeAndCentred_data();
    void windowShowsWholeAndCentred();
    void everyTextFitsAndEveryOptionIsWhole_data();
    void everyTextFitsAndEveryOptionIsWhole();
    void dealtCardCoversItsDevicePixels_data();
    void dealtCardCoversItsDevicePixels();
    void thumbnailsAndBackFollowTheScale();
};

void tst_ScreenFit::initTestCase()
{
    // The desktop's font reaches the program as the application's font, as a platform theme
    // gives it, before any window is built.
    const QByteArray points = qgetenv("ZELVARA_TEST_FONT_POINTS");
    if (!points.isEmpty()) {
        QFont font = QApplication::font();
        font.setPointSizeF(points.toDouble());
        QApplication::setFont(font);
    }
    qInfo("desktop font %s %g pt", qPrintable(QApplication::font().family()), QApplication::font().pointSizeF());
    qInfo("screen %dx%d available, device pixel ratio %g", availableArea().width(), availableArea().height(),
          QGuiApplication::primaryScreen()->devicePixelRatio());
    // A framed window shown once, as the splash and memorisation window are before the
    // others in the program: later windows are fitted with their frame known.
    DeckModule deck(QStringLiteral(APP_DIR));
    MemoriseWindow first(deck);
    showAsTheProgramDoes(&first);
    QVERIFY(QTest::qWaitForWindowExposed(&first));
}

void tst_ScreenFit::cleanup()
{
    verifyNoWindowLeft();
}

void tst_ScreenFit::windowShowsWholeAndCentred_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QSize>("designClient");
    QTest::addColumn<QString>("sample"); // a label whose font follows the scale
    QTest::addColumn<qreal>("samplePoints");

    QTest::newRow("splash") << Factory([](DeckModule &) { return new SplashWindow; }) << QSize(800, 527) << QString()
                            << 0.0;
    QTest::newRow("memorisation") << Factory([](DeckModule &deck) { return new MemoriseWindow(deck); })
                                  << QSize(485, 603) << QStringLiteral("Lbl_minutes") << 18.0;
    QTest::newRow("recall") << Factory([](DeckModule &deck) {
        dealWholeDeck(deck);
        return new RecallWindow(deck);
    }) << QSize(1429, 635) << QStringLiteral("Lbl_cardsmemorized")
                            << 13.8;
    QTest::newRow("high scores") << Factory([](DeckModule &) { return new HighScoresWindow(highScores()); })
                                 << QSize(659, 583) << QStringLiteral("lbl_highscores") << 18.0;
    QTest::newRow("about") << Factory([](DeckModule &) { return new AboutBox; }) << QSize(478, 297) << QString() << 0.0;
}

void tst_ScreenFit::windowShowsWholeAndCentred()
{
    QFETCH(Factory, factory);
    QFETCH(QSize, designClient);
    QFETCH(QString, sample);
    QFETCH(qreal, samplePoints);

    DeckModule deck(QStringLiteral(APP_DIR));
    const std::unique_ptr<QWidget> window(factory(deck));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    showAsTheProgramDoes(window.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(window->frameGeometry() != window->geometry()
                || window->windowFlags().testFlag(Qt::FramelessWindowHint));

    const QRect area = availableArea();
    const QRect frame = window->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 leaves the screen")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    QVERIFY(qAbs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1);
    QVERIFY(qAbs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1);

    // What the window adds around its client area: frame and menu bar.
    auto *main = qobject_cast<QMainWindow *>(window.get());
    const QSize client = main ? main->centralWidget()->size() : window->size();
    const QSize around = frame.size() - client;
    const qreal scale = WindowKit::LayoutScale::of(window.get()).factor();
    // The design's density at the design's font, larger for a larger font.
    const qreal wanted = WindowKit::LayoutScale::fontFactor(window.get());
    if (designClient.width() * wanted + around.width() <= area.width()
        && designClient.height() * wanted + around.height() <= area.height()) {
        QCOMPARE(scale, wanted);
        if (wanted == 1.0)
            QCOMPARE(client, designClient);
        QVERIFY(qAbs(client.width() - designClient.width() * scale) <= 1);
        QVERIFY(qAbs(client.height() - designClient.height() * scale) <= 1);
        return;
    }
    // Scaled just enough: one side meets the screen's edges (within the rounding).
    QVERIFY(scale < wanted);
    QVERIFY2(frame.width() >= area.width() - 3 || frame.height() >= area.height() - 3,
             qPrintable(QStringLiteral("scale %1 leaves room to spare").arg(scale)));
    QVERIFY(qAbs(client.width() - designClient.width() * scale) <= 1);
    QVERIFY(qAbs(client.height() - designClient.height() * scale) <= 1);
    if (!sample.isEmpty())
        QCOMPARE(child<QLabel>(window.get(), sample)->font().pointSizeF(), samplePoints * scale);
}

void tst_ScreenFit::everyTextFitsAndEveryOptionIsWhole_data()
{
    windowShowsWholeAndCentred_data();
}

void tst_ScreenFit::everyTextFitsAndEveryOptionIsWhole()
{
    // Every one-line text shows in its control, cut only as below with the whole text as
    // tool tip and name; every option button holds its whole indicator.
    QFETCH(Factory, factory);
    DeckModule deck(QStringLiteral(APP_DIR));
    const std::unique_ptr<QWidget> window(factory(deck));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    showAsTheProgramDoes(window.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // At the design's font every text shows whole at every scale; a larger font may be cut
    // only where the screen could not hold the window at the size it asks.
    const qreal wanted = WindowKit::LayoutScale::fontFactor(window.get());
    const bool fullSize = wanted == 1.0 || WindowKit::LayoutScale::of(window.get()).factor() >= wanted;

    const auto fits = [&](QWidget *control, const QString &text, int width) {
        const QString whole = control->toolTip().isEmpty() ? text : control->toolTip();
        const bool cut = text != whole;
        if (cut) {
            QVERIFY2(!fullSize, qPrintable(QStringLiteral("%1 cut at full size").arg(control->objectName())));
            QVERIFY(text.endsWith(QChar(0x2026)));
            QCOMPARE(control->accessibleName(), whole);
        }
        const int advance = WindowKit::inkWidth(control->fontMetrics(), text);
        QVERIFY2(advance <= width, qPrintable(QStringLiteral("%1: \"%2\" is %3 px wide in %4 px")
                                                  .arg(control->objectName(), text)
                                                  .arg(advance)
                                                  .arg(width)));
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        if (label->wordWrap()) {
            // A wrapped text (the About box's description) fits in its height.
            const int needed = label->heightForWidth(label->width());
            QVERIFY2(needed <= label->height(), qPrintable(QStringLiteral("%1 needs %2 px of height, has %3 px")
                                                               .arg(label->objectName())
                                                               .arg(needed)
                                                               .arg(label->height())));
            continue;
        }
        if (label->text().contains(QLatin1Char('\n')))
            continue;
        fits(label, label->text(), label->contentsRect().width());
        if (QTest::currentTestFailed())
            return;
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window.get()))
            continue;
        fits(button, button->text(), WindowKit::buttonTextWidth(button));
        if (QTest::currentTestFailed())
            return;
    }
    for (QRadioButton *option : window->findChildren<QRadioButton *>()) {
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        QVERIFY2(option->rect().contains(indicator), qPrintable(QStringLiteral("%1: indicator %2 px wide in %3 px")
                                                                    .arg(option->objectName())
                                                                    .arg(indicator.width())
                                                                    .arg(option->width())));
    }
}

void tst_ScreenFit::dealtCardCoversItsDevicePixels_data()
{
    QTest::addColumn<bool>("withDoubles");
    QTest::newRow("program's pictures") << true;
    QTest::newRow("own pictures, no @2x files") << false;
}

void tst_ScreenFit::dealtCardCoversItsDevicePixels()
{
    QFETCH(bool, withDoubles);
    QTemporaryDir appDir;
    QVERIFY(appDir.isValid());
    const QStringList pictures =
        QDir(QStringLiteral(APP_DIR)).entryList({withDoubles ? QStringLiteral("*.jpg") : QStringLiteral("*[^x].jpg")});
    QCOMPARE(pictures.size(), withDoubles ? 104 : 52);
    for (const QString &name : pictures)
        QVERIFY(QFile::copy(QStringLiteral(APP_DIR "/") + name, appDir.filePath(name)));

    DeckModule deck(appDir.path());
    deck.startRun();
    MemoriseWindow window(deck);
    showAsTheProgramDoes(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(child<QPushButton>(&window, "Cmd_nextcard"), Qt::LeftButton);

    const QString single = deck.imagePathOf(deck.cardAt(0));
    const QString doubled = WindowKit::doubleDensityPath(single);
    QCOMPARE(QFile::exists(doubled), withDoubles);
    const qreal ratio = window.devicePixelRatioF();
    const qreal density = WindowKit::LayoutScale::of(&window).factor() * ratio;
    const QPixmap shown = child<QLabel>(&window, "Card_Image")->pixmap();
    QCOMPARE(shown.devicePixelRatio(), ratio);
    QCOMPARE(shown.size(), QSize(qRound(250 * density), qRound(363 * density)));
    const QImage expected = expectedPicture(single, doubled, QSize(250, 363), density);
    // The same picture but for rounding: no colour channel differs by more than 2.
    QCOMPARE_LE(pictureDifference(shown.toImage(), expected), 2);
    if (density == 1.0)
        QVERIFY(rgb(shown.toImage()) == rgb(QImage(single)));
    if (density == 2.0 && withDoubles)
        QVERIFY(rgb(shown.toImage()) == rgb(QImage(doubled))); // pixel for pixel, not an enlargement
}

void tst_ScreenFit::thumbnailsAndBackFollowTheScale()
{
    DeckModule deck(QStringLiteral(APP_DIR));
    dealWholeDeck(deck);
    RecallWindow window(deck);
    showAsTheProgramDoes(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.devicePixelRatioF();
    const qreal scale = WindowKit::LayoutScale::of(&window).factor();

    const QPixmap back = child<QLabel>(&window, "Image_card")->pixmap();
    QCOMPARE(back.devicePixelRatio(), ratio);
    QCOMPARE_LE(pictureDifference(back.toImage(), expectedPicture(QStringLiteral(ASSETS_DIR "/design/card_back.png"),
                                                                  QStringLiteral(ASSETS_DIR "/design/card_back@2x.png"),
                                                                  QSize(250, 363), scale * ratio)),
                2);

    QLabel *thumbnail = child<QLabel>(&window, "Image_K_D");
    QCOMPARE_LE(pictureDifference(thumbnail->pixmap().toImage(),
                                  expectedPicture(QStringLiteral(ASSETS_DIR "/design/thumbs/K_D.png"),
                                                  QStringLiteral(ASSETS_DIR "/design/thumbs/K_D@2x.png"), QSize(62, 90),
                                                  scale * ratio)),
                2);
    // The last column is inside the window, its picture inside its place.
    QVERIFY(window.rect().contains(thumbnail->geometry()));
    QVERIFY(thumbnail->pixmap().deviceIndependentSize().width() <= thumbnail->width() + 1);
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_screen_fit.moc"
