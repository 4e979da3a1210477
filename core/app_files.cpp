#include "app_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString applicationDirectory()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString appFilePath(const QString &dir, const QString &fileName)
{
    QString path = QDir::toNativeSeparators(dir);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + fileName;
}

QString ScoresFile::pathToRead() const
{
    // Asking never creates anything: the user's file appears with their first entry. A link
    // there is the user's table even when it leads nowhere or loops, so that its fault is
    // found when the table is read, not after a name was asked.
    const QFileInfo user(path);
    return fallback.isEmpty() || user.exists() || user.isSymLink() ? path : fallback;
}

ScoresFile scoresFile(const QString &appDir, const QString &userDataDir)
{
    const QString beside = appFilePath(appDir, QLatin1String(ScoresFileName));
    if (userDataDir.isEmpty())
        return {beside, QString()};
    return {appFilePath(userDataDir, QLatin1String(ScoresFileName)), beside};
}

QString userDataFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A relative XDG_DATA_HOME would be taken from the working folder, and the
    // user's table would seem lost whenever the program started from another
    // one. The base directory rules say to ignore it.
    const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdgDataHome.isEmpty() && QDir::isRelativePath(xdgDataHome))
        return QDir::homePath() + QStringLiteral("/.local/share/") + QCoreApplication::applicationName();
#endif
    // The application name "zelvara", with no organisation, makes this ~/.local/share/zelvara.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

ScoresFile scoresFile(const QString &appDir)
{
#ifdef ZELVARA_PER_USER_SCORES
    return scoresFile(appDir, userDataFolder());
#else
    return scoresFile(appDir, QString());
#endif
}
