#ifndef QUESTIONDIALOG_H
#define QUESTIONDIALOG_H

#include "settings/promptdialogbase.h"

#include <functional>
#include <memory>

namespace Ui {
class QuestionDialog;
}

// Asks the operator to choose between two ways on, in the console's dialog
// style: a title, the question, and a button for each answer.
class QuestionDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit QuestionDialog(QWidget *parent = nullptr);
    ~QuestionDialog() override;

    // Texts are given translated.
    void setQuestion(const QString &title, const QString &text, const QString &confirmText,
                     const QString &cancelText);
    QString text() const { return m_text; }

    // Shows the question without waiting; answered() gets true for the
    // confirm button, false for the other (or a close). The dialog blocks the
    // windows behind it until answered, and deletes itself then.
    static QuestionDialog *ask(const QString &title, const QString &text, const QString &confirmText,
                               const QString &cancelText, std::function<void(bool confirmed)> answered);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::QuestionDialog> ui;
    QString m_title;
    QString m_text;
    QString m_confirmText;
    QString m_cancelText;
};

#endif // QUESTIONDIALOG_H
