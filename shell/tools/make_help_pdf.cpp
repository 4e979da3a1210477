// Sets the help document, written as simple HTML, as an A4 PDF:
//     make_help_pdf <help.html> <ZelvaraHelp.pdf>
// Runs at build time on the offscreen platform; needs nothing but Qt GUI.
//
// The same input gives the same bytes: the fonts are written in a fixed order, and the
// document's creation date is SOURCE_DATE_EPOCH when that is set (the time of the build
// otherwise), so that a package built twice from one source is the same.

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTimeZone>

#include <cstdio>

namespace {

constexpr int Resolution = 300; // dots per inch of the PDF's device
constexpr qreal MarginMm = 20.0;

// Lengths in px are CSS pixels (1/96 inch); the layout scales them to the device.
const char *const StyleSheet = R"(
    body { color: #1f2328; }
    h1 { font-size: 26pt; font-weight: 700; color: #0b4f3c; margin-top: 0px; margin-bottom: 2px; }
    p.subtitle { font-size: 12pt; color: #5a6570; margin-top: 0px; margin-bottom: 18px; }
    h2 { font-size: 15pt; font-weight: 700; color: #0b4f3c; margin-top: 22px; margin-bottom: 6px; }
    h3 { font-size: 11.5pt; font-weight: 700; color: #23303b; margin-top: 14px; margin-bottom: 4px; }
    p { margin-top: 0px; margin-bottom: 8px; line-height: 125%; }
    li { margin-bottom: 4px; line-height: 125%; }
    ul, ol { margin-top: 0px; margin-bottom: 8px; }
    table.grid { border-collapse: collapse; border: 1px solid #b8c2cc; margin-top: 4px; margin-bottom: 10px; }
    table.grid th { background-color: #e6efeb; color: #0b4f3c; font-weight: 700; text-align: left;
                    border: 1px solid #b8c2cc; }
    table.grid td { border: 1px solid #b8c2cc; vertical-align: top; }
    table.suits { margin-top: 0px; margin-bottom: 8px; margin-left: 24px; }
    span.file { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 9pt; }
    span.key { font-weight: 700; }
    p.closing { margin-top: 18px; font-style: italic; color: #5a6570; }
)";

QFont bodyFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10.0);
    return font;
}

void drawFooter(QPainter &painter, const QRectF &area, const QString &title, int page, int pages)
{
    painter.save();
    QFont font = bodyFont();
    font.setPointSizeF(8.0);
    painter.setFont(font);
    painter.setPen(QPen(QColor(0xb8, 0xc2, 0xcc), Resolution / 96.0));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(QColor(0x5a, 0x65, 0x70));
    const QRectF text = area.adjusted(0, area.height() * 0.25, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    painter.restore();
}

QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

/// Puts the date of SOURCE_DATE_EPOCH, when set, in place of the creation date the PDF writer
/// wrote. The writer's date is in UTC (see main), "D:YYYYMMDDHHmmSSZ", so the new date takes its
/// place byte for byte and the offsets of the objects after it stay right. False on a bad value.
bool applySourceDate(QByteArray &pdf)
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return true;
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    if (!ok || seconds < 0) {
        std::fprintf(stderr, "make_help_pdf: SOURCE_DATE_EPOCH is not a count of seconds: %s\n", epoch.constData());
        return false;
    }
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    const QByteArray date = QByteArray::number(utc.date().year()).rightJustified(4, '0') + twoDigits(utc.date().month())
                            + twoDigits(utc.date().day()) + twoDigits(utc.time().hour())
                            + twoDigits(utc.time().minute()) + twoDigits(utc.time().second());
    const qsizetype digits = at + key.size();
    if (at < 0 || date.size() != 14 || pdf.mid(digits + 14, 2) != "Z)") {
        std::fprintf(stderr, "make_help_pdf: no creation date of the expected form to replace\n");
        return false;
    }
    pdf.replace(digits, 14, date);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The writer keeps its fonts in a hash and writes them in its order: with a fixed seed that
    // order, and so the file, is the same at every run. Its date is local time: in UTC it has
    // one length, whatever the zone of the build.
    QHashSeed::setDeterministicGlobalSeed();
    qputenv("TZ", "UTC");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_pdf <help.html> <output.pdf>\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_help_pdf: cannot read %s: %s\n", argv[1], qPrintable(source.errorString()));
        return 1;
    }
    const QString html = QString::fromUtf8(source.readAll());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("Zelvara make_help_pdf"));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(bodyFont());
    document.setDefaultStyleSheet(QString::fromUtf8(StyleSheet));
    document.setHtml(html);
    document.setDocumentMargin(0);

    const QString title = document.metaInformation(QTextDocument::DocumentTitle);
    writer.setTitle(title);

    // The page's printable area, less a band at the bottom for the footer.
    const QRectF body(0, 0, writer.width(), writer.height());
    const qreal footerHeight = Resolution * 0.35; // about 9 mm
    const QSizeF textPage(body.width(), body.height() - footerHeight);
    document.setPageSize(textPage);
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "make_help_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        const QRectF clip(0, page * textPage.height(), textPage.width(), textPage.height());
        painter.save();
        painter.translate(0, -clip.top());
        document.drawContents(&painter, clip);
        painter.restore();
        drawFooter(painter, QRectF(0, body.height() - footerHeight * 0.6, body.width(), footerHeight * 0.6), title,
                   page + 1, pages);
    }
    if (!painter.end()) {
        std::fprintf(stderr, "make_help_pdf: cannot finish %s\n", argv[2]);
        return 1;
    }
    QByteArray bytes = pdf.data();
    if (!applySourceDate(bytes))
        return 1;
    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(bytes) != bytes.size()
        || !output.flush()) {
        std::fprintf(stderr, "make_help_pdf: cannot write %s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
