#ifndef ZELVARA_APP_FILES_H
#define ZELVARA_APP_FILES_H

#include <QString>

/// The folder that holds the executable, its card pictures, scores.txt and the help document.
QString applicationDirectory();

/// dir and fileName joined with the platform's own separator.
QString appFilePath(const QString &dir, const QString &fileName);

inline const char *const ScoresFileName = "scores.txt";

/// The high-score file of the program whose files are in appDir. Every reader and writer of the scores
/// gets its path here.
QString scoresFilePath(const QString &appDir);
inline const char *const HelpFileName = "ZelvaraHelp.pdf";

#endif
