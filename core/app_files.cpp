#include "app_files.h"

#include <QCoreApplication>
#include <QDir>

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

QString scoresFilePath(const QString &appDir)
{
    return appFilePath(appDir, QLatin1String(ScoresFileName));
}
