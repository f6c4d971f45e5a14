#ifndef QUITGAMEDIALOG_H
#define QUITGAMEDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class QuitGameDialog;
}

// Asks whether the running game and its training should really be left; the
// run page reads the answer with getResult() once the dialog has closed.
class QuitGameDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit QuitGameDialog(QWidget *parent = nullptr);
    ~QuitGameDialog() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::QuitGameDialog> ui;
};

#endif // QUITGAMEDIALOG_H
