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

// Std
#include <algorithm>
#include <cerrno>
#include <utility>

// Platform
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

QString readError(const QString &sourceName, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(sourceName, reason);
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

// The bytes of a file as UTF-8 or Windows-1252 lines, and which of the two.
struct ScoreBytes
{
    QByteArray lines;
    bool utf8 = true;
};

// A byte-order mark chooses UTF-8 or UTF-16 (which is turned into UTF-8 here);
// without one the bytes are UTF-8 if they all are, else Windows-1252, as a
// file from an older system is. The whole file is read one way, never line by
// line, so that one stray byte cannot make one name mean two things. A file
// cut at the limit is taken to end at its last line end: a line cut there is
// not a line of the file.
ScoreBytes scoreBytes(QByteArray bytes, bool cut)
{
    const auto utf16 = [](QByteArrayView from, QStringConverter::Encoding encoding) {
        // ConvertInitialBom keeps a second mark as a character: the first is already dropped.
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder.decode(from)).toUtf8();
    };
    ScoreBytes result;
    bool marked = true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        result.lines = bytes.sliced(3);
    else if (bytes.startsWith("\xFF\xFE"))
        result.lines = utf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
    else if (bytes.startsWith("\xFE\xFF"))
        result.lines = utf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
    else {
        result.lines = std::move(bytes);
        marked = false;
    }
    if (cut) {
        // CR and LF bytes are line ends in both encodings and inside no other character.
        const qsizetype lastEnd = std::max(result.lines.lastIndexOf('\n'), result.lines.lastIndexOf('\r'));
        result.lines.truncate(lastEnd + 1);
    }
    result.utf8 = marked || QByteArrayView(result.lines).isValidUtf8();
    return result;
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

// Opens path for reading only if it is a regular file. The check comes before
// the open, so a pipe is never opened: opening one for reading waits for a
// writer. On POSIX the open cannot block either, should a pipe take the file's
// place between the check and the open, and what was opened is checked again.
bool openRegularFile(QFile *file, const QString &path, QString *reason)
{
    const QString notRegular = QStringLiteral("it is not a regular file");
    if (!QFileInfo(path).isFile()) {
        *reason = notRegular;
        return false;
    }
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *reason = notRegular;
        return false;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = file->errorString();
        return false;
    }
#else
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *reason = file->errorString();
        return false;
    }
#endif
    return true;
}

// Flushes what was written to the file to the disk itself.
bool syncToDisk(QFileDevice *file, QString *reason)
{
#ifdef Q_OS_WIN
    if (FlushFileBuffers(HANDLE(_get_osfhandle(file->handle()))))
        return true;
    *reason = QStringLiteral("cannot flush it to the disk: %1").arg(qt_error_string(int(GetLastError())));
#else
    if (::fsync(file->handle()) == 0)
        return true;
    *reason = QStringLiteral("cannot flush it to the disk: %1").arg(qt_error_string(errno));
#endif
    return false;
}

} // namespace

ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName)
{
    ScoreFileContents contents;
    if (!device || !device->isReadable()) {
        contents.error = readError(sourceName, QStringLiteral("not open for reading"));
        return contents;
    }

    // The file is read whole up to the limit, since its encoding is a property
    // of the whole file; one byte more tells whether it goes on past the limit.
    QByteArray bytes;
    if (!readBounded(device, MaxScoreFileBytes + 1, &bytes)) {
        contents.error = readError(sourceName, device->errorString());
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

    // Reading stops at the tenth good record; the lines after it are never
    // looked at. A line ends with CR LF, LF or CR alone; a last line may have
    // none. Lines are found in the bytes, and only those that may hold a
    // record are decoded: a file of millions of blank lines costs one pass.
    const QByteArrayView all(file.lines);
    const qsizetype size = all.size();
    qsizetype pos = 0;
    while (contents.records.size() < HighScoreTable::RowCount && pos < size) {
        ++lineNumber;
        qsizetype end = pos;
        bool blank = true;
        bool ascii = true;
        while (end < size && all[end] != '\n' && all[end] != '\r') {
            blank = blank && isBlankByte(all[end]);
            ascii = ascii && uchar(all[end]) < 0x80;
            ++end;
        }
        const QByteArrayView line = all.sliced(pos, end - pos);
        pos = end;
        if (pos < size && all[pos] == '\r')
            ++pos;
        if (pos < size && all[pos] == '\n')
            ++pos;

        if (line.size() > MaxScoreLineBytes) {
            skipLine(QStringLiteral("the line is longer than %1 bytes").arg(MaxScoreLineBytes));
            continue;
        }
        if (blank)
            continue;
        ScoreRecord record;
        // ASCII reads the same in both encodings, and Latin-1 decodes fastest.
        QString text = ascii ? QString::fromLatin1(line) : file.utf8 ? QString::fromUtf8(line) : decodeCp1252(line);
        const QString problem = readRecord(std::move(text), &record);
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
    if (overLimit && contents.records.size() < HighScoreTable::RowCount) {
        // Past the limit there may be records that were never read.
        contents.cutShort = true;
        ++contents.skippedLines;
        const QString warning = QStringLiteral("%1: longer than %2 bytes; the rest was not read")
                                    .arg(sourceName, QString::number(MaxScoreFileBytes));
        qWarning().noquote() << warning;
        contents.warnings.append(warning);
    }
    return contents;
}

bool isRegularOrMissing(const QString &path)
{
    // QFileInfo follows links: a link to a regular file is a file, a link to
    // nothing is missing, and a pipe, socket, device or folder is neither.
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

ScoreFileContents loadScoreFile(const QString &path)
{
    // A missing file holds no records yet: the run goes on and the first save
    // creates the file. A file that is there but cannot be read is reported
    // and gives no records too; the caller must then not save over it, or the
    // records it holds would be lost.
    if (!QFileInfo::exists(path))
        return {};
    const QString where = QDir::toNativeSeparators(path);
    QFile file;
    QString reason;
    if (!openRegularFile(&file, path, &reason)) {
        ScoreFileContents contents;
        contents.error = readError(where, reason);
        qWarning().noquote() << contents.error;
        return contents;
    }
    return readScoreRecords(&file, where);
}

namespace {

QByteArray scoreFileBytes(const HighScoreTable &table)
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
    return encoder.encode(text);
}

bool writeAll(QIODevice *device, QByteArrayView bytes, QString *reason)
{
    const qint64 written = device->write(bytes.data(), bytes.size());
    if (written == bytes.size())
        return true;
    // A write cut short by a full disk returns what it wrote, without an error.
    *reason = written < 0 ? device->errorString()
                          : QStringLiteral("only %1 of %2 bytes could be written (is the disk full?)")
                                .arg(QString::number(written), QString::number(bytes.size()));
    return false;
}

} // namespace

bool writeScoreRecords(QIODevice *device, const HighScoreTable &table)
{
    const QByteArray bytes = scoreFileBytes(table);
    return device && device->isWritable() && device->write(bytes) == bytes.size();
}

bool writeAndSync(QFileDevice *file, const QByteArray &bytes, QString *reason)
{
    // Without the sync the data may still be on its way to the disk when the
    // new file replaces the old one, and a crash then would leave neither.
    return writeAll(file, bytes, reason) && syncToDisk(file, reason);
}

bool saveScoreFile(const QString &path, const HighScoreTable &table, QString *error)
{
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit. Its commit does not notice a failed buffered write
    // nor sync the file, so it is opened unbuffered, every write and the sync
    // are checked here, and any failure cancels it: the old file stays as it
    // was and the temporary file is removed. No QIODevice::Text: the line ends
    // are CR LF everywhere, written as bytes.
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A pipe or a device in the file's place (or a link to one) is never replaced.
    if (!isRegularOrMissing(path))
        return fail(QStringLiteral("it is not a regular file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    QString reason;
    if (!writeAndSync(&file, scoreFileBytes(table), &reason)) {
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool copyScoreFile(const QString &path, const QString &copyPath, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot copy %1 to %2: %3")
                         .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copyPath), reason);
        return false;
    };
    QFile source;
    QString reason;
    if (!openRegularFile(&source, path, &reason))
        return fail(reason);
    if (!isRegularOrMissing(copyPath))
        return fail(QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(copyPath)));
    QSaveFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(copy.errorString());
    // The whole file is copied, however long: it is what could not be read.
    constexpr qint64 PieceBytes = qint64(1024) * 1024;
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(piece.data(), PieceBytes);
        if (got < 0) {
            copy.cancelWriting();
            return fail(source.errorString());
        }
        if (got == 0)
            break;
        if (!writeAll(&copy, QByteArrayView(piece.constData(), got), &reason)) {
            copy.cancelWriting();
            return fail(reason);
        }
    }
    if (!syncToDisk(&copy, &reason)) {
        copy.cancelWriting();
        return fail(reason);
    }
    if (!copy.commit())
        return fail(copy.errorString());
    return true;
}
