#ifndef ZELVARA_TEST_WIDGETS_H
#define ZELVARA_TEST_WIDGETS_H

// Helpers for the tests that drive windows: Qt Widgets and the card catalogue.

#include "card_catalogue.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

/// The picture in the RGB32 format, so that pictures of other formats compare by their pixels.
inline QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

/// The largest difference of one colour channel between two pictures; 256 when their sizes differ.
inline int pictureDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return 256;
    const QImage a = rgb(first);
    const QImage b = rgb(second);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                              std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
        }
    }
    return worst;
}

/// The text of the window's label of that name.
inline QString text(QWidget *window, const QString &label)
{
    return child<QLabel>(window, label)->text();
}

/// The picture the window's label of that name shows.
inline QImage shownPicture(QWidget *window, const QString &label)
{
    return rgb(child<QLabel>(window, label)->pixmap().toImage());
}

/// The card's picture file in the application folder of the build.
inline QImage cardPicture(CardValue card)
{
    return rgb(QImage(QStringLiteral(APP_DIR "/") + CardCatalogue::pictureFileName(card)));
}

/// Copies the 52 card pictures from the application folder of the build into the folder;
/// false, with a warning naming the file, if one could not be copied.
inline bool copyCardPictures(const QString &folder)
{
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString name = CardCatalogue::pictureFileName(card);
        if (!QFile::copy(QStringLiteral(APP_DIR "/") + name, folder + QLatin1Char('/') + name)) {
            qWarning("cannot copy %s into %s", qPrintable(name), qPrintable(folder));
            return false;
        }
    }
    return true;
}

/// Clicks the window's push button of that name.
inline void click(QWidget *window, const QString &button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

/// The recall window's option for the card.
inline QRadioButton *optionFor(QWidget *recall, CardValue card)
{
    return child<QRadioButton>(recall, QStringLiteral("Option_") + CardCatalogue::controlSuffix(card));
}

/// Selects a card in the recall window and clicks "Check Card"; a card of -1 selects nothing new.
inline void pick(QWidget *recall, int card)
{
    if (card >= 0)
        QTest::mouseClick(optionFor(recall, CardValue(card)), Qt::LeftButton, {}, QPoint(4, 8));
    click(recall, QStringLiteral("Cmd_check"));
}

/// The top-level widgets of the given kind.
template<typename T>
QList<T *> topLevelWidgetsOf()
{
    QList<T *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<T *>(widget))
            found.append(window);
    }
    return found;
}

/// The windows a test case left, once the event loop has had a second to close and delete
/// them: each as its class and object name. Empty when the case cleaned up after itself.
inline QStringList windowsLeft()
{
    QStringList left;
    for (int waited = 0; waited <= 1000; waited += 50) {
        settle();
        left.clear();
        for (const QWidget *widget : QApplication::topLevelWidgets())
            left << QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
        if (left.isEmpty())
            break;
        QTest::qWait(50);
    }
    return left;
}

/// Deletes every top-level widget a test left. Deleting a window deletes its own dialogs
/// too: only what is still alive is deleted.
inline void deleteTopLevelWidgets()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &widget : windows)
        delete widget.data();
}

/// Ends a test case: fails it when it left a window behind, naming each, and deletes them
/// so that the next case starts on an empty desktop.
inline void verifyNoWindowLeft()
{
    const QStringList left = windowsLeft();
    deleteTopLevelWidgets();
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("windows left: ") + left.join(QStringLiteral(", "))));
}

// Stands in for the desktop's opener: writes the number of its arguments and each on a line
// of its own beside itself, then ends with the given status.
inline QString writeOpener(const QTemporaryDir &dir, const QString &name, int status)
{
#ifdef STAND_IN_OPENER
    // A copy of a program made for it, told its status by a file beside it.
    const QString program = dir.filePath(name + QStringLiteral(".exe"));
    QFile::remove(program);
    QFile statusFile(program + QStringLiteral(".status"));
    if (!QFile::copy(QStringLiteral(STAND_IN_OPENER), program) || !statusFile.open(QIODevice::WriteOnly)
        || statusFile.write(QByteArray::number(status)) <= 0)
        qFatal("cannot write the stand-in opener");
    return program;
#endif
    QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in opener");
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\nexit %1\n").arg(status).toUtf8());
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The arguments the stand-in opener was run with, once it has run.
inline QStringList openerArguments(const QString &opener)
{
    QFile file(opener + QStringLiteral(".args"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

/// The desktops on which nothing opens a document or a page, as a test's data: one with no
/// opener at all, and one whose opener finds no program and says so by its status.
inline void addOpenerFailureRows()
{
    QTest::addColumn<bool>("openerThere");
    QTest::newRow("no opener") << false;
    QTest::newRow("opener reports failure") << true;
}

/// The opener of such a desktop: a stand-in written into @p dir that fails, or a program
/// that does not exist.
inline QString failingOpener(const QTemporaryDir &dir, bool openerThere)
{
    return openerThere ? writeOpener(dir, QStringLiteral("fails"), 3) : QStringLiteral("zelvara-no-such-opener");
}

inline void triggerMenu(QWidget *window, const char *name)
{
    child<QAction>(window, name)->trigger();
}

#endif
