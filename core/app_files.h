#ifndef ZELVARA_APP_FILES_H
#define ZELVARA_APP_FILES_H

#include <QString>

/// The folder that holds the executable, its card pictures, scores.txt and the help document.
QString applicationDirectory();

/// dir and fileName joined with the platform's own separator.
QString appFilePath(const QString &dir, const QString &fileName);

inline const char *const ScoresFileName = "scores.txt";
inline const char *const HelpFileName = "ZelvaraHelp.pdf";

/// Where the high-score table is kept: the file that saving writes and, while that file
/// does not exist, the table read in its place.
struct ScoresFile
{
    QString path;     ///< Saving writes this file, creating its folder first.
    QString fallback; ///< Read while path does not exist; empty when there is none.

    /// The file that holds the table now: path once it exists, the fallback until then.
    QString pathToRead() const;
};

/// The table of a program whose files are in appDir. With userDataDir empty it is
/// scores.txt beside the program; otherwise it is the user's own scores.txt in
/// userDataDir, which starts from the copy beside the program.
ScoresFile scoresFile(const QString &appDir, const QString &userDataDir);

/// This program's own folder in the user's data folder: $XDG_DATA_HOME/zelvara, or ~/.local/share/zelvara when
/// XDG_DATA_HOME is unset, empty or relative (the base directory rules make a relative one invalid).
QString userDataFolder();

/// The table of this program: in the user's data folder (~/.local/share/zelvara) when it
/// was built for a system-wide install, beside the program otherwise. Every reader and
/// writer of the scores gets its paths here.
ScoresFile scoresFile(const QString &appDir);

#endif
