/*
 * Shows a two-answer question whose title, text and button captions are stored and laid over the
 * form after every retranslation; ask opens it without waiting and reports the answer to a
 * callback once it closes.
 */
#include "settings/questiondialog.h"
#include "ui_questiondialog.h"

#include "app/logcategories.h"

QuestionDialog::QuestionDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::QuestionDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

QuestionDialog::~QuestionDialog() = default;

void QuestionDialog::setQuestion(const QString &title, const QString &text, const QString &confirmText,
                                 const QString &cancelText)
{
    m_title = title;
    m_text = text;
    m_confirmText = confirmText;
    m_cancelText = cancelText;
    retranslateForm();
}

void QuestionDialog::retranslateForm()
{
    ui->retranslateUi(this);
    // An empty title or caption keeps the form's own translated text.
    if (!m_title.isEmpty())
        ui->title_Label->setText(m_title);
    ui->question_Label->setText(m_text);
    if (!m_confirmText.isEmpty())
        ui->confirm_Btn->setText(m_confirmText);
    if (!m_cancelText.isEmpty())
        ui->cancel_Btn->setText(m_cancelText);
}

QuestionDialog *QuestionDialog::ask(const QString &title, const QString &text, const QString &confirmText,
                                    const QString &cancelText, std::function<void(bool confirmed)> answered)
{
    qCInfo(lcSettings).noquote() << "question asked:" << text;
    auto *dialog = new QuestionDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setQuestion(title, text, confirmText, cancelText);
    // finished fires for any close; the base resets the result to cancel on each showing, so a
    // close without a button reports false.
    connect(dialog, &QDialog::finished, dialog, [dialog, answered] {
        const bool confirmed = dialog->isConfirmed();
        qCInfo(lcSettings).noquote() << "question answered:" << (confirmed ? "confirm" : "cancel");
        // An empty callback is allowed: the answer is then only logged.
        if (answered)
            answered(confirmed);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
