#ifndef CHANNELDIALOG_H
#define CHANNELDIALOG_H

#include "fes/channeldialogbase.h"

#include <memory>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class ChannelDialog;
}

// One channel in FES cycling: the muscle it stimulates (left side ids 1-15,
// right side 16-30, in the order of the recipe files) and its settings.
class ChannelDialog : public ChannelDialogBase
{
    Q_OBJECT
public:
    // The muscle buttons' name stems, in muscle order 1-15.
    static const char *const MuscleStems[FesChannel::MusclesPerSide];

    explicit ChannelDialog(QWidget *parent = nullptr);
    ~ChannelDialog() override;

    // Checks and clicks the muscle's button; any other id (0: none) clears
    // the choice.
    void selectMuscle(int muscleId);
    int muscleId() const { return m_muscleId; }
    // While a training runs only the currents may change.
    void setRunning(bool running);

    ST_MuscleParam getMuscleParam() const override;

    // A muscle's name in the interface language; empty outside 1-30.
    static QString muscleNameOf(int muscleId);
    // The muscle picture of a button name: "<stem>L_Btn" and "<stem>R_Btn"
    // show the same picture.
    static QString musclePicturePathOf(const QString &buttonName);

public slots:
    void slotButtonClicked(int id);
    void slotButtonClicked(QAbstractButton *button);

protected:
    bool mayConfirm() override;
    void retranslateDialog() override;

private:
    void buildMuscleGroup();
    void clearMuscle();

    std::unique_ptr<Ui::ChannelDialog> ui;
    QButtonGroup *m_muscles;
    int m_muscleId = 0;
    QString m_muscleName;
    ST_MuscleParam m_confirmedMuscle;
};

#endif // CHANNELDIALOG_H
