// own
#include "score_file.h"

// project
#include "high_score_table.h"

// Qt
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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
// not a record, or an empty text when *record was filled.
QString readRecord(QStringView line, ScoreRecord *record)
{
    qsizetype pos = 0;
    skipBlanks(line, pos);
    if (pos < line.size() && line[pos] == u'"') {
        // A quoted name runs to the next double quote, commas included.
        const qsizetype close = line.indexOf(u'"', pos + 1);
        if (close < 0)
            return QStringLiteral("the quoted name has no closing double quote");
        record->name = line.sliced(pos + 1, close - pos - 1).toString();
        pos = close + 1;
        skipBlanks(line, pos);
        if (pos < line.size() && line[pos] != u',')
            return QStringLiteral("unexpected text after the quoted name");
    } else {
        // A name without quotes runs to the next comma.
        const qsizetype comma = line.indexOf(u',', pos);
        record->name = line.sliced(pos, (comma < 0 ? line.size() : comma) - pos).toString();
        pos = comma < 0 ? line.size() : comma;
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
    return {};
}

bool isBlankLine(QStringView line)
{
    for (const QChar c : line) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

QString readError(const QString &sourceName, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(sourceName, reason);
}

// Reads one line, its line end included, into *line, in small pieces so that
// memory follows the length of the line and not the limit. A line that is
// certainly too long is read to its end but not kept, and *tooLong is set.
// Returns false on a read error.
bool readLineBounded(QIODevice *device, QByteArray *line, bool *tooLong)
{
    constexpr qint64 PieceBytes = 4096;
    line->clear();
    *tooLong = false;
    while (!device->atEnd()) {
        const QByteArray piece = device->readLine(PieceBytes + 1); // at most PieceBytes
        if (piece.isEmpty())
            return false;
        if (!*tooLong) {
            line->append(piece);
            if (line->size() > MaxScoreLineBytes + 2) {
                *tooLong = true;
                line->clear();
            }
        }
        if (piece.endsWith('\n'))
            break;
    }
    return true;
}

} // namespace

ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName)
{
    ScoreFileContents contents;
    if (!device || !device->isReadable()) {
        contents.error = readError(sourceName, QStringLiteral("not open for reading"));
        return contents;
    }

    // Each line is decoded on its own (Stateless), so a broken multi-byte
    // sequence cannot spill into the next line. ConvertInitialBom keeps a
    // U+FEFF inside a line as a character; only a byte-order mark at the start
    // of the file is dropped, below.
    QStringDecoder decoder(QStringConverter::System,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    qint64 lineNumber = 0;
    qint64 unreported = 0;
    const auto skipLine = [&](const QString &reason) {
        if (contents.warnings.size() < MaxReportedLines) {
            const QString warning =
                QStringLiteral("%1 line %2: %3; record skipped").arg(sourceName, QString::number(lineNumber), reason);
            qWarning().noquote() << warning;
            contents.warnings.append(warning);
        } else {
            ++unreported;
        }
    };

    // Reading stops at the tenth good record: the rest of the file is never
    // read, however long it is.
    QByteArray bytes;
    while (contents.records.size() < HighScoreTable::RowCount && !device->atEnd()) {
        ++lineNumber;
        bool tooLong = false;
        if (!readLineBounded(device, &bytes, &tooLong)) {
            contents.error = readError(sourceName, device->errorString());
            break;
        }
        // A line ends with CR LF or with LF alone; a last line may have neither.
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (tooLong || bytes.size() > MaxScoreLineBytes) {
            skipLine(QStringLiteral("the line is longer than %1 bytes").arg(MaxScoreLineBytes));
            continue;
        }

        QString line = decoder.decode(bytes);
        if (lineNumber == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (isBlankLine(line))
            continue;

        ScoreRecord record;
        const QString problem = readRecord(line, &record);
        if (problem.isEmpty())
            contents.records.append(record);
        else
            skipLine(problem);
    }

    if (unreported > 0) {
        const QString warning =
            QStringLiteral("%1: %2 more malformed lines skipped").arg(sourceName, QString::number(unreported));
        qWarning().noquote() << warning;
        contents.warnings.append(warning);
    }
    if (!contents.error.isEmpty()) {
        // What the file holds is unknown, so nothing of it is used.
        contents.records.clear();
        qWarning().noquote() << contents.error;
    }
    return contents;
}

ScoreFileContents loadScoreFile(const QString &path)
{
    const QString where = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file holds no records yet: the run goes on and the first
        // save creates the file. A file that is there but cannot be read is
        // reported and gives no records too; the caller should then not save
        // over it, or the records it holds would be lost.
        if (!QFileInfo::exists(path))
            return {};
        ScoreFileContents contents;
        contents.error = readError(where, file.errorString());
        qWarning().noquote() << contents.error;
        return contents;
    }
    return readScoreRecords(&file, where);
}

bool writeScoreRecords(QIODevice *device, const HighScoreTable &table)
{
    // Exactly ten records, row 1 first, each ended by CR LF on every platform.
    // Names are sanitised again here so that no row of the table, wherever it
    // came from, can produce a line the reader cannot read back.
    QString text;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row) {
        const ScoreRecord r = table.record(row);
        text += u'"' + sanitisedScoreName(r.name) + u'"';
        for (const qint16 number : {r.cards, r.minutes, r.seconds})
            text += u',' + QString::number(number);
        text += QLatin1String("\r\n");
    }
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    return device && device->isWritable() && device->write(bytes) == bytes.size();
}

bool saveScoreFile(const QString &path, const HighScoreTable &table, QString *error)
{
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit, so a failure at any point leaves the old file
    // whole. It is opened without QIODevice::Text: the line ends are CR LF
    // everywhere, written as bytes.
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!writeScoreRecords(&file, table)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
