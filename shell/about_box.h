#ifndef ZELVARA_ABOUT_BOX_H
#define ZELVARA_ABOUT_BOX_H

#include <QDialog>

/// ZelvaraAbout: the product's name, version and description, the maker's notice (a link
/// to the maker's web page) and "OK". Shown modeless; it deletes itself when closed.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

Q_SIGNALS:
    /// The maker's notice was clicked (or pressed with Enter or Space): its web page is to open.
    void linkActivated(const QString &address);
};

#endif
