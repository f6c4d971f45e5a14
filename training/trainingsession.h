#ifndef TRAININGSESSION_H
#define TRAININGSESSION_H

#include <QtGlobal>

// Run state of the run page's training (E_RUN_STATE values).
enum E_RUN_STATE : quint8 {
    E_RUN_RUNNING = 1,
    E_RUN_PAUSED = 2,
    E_RUN_STOPPED = 3
};

// The training on the run page without its widgets: whether it runs, is
// paused or stopped, whether it was started since the page was shown, the
// seconds left, and the time accounting of each counted second by the mode the
// controller reports (active, passive, both or none).
class TrainingSession
{
public:
    // What one countdown second did.
    enum class Tick {
        Expired,  // no time was left: nothing counted, the countdown ends
        Counting, // a second counted, time remains
        Finished  // the last second counted: the training ends now
    };

    // The page was shown: idle, not started.
    void reset();
    void setTrainMinutes(int minutes) { m_remainSeconds = minutes * 60; }

    // Start or resume. A fresh start (not started since the page was shown)
    // clears the counted times and returns true.
    bool start();
    void pause();
    void stop();

    // The controller's mode and the measured speed of the latest record.
    void noteRecord(int deviceMode, int measuredSpeed);
    // One countdown second; setSpeed is the speed the page shows (mode 2
    // counts as active only when the measured speed is above it).
    Tick tick(int setSpeed);

    // After an emergency or when the report has taken them.
    void clearActivePassive() { m_activeSeconds = m_passiveSeconds = 0; }
    void clearTrainSeconds() { m_trainSeconds = 0; }

    quint8 runState() const { return m_runState; }
    // 0 not started since the page was shown, 1 running, 2 paused.
    quint8 trainingFlag() const { return m_trainingFlag; }
    bool isTraining() const { return m_trainingFlag == 1; }
    int remainSeconds() const { return m_remainSeconds; }
    // Remaining time as the page shows it: whole minutes, the running one included.
    int shownMinutes() const { return m_remainSeconds / 60 + 1; }
    int trainSeconds() const { return m_trainSeconds; }
    int activeSeconds() const { return m_activeSeconds; }
    int passiveSeconds() const { return m_passiveSeconds; }
    int deviceMode() const { return m_deviceMode; }
    int measuredSpeed() const { return m_measuredSpeed; }

private:
    void accountSecond(int setSpeed);

    quint8 m_runState = E_RUN_STOPPED;
    quint8 m_trainingFlag = 0;
    int m_remainSeconds = 0;
    int m_trainSeconds = 0;
    int m_activeSeconds = 0;
    int m_passiveSeconds = 0;
    int m_deviceMode = 0;
    int m_measuredSpeed = 0;
};

#endif // TRAININGSESSION_H
