#ifndef FESTOTALPARAMDIALOG_H
#define FESTOTALPARAMDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class FesTotalParamDialog;
}

// Edits one global stimulation parameter of the FES page with a slider.
// Cancelling keeps the value the dialog was opened with.
class FesTotalParamDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit FesTotalParamDialog(QWidget *parent = nullptr);
    ~FesTotalParamDialog() override;

    void setTitleAndUnit(const QString &title, const QString &unit);
    void setRange(int min, int max);
    void setValue(int value);
    int getValue() const { return m_value; }

public slots:
    void on_cancel_Btn_clicked();
    void on_confirm_Btn_clicked();
    void on_minus_Btn_clicked();
    void on_plus_Btn_clicked();
    void on_slider_valueChanged(int value);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::FesTotalParamDialog> ui;
    int m_value = 0;
};

#endif // FESTOTALPARAMDIALOG_H
