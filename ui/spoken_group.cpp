#include "spoken_group.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QRect>

namespace {

// A group reads as one static text with no children: a screen reader walking the window
// meets the whole value once instead of its pieces.
class SpokenGroupAccessible : public QAccessibleWidget
{
public:
    explicit SpokenGroupAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
};

QAccessibleInterface *spokenGroupFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SpokenGroup") && object && object->isWidgetType())
        return new SpokenGroupAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

SpokenGroup::SpokenGroup(QWidget *parent, const char *name, const QList<QWidget *> &labels)
    : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(spokenGroupFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(QLatin1String(name));
    QRect area;
    for (const QWidget *label : labels)
        area = area.united(label->geometry());
    setGeometry(area);
    for (QWidget *label : labels) {
        const QRect onParent = label->geometry();
        label->setParent(this);
        label->setGeometry(onParent.translated(-area.topLeft()));
        label->show();
    }
}
