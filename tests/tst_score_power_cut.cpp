// A power cut right after a save: the save must be on the disk when it returns.
// The table lives on a real ext4 file system in an image, mounted with a long
// commit interval; right after the save the file system is shut down without
// flushing its journal, as a power cut would leave it, and mounted again. This
// needs root and loop devices; where they are missing the test says so and is
// skipped.

// project
#include "score_file.h"
#include "score_recorder.h"
#include "test_scores.h"
#include "test_support.h"

// Qt
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Platform
#include <fcntl.h>
#include <linux/types.h>
#include <sys/ioctl.h>
#include <unistd.h>

// From the kernel's ext4 header, which no package installs.
#ifndef EXT4_IOC_SHUTDOWN
#define EXT4_IOC_SHUTDOWN _IOR('X', 125, __u32)
#endif
constexpr __u32 Ext4GoingFlagsNoLogFlush = 0x2;

namespace {

// Runs a system tool; the text of its failure, or an empty text.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2: %3")
            .arg(program, args.join(u' '), QString::fromLocal8Bit(process.readAll()).trimmed());
    return {};
}

// An ext4 file system in an image file, mounted while the object lives.
class Ext4Image
{
public:
    explicit Ext4Image(const QString &dir)
        : m_image(dir + QStringLiteral("/ext4.img"))
        , m_mountPoint(dir + QStringLiteral("/mnt"))
    {
    }
    ~Ext4Image() { unmount(); }

    /// Why it cannot be made here, or an empty text once it is made and mounted.
    QString make()
    {
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"),
                                                            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty())
            return QStringLiteral("mkfs.ext4 is not installed");
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(32) * 1024 * 1024))
            return image.errorString();
        image.close();
        if (!QDir().mkpath(m_mountPoint))
            return QStringLiteral("cannot create %1").arg(m_mountPoint);
        QString failure = run(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), m_image});
        if (failure.isEmpty())
            failure = mount(QStringLiteral("loop,commit=60"));
        return failure;
    }

    QString mount(const QString &options)
    {
        QString failure = run(QStringLiteral("mount"), {QStringLiteral("-o"), options, m_image, m_mountPoint});
        m_mounted = failure.isEmpty();
        return failure;
    }

    /// Stops the file system where it stands: what its journal has not committed is lost.
    QString cutPower()
    {
        const int fd = ::open(QFile::encodeName(m_mountPoint).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return qt_error_string(errno);
        __u32 flags = Ext4GoingFlagsNoLogFlush;
        const int result = ::ioctl(fd, EXT4_IOC_SHUTDOWN, &flags);
        QString failure = result == 0 ? QString() : QStringLiteral("shutdown: ") + qt_error_string(errno);
        ::close(fd);
        return failure;
    }

    QString unmount()
    {
        if (!m_mounted)
            return {};
        m_mounted = false;
        return run(QStringLiteral("umount"), {m_mountPoint});
    }

    QString path(const QString &name) const { return m_mountPoint + QLatin1Char('/') + name; }

private:
    QString m_image;
    QString m_mountPoint;
    bool m_mounted = false;
};

} // namespace

class tst_ScorePowerCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedRunSurvives_data();
    void savedRunSurvives();
};

void tst_ScorePowerCut::savedRunSurvives_data()
{
    QTest::addColumn<QString>("saved");    // the table the run is saved to
    QTest::addColumn<QString>("fallback"); // the table read until it exists; empty for none
    QTest::addColumn<bool>("note");        // a line the new table does not hold: a backup is kept

    // clang-format off
    QTest::newRow("over the table beside the program") << "scores.txt" << "" << false;
    // The first save of a user's own table creates its folders: each must last too.
    QTest::newRow("a user's first save") << "home/.local/share/zelvara/scores.txt" << "app/scores.txt" << false;
    // The backup said to be kept is on the disk too, in the user's own folder.
    QTest::newRow("with a backup") << "scores.txt" << "" << true;
    QTest::newRow("a user's first save, with a backup") << "home/.local/share/zelvara/scores.txt" << "app/scores.txt"
                                                        << true;
    // clang-format on
}

void tst_ScorePowerCut::savedRunSurvives()
{
    QFETCH(QString, saved);
    QFETCH(QString, fallback);
    QFETCH(bool, note);

    if (::geteuid() != 0)
        QSKIP("mounting a file system image needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Ext4Image disk(dir.path());
    const QString failure = disk.make();
    if (!failure.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount an ext4 image here: ") + failure));

    // The table before the run is on the disk for good.
    const QString before = disk.path(fallback.isEmpty() ? saved : fallback);
    QVERIFY(QDir().mkpath(QFileInfo(before).absolutePath()));
    const QByteArray beforeBytes =
        readAll(fixture(QStringLiteral("three_records.txt"))) + (note ? QByteArray("a note\r\n") : QByteArray());
    writeFile(before, beforeBytes);
    ::sync();

    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    QStringList failures;
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    QStringList backups;
    dialogs.reportBackup = [&](const QString &text) { backups << text; };
    const RecordingOutcome outcome = enterRunInScoreFile(disk.path(saved), {30, 1, 0}, dialogs, ScoreLockWaitMs,
                                                         fallback.isEmpty() ? QString() : disk.path(fallback))
                                         .outcome;
    QCOMPARE(failures, QStringList());
    QCOMPARE(outcome, RecordingOutcome::Saved);

    QCOMPARE(disk.cutPower(), QString());
    QCOMPARE(disk.unmount(), QString());
    QCOMPARE(disk.mount(QStringLiteral("loop")), QString());
    const ScoreFileContents after = loadScoreFile(disk.path(saved));
    QCOMPARE(after.error, QString());
    QCOMPARE(after.records.size(), 10);
    QCOMPARE(after.records.mid(0, 4), (QList<ScoreRecord>{rec("Ada", 52, 2, 10), rec("Ben", 40, 3, 0),
                                                          rec("New", 30, 1, 0), rec("Cy", 20, 5, 0)}));
    // A backup lies beside the file that was written, never beside the shipped table.
    const QDir savedFolder = QFileInfo(disk.path(saved)).absoluteDir();
    const QStringList copies = savedFolder.entryList({QStringLiteral("*.bak")}, QDir::Files);
    QCOMPARE(copies.size(), note ? 1 : 0);
    QCOMPARE(backups.size(), note ? 1 : 0);
    if (note) {
        QCOMPARE(readAll(savedFolder.filePath(copies[0])), beforeBytes);
        QVERIFY2(backups[0].contains(savedFolder.filePath(copies[0])), qPrintable(backups[0]));
    }
    if (!fallback.isEmpty())
        QCOMPARE(QFileInfo(before).absoluteDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("scores.txt")});
}

QTEST_GUILESS_MAIN(tst_ScorePowerCut)
#include "tst_score_power_cut.moc"
