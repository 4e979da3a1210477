/*
 * Answers whichever modal dialog is active, as a user would, by polling every 5 ms, and notes each
 * one in seen. An input dialog gets the name typed and accepted, or is rejected when cancelPrompt
 * is set. A message box is accepted, and any other modal is closed. Each handled dialog adds one
 * Seen entry before it is dismissed.
 */
#ifndef ZELVARA_MODAL_ANSWERER_H
#define ZELVARA_MODAL_ANSWERER_H

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

/// Answers the modal dialogs a test provokes, as a user would, and notes what each said.
class ModalAnswerer : public QObject
{
public:
    struct Seen
    {
        QString kind; ///< "input", "message" or "other"
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString parentName;
        int maxLength = 0; ///< of an input's text field
    };

    /// name is typed at a name prompt; cancelPrompt cancels it instead.
    explicit ModalAnswerer(const QString &name = QString(), bool cancelPrompt = false)
        : m_name(name)
        , m_cancel(cancelPrompt)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        // Polling works because a modal dialog's exec runs a nested event loop, and this timer
        // keeps firing inside it.
        m_timer.start(5);
    }

    QList<Seen> seen;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // With no visible modal yet, the tick does nothing and the next one tries again.
        if (!modal || !modal->isVisible())
            return;
        Seen s;
        s.title = modal->windowTitle();
        s.parentName = modal->parentWidget() ? modal->parentWidget()->window()->objectName() : QString();
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            s.kind = QStringLiteral("input");
            // The label and the text already in the field, joined by a bar: label "Name:" with
            // text "Ann" gives "Name:|Ann".
            s.text = input->labelText() + QLatin1Char('|') + input->textValue();
            if (auto *field = input->findChild<QLineEdit *>())
                s.maxLength = field->maxLength();
            seen.append(s);
            if (m_cancel) {
                input->reject();
            } else {
                input->setTextValue(m_name);
                input->accept();
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            s.kind = QStringLiteral("message");
            s.text = box->text();
            s.icon = box->icon();
            s.buttons = box->standardButtons();
            seen.append(s);
            box->accept();
        } else {
            s.kind = QStringLiteral("other");
            seen.append(s);
            modal->close();
        }
    }

    QTimer m_timer;
    QString m_name;
    bool m_cancel = false;
};

#endif
