#ifndef ZELVARA_APP_FILES_H
#define ZELVARA_APP_FILES_H

#include <QString>

/// The folder that holds the executable, its card pictures, scores.txt and the help document.
QString applicationDirectory();

/// dir and fileName joined with the platform's own separator.
QString appFilePath(const QString &dir, const QString &fileName);

inline const char *const ScoresFileName = "scores.txt";
inline const char *const HelpFileName = "ZelvaraHelp.pdf";

#endif
