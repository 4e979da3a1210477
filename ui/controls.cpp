#include "controls.h"

#include "enter_key.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace WindowStyle {

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixels);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Texts such as typed names are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(pixels);
    pressOnEnter(button);
    return button;
}

} // namespace WindowStyle
