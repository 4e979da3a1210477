// render_assets: turns the SVG card deck into the bitmaps Zelvara ships with.
//
//   render_assets <deck.svgz> <assets-dir>
//
// Writes, below <assets-dir>:
//   cards/<rank>_of_<suit>[2].jpg   52 faces, 250 x 363, JPEG
//   design/card_back.png            the back, 250 x 363, 8-bit greyscale
//   design/thumbs/<R>_<S>.png       52 thumbnails, 62 x 90
//   design/icon.png, icon_32.png    program icon, 256 x 256 and 32 x 32
//   design/icon_<N>.png             the icon at the other sizes desktops use
//   design/icon.svg                 the icon as a drawing, for any size
//   design/splash.bmp               start-up picture, 800 x 533, 24-bit
//
// and, for screens of double density, the same pictures at twice the size beside
// them: cards/<name>@2x.jpg, design/card_back@2x.png, design/thumbs/<R>_<S>@2x.png,
// design/icon_32@2x.png (64 x 64) and design/splash@2x.png (1600 x 1066).
//
// The output depends only on the deck file and the fonts named below; there
// is no randomness and no time stamp, so a rerun reproduces the same bytes.

#include "card_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

constexpr QSize kFaceSize(250, 363);
constexpr QSize kThumbSize(62, 90);
constexpr int kThumbOversample = 4; // thumbnails are box-filtered from 4x
constexpr int kJpegQuality = 90;
constexpr QSize kIconSize(256, 256);
constexpr int kSmallIcon = 32;
constexpr int kMenuIconSizes[] = {16, 22, 24, 48, 64, 128}; // the desktop's icon theme sizes
constexpr QSize kSplashSize(800, 533);
constexpr int kSplashVisibleRows = 527; // the bottom rows are hidden on screen
constexpr int kDouble = 2;              // the density of the @2x pictures

const char *const kSerifRegular = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf";
const char *const kSerifItalic = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Italic.otf";
const char *const kSymbolFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The deck's name of each suit, in the catalogue's suit order, and of each rank, by rank
// index: a card's element id is "<suit>_<rank>", e.g. "heart_1" for the ace of hearts.
const char *const kSvgSuits[] = {"heart", "club", "diamond", "spade"};
const char *const kSvgRanks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "render_assets: %s\n", qPrintable(message));
    std::exit(1);
}

QString elementId(CardValue card)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(kSvgSuits[static_cast<int>(CardCatalogue::suitOf(card))]),
                                       QLatin1String(kSvgRanks[CardCatalogue::rankIndexOf(card)]));
}

// The file names are the program's own: its catalogue names the face it reads for a card,
// and the thumbnail is named after the card's recall controls.
QString thumbFileName(CardValue card)
{
    return CardCatalogue::controlSuffix(card) + QStringLiteral(".png");
}

// "ace_of_hearts.jpg" -> "ace_of_hearts@2x.jpg": the name the program looks for on
// screens of double density.
QString doubleName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

class Deck
{
public:
    explicit Deck(const QString &path)
        : m_renderer(path)
    {
        if (!m_renderer.isValid())
            fail(QStringLiteral("cannot read the deck %1").arg(path));
    }

    // The card's box in document coordinates: boundsOnElement() gives the
    // element's bounds (stroke included) under its own transform, and
    // transformForElement() carries them through the groups it sits in.
    // render() below draws the element without those groups' transforms, so
    // anything beyond a shift there would make the two disagree: refuse it.
    QRectF box(const QString &id) const
    {
        if (!m_renderer.elementExists(id))
            fail(QStringLiteral("the deck has no element \"%1\"").arg(id));
        const QTransform outer = m_renderer.transformForElement(id);
        if (outer.type() > QTransform::TxTranslate)
            fail(QStringLiteral("%1 sits in a scaled or turned group").arg(id));
        return outer.mapRect(m_renderer.boundsOnElement(id));
    }

    // Draws one card so that its box fills `target` exactly (stretched if the
    // proportions differ), under the painter's current transform.
    void draw(QPainter &painter, const QString &id, const QRectF &target) const
    {
        m_renderer.render(&painter, id, target);
    }

    QImage render(const QString &id, QSize size) const
    {
        QImage image = blankImage(size);
        QPainter painter(&image);
        prepare(painter);
        draw(painter, id, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    }

private:
    mutable QSvgRenderer m_renderer;
};

QImage onWhite(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

void save(const QImage &image, const QString &path, const QByteArray &format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (format == "jpg")
        writer.setOptimizedWrite(true);
    if (!writer.write(image))
        fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
}

// Three box-blur passes in each direction approximate a Gaussian. Works on the
// alpha channel only; the result is a black shadow of the same size.
QImage shadowOf(const QImage &layer, int radius)
{
    const int w = layer.width();
    const int h = layer.height();
    std::vector<int> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<int> tmp(a.size());
    const int span = 2 * radius + 1;
    auto pass = [&](int count, int stride, int lines, int lineStride) {
        for (int l = 0; l < lines; ++l) {
            const size_t base = static_cast<size_t>(l) * lineStride;
            int sum = 0;
            for (int i = 0; i < radius && i < count; ++i)
                sum += a[base + static_cast<size_t>(i) * stride];
            for (int i = 0; i < count; ++i) {
                const int in = i + radius;
                const int out = i - radius - 1;
                if (in < count)
                    sum += a[base + static_cast<size_t>(in) * stride];
                if (out >= 0)
                    sum -= a[base + static_cast<size_t>(out) * stride];
                tmp[base + static_cast<size_t>(i) * stride] = sum / span;
            }
        }
        a.swap(tmp);
    };
    for (int round = 0; round < 3; ++round) {
        pass(w, 1, h, w);
        pass(h, w, w, 1);
    }
    QImage shadow(layer.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, a[static_cast<size_t>(y) * w + x]);
    }
    return shadow;
}

// A card laid on a picture: the card's box is `rect`, given relative to
// `pivot`, turned by `degrees` (clockwise) about that pivot.
struct Placement
{
    QString id;
    QPointF pivot;
    qreal degrees;
    QRectF rect; // relative to the pivot before turning
};

struct CardStyle
{
    qreal shadowOpacity;
    QPointF shadowOffset;
    int shadowRadius;
    qreal outline; // extra edge drawn over the deck's own hairline; 0 for none
};

// The deck's cards have corners of radius 8.68 on a box 202.48 wide.
constexpr qreal kCornerRatio = 8.676 / 202.48;

// `scale` is the picture's density: the painter is scaled by it, while the shadow is
// blurred in device pixels.
void paintCards(QPainter &painter, const Deck &deck, const std::vector<Placement> &cards, const CardStyle &style,
                int scale = 1)
{
    const QSize size(painter.device()->width(), painter.device()->height());
    QImage silhouettes = blankImage(size);
    {
        QPainter p(&silhouettes);
        prepare(p);
        p.scale(scale, scale);
        for (const Placement &card : cards) {
            p.save();
            p.translate(card.pivot);
            p.rotate(card.degrees);
            deck.draw(p, card.id, card.rect);
            p.restore();
        }
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(style.shadowOpacity);
    painter.drawImage(style.shadowOffset * scale, shadowOf(silhouettes, style.shadowRadius * scale));
    painter.restore();
    for (const Placement &card : cards) {
        painter.save();
        painter.translate(card.pivot);
        painter.rotate(card.degrees);
        deck.draw(painter, card.id, card.rect);
        if (style.outline > 0) {
            const qreal inset = style.outline / 2;
            const qreal radius = card.rect.width() * kCornerRatio;
            painter.setPen(QPen(QColor(0x4a, 0x4a, 0x4a), style.outline));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card.rect.adjusted(inset, inset, -inset, -inset), radius, radius);
        }
        painter.restore();
    }
}

// Scales and moves a group of placed cards, about the origin, so that the box
// around all of them, turned as they are, is centred in `area` and just fits.
QRectF boundsOf(const std::vector<Placement> &cards)
{
    QRectF bounds;
    for (const Placement &card : cards) {
        QTransform t;
        t.translate(card.pivot.x(), card.pivot.y());
        t.rotate(card.degrees);
        bounds = bounds.united(t.mapRect(card.rect));
    }
    return bounds;
}

std::vector<Placement> fitInto(std::vector<Placement> cards, const QRectF &area)
{
    const QRectF bounds = boundsOf(cards);
    const qreal scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    const QPointF shift = area.center() - bounds.center() * scale;
    for (Placement &card : cards) {
        card.pivot = card.pivot * scale + shift;
        card.rect = QRectF(card.rect.topLeft() * scale, card.rect.size() * scale);
    }
    return cards;
}

QSizeF cardSizeForHeight(qreal height)
{
    return {height * kFaceSize.width() / kFaceSize.height(), height};
}

// ---------------------------------------------------------------------------

void checkDeck(const Deck &deck)
{
    // Every card, back included, must have the same box, or one of them would
    // come out scaled differently from the rest.
    const QSizeF reference = deck.box(QStringLiteral("spade_1")).size();
    auto check = [&](const QString &id) {
        const QSizeF size = deck.box(id).size();
        if (std::abs(size.width() - reference.width()) > 0.01 || std::abs(size.height() - reference.height()) > 0.01)
            fail(QStringLiteral("%1 is %2 x %3, the others %4 x %5")
                     .arg(id)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(reference.width())
                     .arg(reference.height()));
    };
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card)
        check(elementId(card));
    check(QStringLiteral("back"));
    const qreal deckRatio = reference.height() / reference.width();
    const qreal ourRatio = qreal(kFaceSize.height()) / kFaceSize.width();
    std::printf("deck card box %.2f x %.2f (height/width %.3f); faces %d x %d (%.3f): "
                "widened by %.1f%%\n",
                reference.width(), reference.height(), deckRatio, kFaceSize.width(), kFaceSize.height(), ourRatio,
                (deckRatio / ourRatio - 1) * 100);
}

void writeFaces(const Deck &deck, const QDir &dir)
{
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString name = CardCatalogue::pictureFileName(card);
        save(onWhite(deck.render(elementId(card), kFaceSize)), dir.filePath(name), "jpg", kJpegQuality);
        save(onWhite(deck.render(elementId(card), kFaceSize * kDouble)), dir.filePath(doubleName(name)), "jpg",
             kJpegQuality);
    }
}

void writeBack(const Deck &deck, const QDir &dir)
{
    for (const int scale : {1, kDouble}) {
        const QImage grey =
            onWhite(deck.render(QStringLiteral("back"), kFaceSize * scale)).convertToFormat(QImage::Format_Grayscale8);
        const QString name = QStringLiteral("card_back.png");
        save(grey, dir.filePath(scale == 1 ? name : doubleName(name)), "png");
    }
}

void writeThumbs(const Deck &deck, const QDir &dir)
{
    const QSize big = kThumbSize * kThumbOversample;
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QImage drawn = deck.render(elementId(card), big);
        const QString name = thumbFileName(card);
        save(drawn.scaled(kThumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), dir.filePath(name), "png");
        save(drawn.scaled(kThumbSize * kDouble, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
             dir.filePath(doubleName(name)), "png");
    }
}

// Two aces, the spade in front of the heart, leaning apart. The 32-pixel icon
// is the same picture averaged down, so the edges and the shadow are drawn
// heavier than the deck's hairline: they must survive the 8:1 reduction.
void writeIcon(const Deck &deck, const QDir &dir)
{
    const QSizeF card = cardSizeForHeight(100);
    const QRectF rect(-card.width() / 2, -card.height(), card.width(), card.height());
    const std::vector<Placement> cards = fitInto(
        {
            {QStringLiteral("heart_1"), QPointF(-10, 0), -18, rect},
            {QStringLiteral("spade_1"), QPointF(10, 0), 12, rect},
        },
        QRectF(8, 6, 236, 236));
    QImage icon = blankImage(kIconSize);
    {
        QPainter painter(&icon);
        prepare(painter);
        paintCards(painter, deck, cards, {0.5, QPointF(3, 5), 6, 2.5});
    }
    save(icon, dir.filePath(QStringLiteral("icon.png")), "png");
    // 256 -> 32 is an exact 8:1 reduction, which the smooth scaler averages.
    save(icon.scaled(kSmallIcon, kSmallIcon, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
         dir.filePath(QStringLiteral("icon_32.png")), "png");
    // 256 -> 64 for the small icon on screens of double density, again an exact reduction.
    save(icon.scaled(kSmallIcon * kDouble, kSmallIcon * kDouble, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
         dir.filePath(doubleName(QStringLiteral("icon_32.png"))), "png");
    for (const int size : kMenuIconSizes)
        save(icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
             dir.filePath(QStringLiteral("icon_%1.png").arg(size)), "png");

    // The same picture as a drawing: the cards stay shapes, only the soft shadow is a
    // picture inside it.
    QSvgGenerator svg;
    svg.setFileName(dir.filePath(QStringLiteral("icon.svg")));
    svg.setSize(kIconSize);
    svg.setViewBox(QRect(QPoint(0, 0), kIconSize));
    svg.setTitle(QStringLiteral("Zelvara"));
    {
        QPainter painter(&svg);
        prepare(painter);
        paintCards(painter, deck, cards, {0.5, QPointF(3, 5), 6, 2.5});
    }
}

QString loadFont(const char *path)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    if (id < 0)
        fail(QStringLiteral("cannot load the font %1").arg(QLatin1String(path)));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

QFont fontOf(const QString &family, qreal pixels, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(qRound(pixels));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Felt: a radial green gradient, darker towards the edges, with a fine
// fixed-seed grain so that it does not look like a flat plastic fill.
void paintFelt(QImage &image, int scale)
{
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        QRadialGradient felt(QPointF(360, 230), 560);
        felt.setColorAt(0.0, QColor(0x23, 0x7a, 0x4b));
        felt.setColorAt(0.55, QColor(0x17, 0x5c, 0x38));
        felt.setColorAt(1.0, QColor(0x09, 0x2e, 0x1b));
        painter.fillRect(QRect(QPoint(0, 0), image.size() / scale), felt);
    }
    quint32 state = 0x2545F491u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state % 7) - 3;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                           std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
}

// The splash at a density of `scale` device pixels to each of its 800 x 533 pixels.
QImage paintSplash(const Deck &deck, int scale)
{
    const QString serif = loadFont(kSerifRegular);
    const QString serifItalic = loadFont(kSerifItalic);
    const QString symbols = loadFont(kSymbolFont);

    QImage splash(kSplashSize * scale, QImage::Format_ARGB32_Premultiplied);
    paintFelt(splash, scale);

    // A royal flush fanned on the right.
    const QSizeF card = cardSizeForHeight(212);
    const qreal reach = 292; // pivot to the top edge of each card
    const QRectF rect(-card.width() / 2, -reach, card.width(), card.height());
    const QPointF pivot(590, 448);
    const char *const flush[] = {"heart_10", "heart_jack", "heart_queen", "heart_king", "heart_1"};
    std::vector<Placement> cards;
    cards.reserve(std::size(flush));
    for (int i = 0; i < 5; ++i)
        cards.push_back({QLatin1String(flush[i]), pivot, -22.0 + 11.0 * i, rect});
    const QRectF fan = boundsOf(cards);
    if (!QRectF(QPointF(0, 0), QSizeF(kSplashSize.width(), kSplashVisibleRows)).contains(fan))
        fail(QStringLiteral("the fan of cards leaves the visible part of the splash"));

    QPainter painter(&splash);
    prepare(painter);
    painter.scale(scale, scale);
    paintCards(painter, deck, cards, {0.55, QPointF(4, 7), 7, 0}, scale);

    // Title block, centred on the left part of the picture.
    const qreal centre = 228;
    const QColor cream(0xf4, 0xec, 0xd6);
    const QColor gold(0xd9, 0xc0, 0x7e);

    QPainterPath title;
    {
        QFont font = fontOf(serif, 112);
        font.setLetterSpacing(QFont::PercentageSpacing, 103);
        title.addText(0, 0, font, QStringLiteral("Zelvara"));
        const QRectF b = title.boundingRect();
        title.translate(centre - b.center().x(), 228);
    }
    {
        QImage layer = blankImage(kSplashSize * scale);
        QPainter p(&layer);
        prepare(p);
        p.scale(scale, scale);
        p.fillPath(title, Qt::black);
        p.end();
        painter.save();
        painter.resetTransform();
        painter.setOpacity(0.6);
        painter.drawImage(QPointF(2, 4) * scale, shadowOf(layer, 4 * scale));
        painter.restore();
    }
    {
        const QRectF b = title.boundingRect();
        QLinearGradient shine(b.topLeft(), b.bottomLeft());
        shine.setColorAt(0.0, QColor(0xfb, 0xf5, 0xe4));
        shine.setColorAt(1.0, QColor(0xe6, 0xd2, 0x9c));
        painter.fillPath(title, shine);
    }

    // A hairline rule with a small diamond, fading out at both ends.
    const qreal ruleY = 262;
    {
        QLinearGradient fade(centre - 140, 0, centre + 140, 0);
        QColor clear = gold;
        clear.setAlpha(0);
        fade.setColorAt(0.0, clear);
        fade.setColorAt(0.3, gold);
        fade.setColorAt(0.7, gold);
        fade.setColorAt(1.0, clear);
        painter.setPen(QPen(QBrush(fade), 1.2));
        painter.drawLine(QPointF(centre - 140, ruleY), QPointF(centre - 12, ruleY));
        painter.drawLine(QPointF(centre + 12, ruleY), QPointF(centre + 140, ruleY));
        QPainterPath diamond;
        diamond.moveTo(centre, ruleY - 5);
        diamond.lineTo(centre + 5, ruleY);
        diamond.lineTo(centre, ruleY + 5);
        diamond.lineTo(centre - 5, ruleY);
        diamond.closeSubpath();
        painter.fillPath(diamond, gold);
    }

    auto centredText = [&](const QFont &font, const QString &text, qreal baseline, const QColor &colour) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        path.translate(centre - path.boundingRect().center().x(), baseline);
        painter.fillPath(path, colour);
    };
    centredText(fontOf(serifItalic, 33), QStringLiteral("Memorise a deck of cards"), 308, cream);

    // The four suits, small, as a closing ornament.
    {
        const QFont font = fontOf(symbols, 19);
        const QString suits[] = {QStringLiteral("\u2660"), QStringLiteral("\u2665"), QStringLiteral("\u2666"),
                                 QStringLiteral("\u2663")};
        const QColor red(0xe2, 0x6a, 0x5c);
        const qreal step = 30;
        for (int i = 0; i < 4; ++i) {
            QPainterPath path;
            path.addText(0, 0, font, suits[i]);
            const qreal x = centre + (i - 1.5) * step;
            path.translate(x - path.boundingRect().center().x(), 352);
            painter.fillPath(path, (i == 1 || i == 2) ? red : gold);
        }
    }
    painter.end();
    return splash.convertToFormat(QImage::Format_RGB888);
}

void writeSplash(const Deck &deck, const QDir &dir)
{
    save(paintSplash(deck, 1), dir.filePath(QStringLiteral("splash.bmp")), "bmp");
    // PNG rather than BMP at double density: the program carries it, and BMP is four times larger.
    save(paintSplash(deck, kDouble), dir.filePath(QStringLiteral("splash@2x.png")), "png");
}

QDir makeDir(const QString &path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create %1").arg(path));
    return QDir(path);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: render_assets <deck.svgz> <assets-dir>\n");
        return 2;
    }
    const Deck deck(args.at(1));
    const QDir assets(args.at(2));

    checkDeck(deck);
    writeFaces(deck, makeDir(assets.filePath(QStringLiteral("cards"))));
    const QDir design = makeDir(assets.filePath(QStringLiteral("design")));
    writeBack(deck, design);
    writeThumbs(deck, makeDir(design.filePath(QStringLiteral("thumbs"))));
    writeIcon(deck, design);
    writeSplash(deck, design);
    std::printf("wrote %s/cards, %s/design\n", qPrintable(args.at(2)), qPrintable(args.at(2)));
    return 0;
}
