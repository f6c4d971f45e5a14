#ifndef ADVANCEDDIALOG_H
#define ADVANCEDDIALOG_H

#include "settings/promptdialogbase.h"

#include <QVector>

#include <memory>

class QComboBox;
class QPushButton;

namespace Ui {
class AdvancedDialog;
}

// Parameters of a phased therapy programme: warm-up, active and passive phases
// and fatigue detection. "确认" copies the form into the record (17 integers,
// in the order of the Field enumeration; a switch is 1 when on), "取消" leaves
// the record as it was. Until the first confirmation every value is 0.
class AdvancedDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    enum Field {
        PreheatContinueTime,
        PreheatAContinueTime,
        PreheatCompensate,
        PreheatFesSwitch,
        PreheatMaxPower,
        TransitionalFesRise,
        PositiveFChiXuTime,
        PositiveFControlSpeed,
        PositiveBChiXuTime,
        PositiveBSpeedCompensate,
        PositiveBResistance,
        TimeLimit,
        SpeedLimit,
        SkipPassive,
        NegativeSpeedCompensate,
        TiredContinueTime,
        TiredSpeedCompensate,
        FieldCount
    };

    explicit AdvancedDialog(QWidget *parent = nullptr);
    ~AdvancedDialog() override;

    // The record of the last confirmation (FieldCount values).
    QVector<int> getValue() const { return m_value; }

protected:
    void retranslateForm() override;

private slots:
    void on_confirm_Btn_clicked();
    void on_cancel_Btn_clicked();
    void on_skipPassive_Btn_clicked();
    void on_preheatFesSwitch_Btn_clicked();

private:
    void fillComboBoxes();
    QComboBox *comboBoxFor(Field field) const;
    static void showSwitch(QPushButton *button, bool on);

    std::unique_ptr<Ui::AdvancedDialog> ui;
    bool m_preheatFesOn = true;
    bool m_skipPassiveOn = true;
    QVector<int> m_value;
};

#endif // ADVANCEDDIALOG_H
