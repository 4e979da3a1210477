#include "about_box.h"

#include "about_texts.h"
#include "accessible_role.h"
#include "clickable_label.h"
#include "controls.h"
#include "design_picture.h"
#include "double_density.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "window_flags.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSize>

using namespace WindowKit;

namespace {

// Places a label of the design; the box sets no font, so every text uses the dialog font.
QLabel *placeLabel(QLabel *label, const char *name, const QString &text, const QRect &geometry)
{
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A horizontal line from x1 to x2 (twips) whose top pixel row is at y (pixels), thick pixels high.
QFrame *addLine(QWidget *parent, const LayoutScale &scale, const char *name, int x1, int x2, int y, int thick,
                const QColor &colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setGeometry(scale.px(x1), y, scale.px(x2) - scale.px(x1) + 1, thick);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    setAccessibleRole(line, QAccessible::Separator);
    return line;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ZelvaraAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Zelvara"));
    drawFocusFromStart(this);
    namespace Place = Layout::About;
    setFixedWindow(this, QSize(), Qt::Dialog);
    const LayoutScale scale = LayoutScale::fitWindow(this, Place::Client);
    setFixedSize(scale.size(Place::Client));

    // The icon at its standard 32 × 32 pixels inside a sunken two-pixel frame: 36 × 36.
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    icon->setLineWidth(2);
    showPicture(icon, loadDesignPicture(QStringLiteral(":/zelvara/icon_32.pixels")),
                QStringLiteral(":/zelvara/icon_32@2x.png"));
    icon->setGeometry(scale.rect(Place::PicIcon));
    icon->setFocusPolicy(Qt::TabFocus);
    icon->setAccessibleName(QStringLiteral("Zelvara icon"));
    icon->setAccessibleDescription(QStringLiteral("Two aces, the spade in front of the heart"));

    QLabel *title = placeLabel(new QLabel(this), "lblTitle", QStringLiteral("Zelvara"), scale.rect(Place::LblTitle));
    setTextColour(title, Qt::black);

    placeLabel(new QLabel(this), "lblVersion", QStringLiteral("Version: 1.00"), scale.rect(Place::LblVersion));

    const QString description =
        QStringLiteral("Zelvara is a training application for memorizing a deck of playing cards. ")
        + QString::fromUtf8(ZelvaraArtworkCredit);
    QLabel *about = placeLabel(new QLabel(this), "lblDescription", description, scale.rect(Place::LblDescription));
    about->setWordWrap(true);
    setTextColour(about, Qt::black);

    // An etched separator: a one-pixel grey line with a two-pixel white line just below it.
    const int top = scale.px(Place::SeparatorTop);
    addLine(this, scale, "Line1(1)", Place::GreyLineLeft, Place::SeparatorRight, top, 1, QColor(128, 128, 128));
    addLine(this, scale, "Line1(0)", Place::WhiteLineLeft, Place::SeparatorRight, top + 1, 2, QColor(255, 255, 255));

    auto *notice = new ClickableLabel(this);
    // A link: Tab gives it the focus, and Enter or Space then opens the page as a click does.
    // A click leaves the focus where it was, so that Enter after it presses the default "OK".
    // The role comes first: a screen reader may take the label's measure as soon as it changes.
    setAccessibleRole(notice, QAccessible::Link);
    placeLabel(notice, "Lbl_copyright", QString::fromUtf8(ZelvaraMakerNotice), scale.rect(Place::LblCopyright));
    notice->setWordWrap(true);
    notice->setToolTip(QString::fromUtf8(ZelvaraWebAddress));
    notice->setCursor(Qt::PointingHandCursor);
    setTextColour(notice, palette().color(QPalette::Highlight));
    notice->setAccessibleName(notice->text());
    notice->setFocusPolicy(Qt::TabFocus);
    // The page opens through the program's one opener, which says when nothing could open it.
    connect(notice, &ClickableLabel::clicked, this,
            [this] { Q_EMIT linkActivated(QString::fromUtf8(ZelvaraWebAddress)); });

    QPushButton *ok = addButton(this, "cmdOK", QStringLiteral("OK"), scale.rect(Place::CmdOk));
    // Enter presses the default button; Escape rejects the dialog. Both close it.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(ok, icon);
    setTabOrder(icon, notice);
    ok->setFocus();
}
