// own
#include "score_file.h"

// project
#include "high_score_table.h"

// Qt
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QStringDecoder>

// Std
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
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

// How the lines of a file are to be decoded.
enum class LineEncoding {
    Utf8,        // no mark, and all of the file is UTF-8
    Windows1252, // no mark, and some of it is not UTF-8
    MarkedUtf8,  // a UTF-8 mark: a line that is not UTF-8 is not a line of the file's own
    MarkedUtf16, // a UTF-16 mark: turned into UTF-8 here, a line that was not UTF-16 left invalid
};

// The bytes of a file as UTF-8 or Windows-1252 lines, and how to decode them.
struct ScoreBytes
{
    QByteArray lines;
    LineEncoding encoding = LineEncoding::Utf8;
};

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

// A byte-order mark chooses UTF-8 or UTF-16 (which is turned into UTF-8 here);
// without one the bytes are UTF-8 if they all are, else Windows-1252, as a
// file from an older system is. The whole file is read one way, never line by
// line, so that one stray byte cannot make one name mean two things. A file
// cut at the limit is taken to end at its last line end: a line cut there is
// not a line of the file.
ScoreBytes scoreBytes(QByteArray bytes, bool cut)
{
    ScoreBytes result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.lines = bytes.sliced(3);
        result.encoding = LineEncoding::MarkedUtf8;
    } else if (bytes.startsWith("\xFF\xFE")) {
        result.lines = utf16AsUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
        result.encoding = LineEncoding::MarkedUtf16;
    } else if (bytes.startsWith("\xFE\xFF")) {
        result.lines = utf16AsUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
        result.encoding = LineEncoding::MarkedUtf16;
    } else {
        result.lines = std::move(bytes);
    }
    if (cut) {
        // CR and LF bytes are line ends in both encodings and inside no other character.
        const qsizetype lastEnd = std::max(result.lines.lastIndexOf('\n'), result.lines.lastIndexOf('\r'));
        result.lines.truncate(lastEnd + 1);
    }
    if (result.encoding == LineEncoding::Utf8 && !QByteArrayView(result.lines).isValidUtf8())
        result.encoding = LineEncoding::Windows1252;
    return result;
}

// Why a line with bytes past ASCII is not text in the file's encoding, or an
// empty text when it is.
QString undecodable(QByteArrayView line, LineEncoding encoding)
{
    if (encoding == LineEncoding::MarkedUtf8 && !line.isValidUtf8())
        return QStringLiteral("the line is not valid UTF-8");
    if (encoding == LineEncoding::MarkedUtf16 && !line.isValidUtf8())
        return QStringLiteral("the line is not valid UTF-16");
    return {};
}

QString decodeLine(QByteArrayView line, LineEncoding encoding)
{
    return encoding == LineEncoding::Windows1252 ? decodeCp1252(line) : QString::fromUtf8(line);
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
        const QByteArrayView line = all.sliced(pos, end - pos);
        pos = end;
        if (pos < size && all[pos] == '\r')
            ++pos;
        if (pos < size && all[pos] == '\n')
            ++pos;

        if (blank)
            continue;
        if (contents.records.size() >= HighScoreTable::RowCount) {
            ++contents.linesPastTable;
            continue;
        }
        if (line.size() > MaxScoreLineBytes) {
            skipLine(QStringLiteral("the line is longer than %1 bytes").arg(MaxScoreLineBytes));
            continue;
        }
        // ASCII reads the same in every encoding, and Latin-1 decodes fastest.
        ScoreRecord record;
        QString problem = ascii ? QString() : undecodable(line, file.encoding);
        if (problem.isEmpty())
            problem = readRecord(ascii ? QString::fromLatin1(line) : decodeLine(line, file.encoding), &record);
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

bool isRegularOrMissing(const QString &path)
{
    // QFileInfo follows links: a link to a regular file is a file, a link to
    // nothing is missing, and a pipe, socket, device or folder is neither. A
    // link that loops leads nowhere either, but it is there: saving would
    // replace it with a file.
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile();
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (info.isSymLink() && ::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ELOOP)
        return false;
#endif
    return true;
}

ScoreFileContents loadScoreFile(const QString &path)
{
    // A missing file holds no records yet: the run goes on and the first save
    // creates the file. A file that is there but cannot be read is reported
    // and gives no records too; the caller must then not save over it, or the
    // records it holds would be lost.
    if (!QFileInfo::exists(path) && isRegularOrMissing(path))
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
    // Exactly ten records, row 1 first, each ended by CR LF, in UTF-8 on every
    // platform. Names are put in their stored form again here so that no row of
    // the table, wherever it came from, can give a line the reader cannot read
    // back as it was written.
    QString text;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row) {
        const ScoreRecord r = table.record(row);
        text += u'"' + sanitisedScoreName(r.name) + u'"';
        for (const qint16 number : {r.cards, r.minutes, r.seconds})
            text += u',' + QString::number(number);
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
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

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The temporary files of a save are "<path>.saving-" and six letters or digits:
// a name no person gives a file, so that what a save cut short leaves can be
// told from everything else beside the file.
const QLatin1String SavingInfix(".saving-");
constexpr int SavingSuffixLength = 6;

// A new, empty file beside path that no other file had, open for unbuffered
// writing; on POSIX created with the permissions of the file at path, if any.
bool openTemporary(QFile *file, const QString &path, QString *reason)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + SavingInfix;
        for (int i = 0; i < SavingSuffixLength; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        file->setFileName(name);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!QFileInfo::exists(name))
            break;
    }
    *reason = QStringLiteral("cannot create a new file beside it: %1").arg(file->errorString());
    return false;
}

// Gives the new file the permissions of the one it replaces, so that a save
// never narrows or widens who may read the table.
bool keepPermissions(QFile *file, const QString &path, QString *reason)
{
#ifdef Q_OS_UNIX
    struct stat old = {};
    if (::stat(QFile::encodeName(path).constData(), &old) != 0)
        return true; // a first save: the new file has the usual permissions
    if (::fchmod(file->handle(), old.st_mode & 07777) == 0)
        return true;
    *reason = QStringLiteral("cannot give it the permissions of the old file: %1").arg(qt_error_string(errno));
    return false;
#else
    Q_UNUSED(file);
    Q_UNUSED(path);
    Q_UNUSED(reason);
    return true;
#endif
}

// Puts from in to's place in one step, replacing to; on Windows written
// through to the disk before it returns.
bool replaceFile(const QString &from, const QString &to, QString *reason)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = QStringLiteral("cannot put the new file in its place: %1").arg(qt_error_string(int(GetLastError())));
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = QStringLiteral("cannot put the new file in its place: %1").arg(qt_error_string(errno));
#endif
    return false;
}

// Writes bytes to a new temporary file beside path, flushed to the disk, and
// hands it to place, which puts it where it belongs. Whatever fails, the
// temporary file is gone afterwards and nothing else was touched.
bool writeBeside(const QString &path, QByteArrayView bytes, const std::function<bool(const QString &)> &place,
                 bool keepMode, QString *reason)
{
    QFile file;
    if (!openTemporary(&file, path, reason))
        return false;
    const QString temporary = file.fileName();
    bool written = writeAll(&file, bytes, reason) && (!keepMode || keepPermissions(&file, path, reason))
                   && syncToDisk(&file, reason);
    file.close();
    if (written && file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        written = false;
    }
    if (written && place(temporary))
        return true;
    QFile::remove(temporary);
    return false;
}

// The path a chain of links at path ends in (path itself when it is no link),
// whether or not anything is there.
QString linkTarget(const QString &path)
{
    QString at = path;
    // As many links as the system itself follows; a loop is refused before a save.
    for (int depth = 0; depth < 40 && QFileInfo(at).isSymLink(); ++depth)
        at = QFileInfo(at).symLinkTarget();
    return at;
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

bool syncFolder(const QString &dir, QString *reason)
{
    // A rename or a new file is an entry of its folder; until the folder itself
    // is flushed, a power cut may bring back the folder as it was before,
    // however well the file's own bytes were flushed. Windows writes the entry
    // through with the move itself.
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fsync(fd) == 0) {
        ::close(fd);
        return true;
    }
    *reason = QStringLiteral("cannot flush the folder %1 to the disk: %2")
                  .arg(QDir::toNativeSeparators(dir), qt_error_string(errno));
    if (fd >= 0)
        ::close(fd);
    return false;
#else
    Q_UNUSED(dir);
    Q_UNUSED(reason);
    return true;
#endif
}

bool makeFolders(const QString &dir, QString *error)
{
    const QString target = QDir::cleanPath(QDir(dir).absolutePath());
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at); at = folderOf(at)) {
        missing.prepend(at);
        if (folderOf(at) == at)
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        QString reason;
#ifdef Q_OS_UNIX
        const bool made = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST;
        if (!made)
            reason = qt_error_string(errno);
#else
        const bool made = QDir().mkdir(folder) || QFileInfo(folder).isDir();
#endif
        // Each new folder is an entry of the one above it, which must reach the
        // disk too, or a power cut could take the folder and all it holds.
        if (!made || !syncFolder(folderOf(folder), &reason)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1%2")
                             .arg(QDir::toNativeSeparators(folder), reason.isEmpty() ? QString() : ": " + reason);
            return false;
        }
    }
    return true;
}

bool saveScoreFile(const QString &path, const HighScoreTable &table, QString *error)
{
    // The new file is written beside the old one, flushed, given the old one's
    // permissions and renamed over it in one step, and then the folder is
    // flushed, so that the rename survives a power cut. Every write and the
    // syncs are checked; any failure removes the new file and leaves the old
    // one as it was. No QIODevice::Text: the line ends are CR LF everywhere,
    // written as bytes.
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A pipe or a device in the file's place (or a link to one) is never replaced.
    if (!isRegularOrMissing(path))
        return fail(QStringLiteral("it is not a regular file"));
    // A link is kept: the file it leads to is the one replaced, as a link to a
    // table kept elsewhere means.
    const QString target = linkTarget(path);
    QString reason;
    const auto place = [&](const QString &temporary) { return replaceFile(temporary, target, &reason); };
    if (!writeBeside(target, scoreFileBytes(table), place, true, &reason) || !syncFolder(folderOf(target), &reason))
        return fail(reason);
    return true;
}

QString backUpScoreFile(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot keep a copy of %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return QString();
    };
    QFile source;
    QString reason;
    if (!openRegularFile(&source, path, &reason))
        return fail(reason);
    // The whole file is copied, however long: it holds what could not be read.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(source.errorString());

    // A copy never replaces another: each holds lines some save did not keep.
    // QFile::rename refuses to replace a file, so the name is only taken if it
    // is still free at the moment of the rename.
    const QString stem =
        path + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copyPath;
    const auto place = [&](const QString &temporary) {
        for (int n = 1; n <= 1000; ++n) {
            copyPath = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".bak");
            if (QFileInfo::exists(copyPath) || QFileInfo(copyPath).isSymLink())
                continue;
            QFile temp(temporary);
            if (temp.rename(copyPath))
                return true;
            if (!QFileInfo::exists(copyPath)) {
                reason = temp.errorString();
                return false;
            }
        }
        reason = QStringLiteral("every name for the copy is taken");
        return false;
    };
    if (!writeBeside(path, bytes, place, false, &reason) || !syncFolder(folderOf(path), &reason))
        return fail(reason);
    return copyPath;
}

void removeSaveLeftovers(const QString &path)
{
    // Only this program's own temporary naming is matched: a copy of the
    // program killed between writing its new file and renaming it leaves one.
    const QFileInfo target(path);
    const QString prefix = target.fileName() + SavingInfix;
    const QDir dir = target.absoluteDir();
    const QStringList names = dir.entryList({prefix + QString(SavingSuffixLength, u'?')},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        if (std::all_of(suffix.begin(), suffix.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            QFile::remove(dir.filePath(name));
    }
}
