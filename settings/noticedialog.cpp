/*
 * Shows one-button notices: the given title and text are laid over the form after each
 * retranslation; showNotice opens one without waiting, reusing an identical open one, and
 * execNotice waits for the answer.
 */
#include "settings/noticedialog.h"
#include "ui_noticedialog.h"

#include "app/logcategories.h"

#include <QApplication>

NoticeDialog::NoticeDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::NoticeDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, nullptr);
}

NoticeDialog::~NoticeDialog() = default;

void NoticeDialog::setNotice(const QString &title, const QString &text)
{
    m_title = title;
    m_text = text;
    retranslateForm();
}

void NoticeDialog::retranslateForm()
{
    ui->retranslateUi(this);
    // An empty title keeps the form's own translated title.
    if (!m_title.isEmpty())
        ui->title_Label->setText(m_title);
    ui->noticeMsg_Label->setText(m_text);
}

NoticeDialog *NoticeDialog::showNotice(const QString &title, const QString &text)
{
    // Only a visible top-level notice with exactly the same title and text counts as the same
    // notice.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *open = qobject_cast<NoticeDialog *>(widget);
        if (open && open->isVisible() && open->m_title == title && open->m_text == text)
            return open;
    }
    qCInfo(lcSettings).noquote() << "notice shown:" << text;
    auto *dialog = new NoticeDialog;
    // Deleted when closed, so a caller must not keep the returned pointer past the close.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setNotice(title, text);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void NoticeDialog::execNotice(const QString &title, const QString &text)
{
    qCInfo(lcSettings).noquote() << "notice shown:" << text;
    NoticeDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setNotice(title, text);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.exec();
}
