#include "window_style.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace WindowStyle {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QFont labelFont(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Where that face is missing, fall back to the desktop's sans-serif rather than a serif.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &twips, qreal pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(twips);
    label->setFont(labelFont(pointSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Texts such as typed names are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &twips)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(twips);
    return button;
}

void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (clientSize.isValid())
        window->setFixedSize(clientSize);
    if (withIcon)
        window->setWindowIcon(QIcon(QStringLiteral(":/zelvara/icon.png")));
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The size is final only once the layout has run.
    window->ensurePolished();
    window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowStyle
