// own
#include "score_format.h"

// Qt
#include <QDebug>
#include <QIODevice>
#include <QStringDecoder>

// Std
#include <algorithm>
#include <string>
#include <utility>

namespace {

// A corrupt file could hold any number of bad lines; past this many the
// reader counts them instead of flooding stderr.
constexpr int MaxReportedLines = 20;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

void skipBlanks(QStringView line, qsizetype &pos)
{
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
}

// Reads one number field starting at pos: blanks, an optional sign, decimal
// digits, blanks, and then the end of the line or a comma (left unread).
// Returns why the field is unusable, or an empty text when *value was set.
QString readNumberField(QStringView line, qsizetype &pos, QLatin1String field, qint16 *value)
{
    skipBlanks(line, pos);
    const qsizetype start = pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == u'-' || line[pos] == u'+')) {
        negative = line[pos] == u'-';
        ++pos;
    }
    const qsizetype firstDigit = pos;
    int magnitude = 0;
    bool tooLarge = false;
    // Digits are counted but no longer accumulated once the value is past the
    // 16-bit range, so a field of a thousand digits cannot overflow an int.
    while (pos < line.size() && line[pos] >= u'0' && line[pos] <= u'9') {
        if (!tooLarge) {
            magnitude = magnitude * 10 + (line[pos].unicode() - u'0');
            tooLarge = magnitude > 32768;
        }
        ++pos;
    }
    const bool noDigits = pos == firstDigit;
    skipBlanks(line, pos);
    if (noDigits && pos == start && (pos == line.size() || line[pos] == u','))
        return QStringLiteral("the %1 field is missing").arg(field);
    if (noDigits || (pos < line.size() && line[pos] != u','))
        return QStringLiteral("the %1 field is not a number").arg(field);
    if (tooLarge || magnitude > (negative ? 32768 : 32767))
        return QStringLiteral("the %1 field is outside the range -32768 to 32767").arg(field);
    *value = qint16(negative ? -magnitude : magnitude);
    return {};
}

// Reads one record from a line without its line end. Returns why the line is
// not a record, or an empty text when *record was filled (its numbers may be
// set either way).
QString readRecord(QString text, ScoreRecord *record)
{
    const QStringView line(text);
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype pos = 0;
    skipBlanks(line, pos);
    if (pos < line.size() && line[pos] == u'"') {
        // A quoted name runs to the next double quote, commas included.
        const qsizetype close = line.indexOf(u'"', pos + 1);
        if (close < 0)
            return QStringLiteral("the quoted name has no closing double quote");
        nameStart = pos + 1;
        nameEnd = close;
        pos = close + 1;
        skipBlanks(line, pos);
        if (pos < line.size() && line[pos] != u',')
            return QStringLiteral("unexpected text after the quoted name");
    } else {
        // A name without quotes runs to the next comma.
        const qsizetype comma = line.indexOf(u',', pos);
        nameStart = pos;
        nameEnd = comma < 0 ? line.size() : comma;
        pos = nameEnd;
    }

    const struct
    {
        QLatin1String name;
        qint16 *value;
    } fields[] = {
        {QLatin1String("cards"), &record->cards},
        {QLatin1String("minutes"), &record->minutes},
        {QLatin1String("seconds"), &record->seconds},
    };
    for (const auto &field : fields) {
        // pos is at the comma that ends the previous field, or at the line end.
        if (pos == line.size())
            return QStringLiteral("the %1 field is missing").arg(field.name);
        ++pos;
        QString problem = readNumberField(line, pos, field.name, field.value);
        if (!problem.isEmpty())
            return problem;
    }
    if (pos != line.size())
        return QStringLiteral("unexpected text after the seconds field");
    // The name is cut out of the line in place: a name may be a megabyte long.
    text.truncate(nameEnd);
    text.remove(0, nameStart);
    record->name = std::move(text);
    return {};
}

QString plural(qint64 count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// Windows-1252 is Latin-1 but for 0x80 … 0x9F, where it has printable
// characters. Its five unassigned bytes stay the C1 controls they are in
// Latin-1, as Windows itself maps them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(Cp1252High[c.unicode() - 0x80]);
    }
    return text;
}

// True when every byte past ASCII belongs to a sequence of UTF-8's shape: a
// lead byte followed by as many continuation bytes as it announces. A line that
// is not valid UTF-8 but has its shape (a surrogate, a CESU-8 pair, an overlong
// form) is damaged UTF-8 as likely as it is Windows-1252, where such runs of
// accented capitals and symbols are rare: its reading is a guess.
bool hasUtf8Shape(QByteArrayView line)
{
    bool any = false;
    for (qsizetype i = 0; i < line.size();) {
        const uchar lead = uchar(line[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int following = lead >= 0xF0 && lead <= 0xF7 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (following < 0 || lead >= 0xF8 || i + following >= line.size())
            return false;
        for (int k = 1; k <= following; ++k) {
            if ((uchar(line[i + k]) & 0xC0) != 0x80)
                return false;
        }
        any = true;
        i += following + 1;
    }
    return any;
}

// Reads at most limit bytes, in pieces, so that a small file costs a small
// buffer. Returns false on a read error.
bool readBounded(QIODevice *device, qint64 limit, QByteArray *bytes)
{
    constexpr qint64 PieceBytes = qint64(64) * 1024;
    bytes->clear();
    // Room for the whole file at once: growing piece by piece would copy it over and over.
    if (!device->isSequential())
        bytes->reserve(qsizetype(qBound(qint64(0), device->size() - device->pos(), limit)));
    while (bytes->size() < limit) {
        const qsizetype before = bytes->size();
        bytes->resize(before + qsizetype(qMin(PieceBytes, limit - before)));
        const qint64 got = device->read(bytes->data() + before, bytes->size() - before);
        if (got < 0)
            return false;
        bytes->resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    return true;
}

// UTF-16 as UTF-8. A lone surrogate or a last odd byte becomes the byte 0xFF,
// which is never UTF-8: the line that holds it is then skipped as not UTF-16
// instead of being read with a replacement character, and a save keeps it in a
// backup.
QByteArray utf16AsUtf8(QByteArrayView from, QStringConverter::Encoding encoding)
{
    // ConvertInitialBom keeps a second mark as a character: the first is already dropped.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const bool odd = from.size() % 2 != 0;
    const QString text = decoder.decode(odd ? from.chopped(1) : from);
    QByteArray bytes;
    if (QStringView(text).isValidUtf16()) {
        bytes = text.toUtf8();
    } else {
        bytes.reserve(text.size() * 3);
        const QStringView all(text);
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QChar c = all[i];
            if (c.isHighSurrogate() && i + 1 < all.size() && all[i + 1].isLowSurrogate()) {
                bytes += all.sliced(i, 2).toUtf8();
                ++i;
            } else if (c.isSurrogate()) {
                bytes += '\xFF';
            } else {
                bytes += QStringView(&c, 1).toUtf8();
            }
        }
    }
    if (odd)
        bytes += '\xFF';
    return bytes;
}

// How the lines of a file are to be decoded.
enum class FileMark {
    None,  // each line by itself: UTF-8 if it is, else Windows-1252
    Utf8,  // a UTF-8 mark: a line that is not UTF-8 is not a line of the file's own
    Utf16, // a UTF-16 mark: turned into UTF-8 here, a line that was not UTF-16 left invalid
};

// The bytes of a file as UTF-8 or Windows-1252 lines, and the mark they began with.
struct ScoreBytes
{
    QByteArray lines;
    FileMark mark = FileMark::None;
};

// A byte-order mark chooses UTF-8 or UTF-16 (which is turned into UTF-8 here).
// A file cut at the limit is taken to end at its last line end: a line cut
// there is not a line of the file.
ScoreBytes scoreBytes(QByteArray bytes, bool cut)
{
    ScoreBytes result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.lines = bytes.sliced(3);
        result.mark = FileMark::Utf8;
    } else if (bytes.startsWith("\xFF\xFE")) {
        result.lines = utf16AsUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
        result.mark = FileMark::Utf16;
    } else if (bytes.startsWith("\xFE\xFF")) {
        result.lines = utf16AsUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
        result.mark = FileMark::Utf16;
    } else {
        result.lines = std::move(bytes);
    }
    if (cut) {
        // CR and LF bytes are line ends in both encodings and inside no other character.
        const qsizetype lastEnd = std::max(result.lines.lastIndexOf('\n'), result.lines.lastIndexOf('\r'));
        result.lines.truncate(lastEnd + 1);
    }
    return result;
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// A record line's text, and how sure the reading is.
enum class LineText {
    Ascii,       // the same in every encoding
    Utf8,        // valid UTF-8
    Windows1252, // no mark and not UTF-8: the older systems' code page
};

} // namespace

QString sanitisedScoreName(const QString &name)
{
    // The file puts names between double quotes without escaping, so a double
    // quote inside a name would end it early; an apostrophe reads the same to
    // a person. Control characters (CR, LF, tab, NUL, C1 controls) could split
    // or garble the line, and so could the line and paragraph separators
    // U+2028 and U+2029 wherever they are taken for line breaks. Only those
    // and category Cc are dropped: QChar::isPrint would also drop format
    // characters and, tested per UTF-16 unit, both halves of every character
    // outside the BMP. toUcs4() turns lone surrogates into
    // U+FFFD, so the result always encodes cleanly. A name is cut to a length
    // whose line the reader always reads back, however many bytes each
    // character takes.
    std::u32string kept;
    kept.reserve(size_t(name.size()));
    for (const uint codePoint : name.toUcs4()) {
        if (kept.size() == size_t(MaxScoreNameLength))
            break;
        if (codePoint == U'"')
            kept.push_back(U'\'');
        else if (QChar::category(char32_t(codePoint)) != QChar::Other_Control && codePoint != 0x2028
                 && codePoint != 0x2029)
            kept.push_back(char32_t(codePoint));
    }
    return QString::fromUcs4(kept.data(), qsizetype(kept.size()));
}

qint64 ScoreFileContents::namesChanged() const
{
    return std::count_if(records.cbegin(), records.cend(),
                         [](const ScoreRecord &r) { return sanitisedScoreName(r.name) != r.name; });
}

QStringList ScoreFileContents::notKept() const
{
    QStringList what;
    if (skippedLines > 0)
        what << plural(skippedLines, "1 line could not be read", "%1 lines could not be read");
    if (linesPastTable > 0)
        what << plural(linesPastTable, "1 line came after the tenth record", "%1 lines came after the tenth record");
    if (const qint64 names = namesChanged(); names > 0)
        what << plural(names, "1 name was too long or held characters the file does not keep",
                       "%1 names were too long or held characters the file does not keep");
    if (guessedLines > 0)
        what << plural(guessedLines, "1 line was not UTF-8 and was read as Windows-1252",
                       "%1 lines were not UTF-8 and were read as Windows-1252");
    if (marksDropped > 0)
        what << plural(marksDropped, "1 line began with a byte-order mark", "%1 lines began with a byte-order mark");
    if (cutShort)
        what << QStringLiteral("the file was longer than %1 MiB and was read only that far")
                    .arg(MaxScoreFileBytes / (qint64(1024) * 1024));
    return what;
}

bool ScoreFileContents::dropsLines() const
{
    return !notKept().isEmpty();
}

QString scoreReadError(const QString &sourceName, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(sourceName, reason);
}

ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName)
{
    ScoreFileContents contents;
    if (!device || !device->isReadable()) {
        contents.error = scoreReadError(sourceName, QStringLiteral("not open for reading"));
        return contents;
    }

    // The file is read whole up to the limit, since its mark is a property of
    // the whole file; one byte more tells whether it goes on past the limit.
    QByteArray bytes;
    if (!readBounded(device, MaxScoreFileBytes + 1, &bytes)) {
        contents.error = scoreReadError(sourceName, device->errorString());
        qWarning().noquote() << contents.error;
        return contents;
    }
    const bool overLimit = bytes.size() > MaxScoreFileBytes;
    if (overLimit)
        bytes.truncate(MaxScoreFileBytes);
    const ScoreBytes file = scoreBytes(std::move(bytes), overLimit);

    qint64 lineNumber = 0;
    qint64 unreported = 0;
    const auto skipLine = [&](const QString &reason) {
        ++contents.skippedLines;
        if (contents.warnings.size() < MaxReportedLines) {
            const QString warning =
                QStringLiteral("%1 line %2: %3; record skipped").arg(sourceName, QString::number(lineNumber), reason);
            qWarning().noquote() << warning;
            contents.warnings.append(warning);
        } else {
            ++unreported;
        }
    };
    qint64 utf8Records = 0;
    qint64 windows1252Records = 0;
    qint64 damagedUtf8Records = 0;

    // Records are read up to the tenth good one; the lines after it are only
    // counted, since a save would not write them back. A line ends with CR LF,
    // LF or CR alone; a last line may have none. Lines are found in the bytes,
    // and only those that may hold a record are decoded: a file of millions of
    // blank lines costs one pass.
    const QByteArrayView all(file.lines);
    const qsizetype size = all.size();
    qsizetype pos = 0;
    while (pos < size) {
        ++lineNumber;
        qsizetype end = pos;
        bool blank = true;
        bool ascii = true;
        while (end < size && all[end] != '\n' && all[end] != '\r') {
            blank = blank && isBlankByte(all[end]);
            ascii = ascii && uchar(all[end]) < 0x80;
            ++end;
        }
        QByteArrayView line = all.sliced(pos, end - pos);
        pos = end;
        if (pos < size && all[pos] == '\r')
            ++pos;
        if (pos < size && all[pos] == '\n')
            ++pos;

        // A mark at the start of a later line comes from files joined together:
        // it is no part of the record, but a save drops it, so it is counted.
        const bool marked = !ascii && line.startsWith("\xEF\xBB\xBF");
        if (marked) {
            line = line.sliced(3);
            blank = std::all_of(line.begin(), line.end(), isBlankByte);
            ascii = isAscii(line);
        }
        if (blank)
            continue;
        if (contents.records.size() >= ScoreRecordCount) {
            ++contents.linesPastTable;
            continue;
        }
        if (line.size() > MaxScoreLineBytes) {
            skipLine(QStringLiteral("the line is longer than %1 bytes").arg(MaxScoreLineBytes));
            continue;
        }
        // ASCII reads the same in every encoding, and Latin-1 decodes fastest.
        // Without a mark each line is read in the encoding it is valid in, so
        // that one line from another system cannot change how the others read.
        LineText kind = LineText::Ascii;
        QString text;
        if (ascii) {
            text = QString::fromLatin1(line);
        } else if (line.isValidUtf8()) {
            kind = LineText::Utf8;
            text = QString::fromUtf8(line);
        } else if (file.mark == FileMark::None) {
            kind = LineText::Windows1252;
            text = decodeCp1252(line);
        } else {
            skipLine(file.mark == FileMark::Utf8 ? QStringLiteral("the line is not valid UTF-8")
                                                 : QStringLiteral("the line is not valid UTF-16"));
            continue;
        }
        ScoreRecord record;
        const QString problem = readRecord(std::move(text), &record);
        if (!problem.isEmpty()) {
            skipLine(problem);
            continue;
        }
        contents.records.append(record);
        utf8Records += kind == LineText::Utf8 ? 1 : 0;
        windows1252Records += kind == LineText::Windows1252 ? 1 : 0;
        damagedUtf8Records += kind == LineText::Windows1252 && hasUtf8Shape(line) ? 1 : 0;
        contents.marksDropped += marked ? 1 : 0;
    }

    // A file of Windows-1252 lines is a file from an older system, and a save
    // writes the same names in UTF-8. Beside lines that are UTF-8, a line that
    // is not may be damaged UTF-8 as much as Windows-1252: its reading is a guess.
    // So is a line of UTF-8's shape that is not valid UTF-8, whatever the others.
    contents.guessedLines = utf8Records > 0 ? windows1252Records : damagedUtf8Records;
    if (unreported > 0) {
        const QString warning =
            QStringLiteral("%1: %2 more malformed lines skipped").arg(sourceName, QString::number(unreported));
        qWarning().noquote() << warning;
        contents.warnings.append(warning);
    }
    if (overLimit) {
        // Past the limit there may be records, or lines a save would drop unseen.
        contents.cutShort = true;
        const QString warning = QStringLiteral("%1: longer than %2 bytes; the rest was not read")
                                    .arg(sourceName, QString::number(MaxScoreFileBytes));
        qWarning().noquote() << warning;
        contents.warnings.append(warning);
    }
    return contents;
}

QByteArray scoreFileBytes(const QList<ScoreRecord> &records)
{
    // One record a line, each ended by CR LF, in UTF-8 on every platform.
    // Names are put in their stored form again here so that no record,
    // wherever it came from, can give a line the reader cannot read back as it
    // was written.
    QString text;
    for (const ScoreRecord &r : records) {
        text += u'"' + sanitisedScoreName(r.name) + u'"';
        for (const qint16 number : {r.cards, r.minutes, r.seconds})
            text += u',' + QString::number(number);
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

bool writeScoreRecords(QIODevice *device, const QList<ScoreRecord> &records)
{
    const QByteArray bytes = scoreFileBytes(records);
    return device && device->isWritable() && device->write(bytes) == bytes.size();
}
