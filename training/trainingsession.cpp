/*
 * Keeps the run state and the countdown. noteRecord stores the latest controller mode and measured
 * speed, and each tick consumes one second and credits it by that mode. setTrainMinutes must run
 * before the first tick.
 */
#include "training/trainingsession.h"

#include "training/devicemodes.h"

void TrainingSession::reset()
{
    // Counted seconds are cleared by the next fresh start, not here.
    m_trainingFlag = 0;
    m_runState = E_RUN_STOPPED;
}

bool TrainingSession::start()
{
    // A start is fresh only when the flag is 0. pause sets the flag to 2 and stop leaves it as it
    // is, so a start after either one resumes.
    const bool fresh = m_trainingFlag == 0;
    if (fresh) {
        m_trainSeconds = 0;
        clearActivePassive();
    }
    m_trainingFlag = 1;
    m_runState = E_RUN_RUNNING;
    return fresh;
}

void TrainingSession::pause()
{
    m_runState = E_RUN_PAUSED;
    m_trainingFlag = 2;
}

void TrainingSession::stop()
{
    m_runState = E_RUN_STOPPED;
}

void TrainingSession::noteRecord(int deviceMode, int measuredSpeed)
{
    m_deviceMode = deviceMode;
    m_measuredSpeed = measuredSpeed;
}

TrainingSession::Tick TrainingSession::tick(int setSpeed)
{
    // For example, one minute is 60 seconds: the 60th tick reaches 0 and returns Finished, and a
    // further tick goes to -1 and returns Expired without counting.
    --m_remainSeconds;
    if (m_remainSeconds < 0)
        return Tick::Expired;
    ++m_trainSeconds;
    accountSecond(setSpeed);
    return m_remainSeconds > 0 ? Tick::Counting : Tick::Finished;
}

void TrainingSession::accountSecond(int setSpeed)
{
    // Mode Both credits active and passive time, so their sum can exceed trainSeconds. Mode
    // Nothing credits neither.
    switch (DeviceModes::accounting(m_deviceMode)) {
    case DeviceModes::Accounting::Active: ++m_activeSeconds; break;
    case DeviceModes::Accounting::Passive: ++m_passiveSeconds; break;
    case DeviceModes::Accounting::Both:
        ++m_activeSeconds;
        ++m_passiveSeconds;
        break;
    case DeviceModes::Accounting::ActiveWhenFaster:
        // For example, measured 12 against shown 10 counts as active, and an equal speed counts as
        // passive.
        if (m_measuredSpeed > setSpeed)
            ++m_activeSeconds;
        else
            ++m_passiveSeconds;
        break;
    case DeviceModes::Accounting::Nothing: break;
    }
}
