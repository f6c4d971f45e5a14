#ifndef FESSTATUSCHIP_H
#define FESSTATUSCHIP_H

#include "training/motiontypes.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QEvent;

namespace Ui {
class FesStatusChip;
}

// The FES boxes at a glance, on the title bar and the home page: which boxes
// are connected and their batteries; while a pure FES treatment runs (also
// when the therapist left its page and kept it running), that it stimulates,
// the minutes left, and a stop. Shown only where the installation names an
// FES hub.
class FesStatusChip : public QWidget
{
    Q_OBJECT
public:
    explicit FesStatusChip(QWidget *parent = nullptr);
    ~FesStatusChip() override;

    bool isStimulating() const { return m_stimulating; }
    QString stateText() const;

public slots:
    void slotDeviceStateChanged(QList<uint8_t> states);
    void slotBatteryChanged(int deviceNo, int batteryValue);
    void slotMotionStateChanged(MotionState state);
    void slotTreatmentMinutes(int remainingMinutes);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_stop_Btn_clicked();

private:
    void showState();

    std::unique_ptr<Ui::FesStatusChip> ui;
    std::array<bool, 4> m_connected{};
    std::array<int, 4> m_battery{};
    bool m_stimulating = false;
    int m_minutesLeft = 0;
};

#endif // FESSTATUSCHIP_H
