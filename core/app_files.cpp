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
    // Asking never creates anything: the user's file appears with their first entry.
    return fallback.isEmpty() || QFileInfo::exists(path) ? path : fallback;
}

ScoresFile scoresFile(const QString &appDir, const QString &userDataDir)
{
    const QString beside = appFilePath(appDir, QLatin1String(ScoresFileName));
    if (userDataDir.isEmpty())
        return {beside, QString()};
    return {appFilePath(userDataDir, QLatin1String(ScoresFileName)), beside};
}

ScoresFile scoresFile(const QString &appDir)
{
#ifdef ZELVARA_PER_USER_SCORES
    // The application name "zelvara", with no organisation, makes this ~/.local/share/zelvara.
    return scoresFile(appDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
#else
    return scoresFile(appDir, QString());
#endif
}
