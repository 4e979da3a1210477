#ifndef ZELVARA_DOCUMENT_OPENER_H
#define ZELVARA_DOCUMENT_OPENER_H

#include <QObject>
#include <QString>

/// Hands a document or a web address to the desktop's opener (xdg-open; on Windows the
/// shell's own "open", as a double click in Explorer), as its one argument and with no
/// command interpreter between, and tells when the desktop could not open it and why: the
/// document is not there (checked before the opener starts, and the opener's own status for
/// a file that does not exist, 2), or nothing could open it (no opener, an opener that could
/// not start, or one that ended with another failure status: no program for the document or
/// the page). The help document and the About box's link both go through it. The opener and
/// the viewer it starts are never stopped by this program: they run on when it ends.
class DocumentOpener : public QObject
{
    Q_OBJECT

public:
    /// Why the desktop could not open a document or a page.
    enum class Failure {
        NoProgram, ///< nothing could open it
        Missing,   ///< the document is not there
    };
    Q_ENUM(Failure)

    explicit DocumentOpener(QObject *parent = nullptr);
    ~DocumentOpener() override;

    /// The opener: a program name looked up on PATH, or a path to a program (on Windows,
    /// empty for the shell's own).
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }

    /// Starts the opener on the document's path or the web address; failed() follows if it
    /// cannot open it.
    void open(const QString &target);

    /// As open(), for a document on disk: one that is not there is reported missing at once,
    /// and the opener is not started.
    void openFile(const QString &path);

Q_SIGNALS:
    /// The desktop could not open the document or the page.
    void failed(const QString &target, DocumentOpener::Failure why);

private:
#ifdef Q_OS_WIN
    // Empty: the shell opens it, as Explorer does on a double click.
    QString m_program;
#else
    QString m_program = QStringLiteral("xdg-open");
#endif
};

#endif
