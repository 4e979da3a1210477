#include "controls.h"

#include "enter_key.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>

namespace WindowKit {

namespace {

// A text that does not fit its width is shown cut with an ellipsis; the whole text becomes
// the control's tool tip and its name for screen readers.
QString fitted(QWidget *control, const QString &text, int width)
{
    const QFontMetrics metrics(control->font());
    if (text.isEmpty() || inkWidth(metrics, text) <= width)
        return text;
    control->setToolTip(text);
    control->setAccessibleName(text);
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace

int inkWidth(const QFontMetrics &metrics, const QString &text)
{
    // Where the drawn text ends, from the control's left edge: a glyph's advance may reach
    // past its ink.
    return metrics.boundingRect(text).right() + 1;
}

int buttonTextWidth(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

QRect withWholeIndicator(const QRadioButton *option, const QRect &pixels)
{
    // At a small scale the design's box is narrower than the style's indicator: it grows
    // about its centre to hold the indicator whole; the space between the options keeps it
    // clear of its neighbours.
    const int width = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option);
    const int height = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, option);
    QRect whole = pixels;
    if (whole.width() < width)
        whole.adjust(-(width - whole.width()) / 2, 0, (width - whole.width() + 1) / 2, 0);
    if (whole.height() < height)
        whole.adjust(0, -(height - whole.height()) / 2, 0, (height - whole.height() + 1) / 2);
    return whole;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixels);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Texts such as typed names are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(fitted(label, text, label->contentsRect().width()));
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(pixels);
    button->setText(fitted(button, text, buttonTextWidth(button)));
    pressOnEnter(button);
    return button;
}

void showRunText(QLabel *label, const RunText &text)
{
    label->setText(text.shown);
    label->setAccessibleName(text.spoken);
}

void showClockText(QLabel *minutes, QLabel *seconds, QWidget *clock, const ClockText &time)
{
    minutes->setText(time.minutes);
    seconds->setText(time.seconds);
    clock->setAccessibleName(time.spoken);
}

} // namespace WindowKit
