#include "app_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where each user's own data goes: the roaming application data folder on Windows (which
// XDG_DATA_HOME does not move), ~/.local/share elsewhere while XDG_DATA_HOME is unset.
QString usersOwnFolder()
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    return QDir::homePath() + QStringLiteral("/.local/share");
#endif
}

} // namespace

class tst_ScoresLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whichFileIsReadAndWhichIsSaved_data();
    void whichFileIsReadAndWhichIsSaved();
    void thisBuildsTable();
    void userDataFolder_data();
    void userDataFolder();
};

void tst_ScoresLocation::whichFileIsReadAndWhichIsSaved_data()
{
    QTest::addColumn<bool>("perUser");
    QTest::addColumn<bool>("besideExists");
    QTest::addColumn<bool>("userExists");
    QTest::addColumn<QString>("saved"); // "beside" or "user"
    QTest::addColumn<QString>("read");

    // clang-format off
    QTest::newRow("beside the program") << false << true << false << "beside" << "beside";
    QTest::newRow("beside, none there yet") << false << false << false << "beside" << "beside";
    QTest::newRow("beside, a user's file is ignored") << false << true << true << "beside" << "beside";
    QTest::newRow("user without a table reads the copy beside") << true << true << false << "user" << "beside";
    QTest::newRow("user with a table reads it") << true << true << true << "user" << "user";
    QTest::newRow("user with a table, none beside") << true << false << true << "user" << "user";
    // clang-format on
}

void tst_ScoresLocation::whichFileIsReadAndWhichIsSaved()
{
    QFETCH(bool, perUser);
    QFETCH(bool, besideExists);
    QFETCH(bool, userExists);
    QFETCH(QString, saved);
    QFETCH(QString, read);

    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("app")));
    const QString appDir = root.filePath(QStringLiteral("app"));
    const QString userDir = root.filePath(QStringLiteral("home/.local/share/zelvara"));
    const QString beside = appDir + QStringLiteral("/scores.txt");
    const QString user = userDir + QStringLiteral("/scores.txt");
    const auto create = [](const QString &path) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
               && file.write("\"Ada\",52,1,2\r\n") > 0;
    };
    if (besideExists)
        QVERIFY(create(beside));
    if (userExists)
        QVERIFY(create(user));

    const ScoresFile scores = scoresFile(appDir, perUser ? userDir : QString());
    QCOMPARE(QDir::fromNativeSeparators(scores.path), saved == QLatin1String("user") ? user : beside);
    QCOMPARE(QDir::fromNativeSeparators(scores.pathToRead()), read == QLatin1String("user") ? user : beside);

    // Finding the table creates nothing: the user's folder and file come with the first save.
    QCOMPARE(QFileInfo::exists(userDir), userExists);
    QCOMPARE(QFileInfo::exists(beside), besideExists);
}

void tst_ScoresLocation::thisBuildsTable()
{
    // The program names itself "zelvara" and no organisation; its data folder is
    // ~/.local/share/zelvara when XDG_DATA_HOME is unset.
    QCoreApplication::setApplicationName(QStringLiteral("zelvara"));
    qunsetenv("XDG_DATA_HOME");
    const QString appDir = QStringLiteral("/opt/zelvara");
    const ScoresFile scores = scoresFile(appDir);
#ifdef ZELVARA_PER_USER_SCORES
    QCOMPARE(QDir::fromNativeSeparators(scores.path), usersOwnFolder() + QStringLiteral("/zelvara/scores.txt"));
    QCOMPARE(QDir::fromNativeSeparators(scores.fallback), appDir + QStringLiteral("/scores.txt"));
#else
    // The build tree, a portable folder, an install into a folder of the user's own.
    QCOMPARE(QDir::fromNativeSeparators(scores.path), appDir + QStringLiteral("/scores.txt"));
    QVERIFY(scores.fallback.isEmpty());
#endif
}

void tst_ScoresLocation::userDataFolder_data()
{
    QTest::addColumn<QByteArray>("xdgDataHome"); // empty: unset
    QTest::addColumn<QString>("folder");         // "~": the user's own data folder; or absolute

#ifdef Q_OS_WIN
    // The user's roaming application data folder, as every Windows program keeps it.
    QTest::newRow("unset") << QByteArray() << "~/zelvara";
    QTest::newRow("set, as by a POSIX shell") << QByteArray("/srv/data") << "~/zelvara";
    return;
#endif
    QTest::newRow("unset") << QByteArray() << "~/zelvara";
    QTest::newRow("absolute") << QByteArray("/srv/data") << "/srv/data/zelvara";
    // The base directory rules make a relative path invalid: ignored, whatever the working folder.
    QTest::newRow("relative") << QByteArray("data") << "~/zelvara";
    QTest::newRow("relative with a dot") << QByteArray("./share") << "~/zelvara";
}

void tst_ScoresLocation::userDataFolder()
{
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, folder);

    QCoreApplication::setApplicationName(QStringLiteral("zelvara"));
    if (xdgDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdgDataHome);
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString found = QDir::fromNativeSeparators(::userDataFolder());
    QVERIFY(QDir::setCurrent(before));
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(found, folder.startsWith(u'~') ? usersOwnFolder() + folder.mid(1) : folder);
}

QTEST_GUILESS_MAIN(tst_ScoresLocation)
#include "tst_scores_location.moc"
