#ifndef NOTICEDIALOG_H
#define NOTICEDIALOG_H

#include "settings/promptdialogbase.h"

#include <QPointer>

#include <memory>

namespace Ui {
class NoticeDialog;
}

// Tells the operator about a failure in the console's own dialog style: a
// title, what happened and what to do, and one button that closes it.
class NoticeDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit NoticeDialog(QWidget *parent = nullptr);
    ~NoticeDialog() override;

    // Texts are given translated; they stay as given until set again.
    void setNotice(const QString &title, const QString &text);
    QString title() const { return m_title; }
    QString text() const { return m_text; }

    // Shows a notice without waiting for the answer, so it may be called from
    // any handler (a transport's included). The dialog blocks the windows
    // behind it until it is closed, and deletes itself then. A notice with the
    // same title and text still open is not shown twice; it is returned.
    static NoticeDialog *showNotice(const QString &title, const QString &text);

    // Shows a notice raised above every window and waits until it is
    // answered. Not for a transport's handlers: use showNotice there.
    static void execNotice(const QString &title, const QString &text);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::NoticeDialog> ui;
    QString m_title;
    QString m_text;
};

#endif // NOTICEDIALOG_H
