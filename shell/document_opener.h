#ifndef ZELVARA_DOCUMENT_OPENER_H
#define ZELVARA_DOCUMENT_OPENER_H

#include <QObject>
#include <QString>

/// Hands a document to the desktop's opener (xdg-open), with the document's path as its one
/// argument and no shell between, and tells when the desktop could not open it: no opener,
/// an opener that could not start, or one that ended with a failure status (no program for
/// the document). The opener and the viewer it starts are never stopped by this program:
/// they run on when it ends.
class DocumentOpener : public QObject
{
    Q_OBJECT

public:
    explicit DocumentOpener(QObject *parent = nullptr);
    ~DocumentOpener() override;

    /// The opener: a program name looked up on PATH, or a path to a program.
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }

    /// Starts the opener on the document; failed() follows if it cannot open it.
    void open(const QString &path);

Q_SIGNALS:
    /// The desktop could not open the document.
    void failed(const QString &path);

private:
    QString m_program = QStringLiteral("xdg-open");
};

#endif
