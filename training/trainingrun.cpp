/*
 * Keeps one training's state apart from its widgets. prepare copies a plan and clears everything,
 * and start, pause and stop drive the TrainingSession. onRecord feeds each controller record to
 * the session, the distances, the samples and the spasm rule, and tick counts seconds. A new spasm
 * sets m_spasmOutstanding until spasmResumed clears it.
 */
#include "training/trainingrun.h"

#include "training/balancerule.h"

#include <QDateTime>

#include <algorithm>

namespace {
// Shown speeds are capped at 100. A record's distance counts become metres: for example, 250
// counts are 150 m.
constexpr int ShownSpeedCap = 100;
constexpr double MetresPerCount = 0.6;
} // namespace

void TrainingRun::prepare(const TrainingPlan &plan)
{
    m_prepared = true;
    m_plan = plan;
    m_param = plan.param;
    // The copied plan must not start the controller, so the run command begins at stop.
    m_param.controlState = E_CONTROL_STOP;
    // In active mode the patient sets the pace, so the shown speed is 0.
    m_shownSpeed = plan.param.trainMode == E_MODE_ACTIVE ? 0 : plan.param.trainSpeed;
    m_session.reset();
    m_session.setTrainMinutes(plan.param.trainTime);
    m_samples.clear();
    m_spasmRule.reset();
    m_spasmOutstanding = false;
    m_spasmTimes = 0;
    m_upperLength = m_lowerLength = 0;
    m_startTime.clear();
}

bool TrainingRun::start()
{
    // Only a fresh start, the first since prepare, restarts the samples and stamps the start time;
    // a resume keeps both.
    const bool fresh = m_session.start();
    if (fresh) {
        m_samples.clear();
        m_startTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return fresh;
}

void TrainingRun::pause()
{
    m_session.pause();
}

void TrainingRun::stop()
{
    // The counts stay for the report. Only the open spasm is dropped, so a later flag can raise a
    // new one.
    m_session.stop();
    m_spasmOutstanding = false;
}

void TrainingRun::setSpeed(int rpm)
{
    m_shownSpeed = rpm;
    m_param.trainSpeed = quint8(rpm);
}

void TrainingRun::setResistance(int level)
{
    m_param.trainResistance = quint8(level);
}

void TrainingRun::setDirection(int direction)
{
    m_param.trainDirection = quint8(direction);
}

RealTimeRecord TrainingRun::effective(const RealTimeRecord &record) const
{
    RealTimeRecord weighed = record;
    // onRecord applies this first, so the measured speed and the samples see the lower speed and
    // power as zero.
    if (m_param.trainLimp == E_PART_UPPER_AND_LOWER && m_spasmOutstanding) {
        weighed.lowerSpeed = 0;
        weighed.lowerPower = 0;
    }
    return weighed;
}

int TrainingRun::measuredSpeed(const RealTimeRecord &record) const
{
    // The trained part picks whose speed counts. An upper-and-lower training reports the cap, 100.
    switch (m_param.trainLimp) {
    case E_PART_LOWER: return std::min<int>(record.lowerSpeed, ShownSpeedCap);
    case E_PART_UPPER_AND_LOWER: return ShownSpeedCap;
    default: return std::min<int>(record.upperSpeed, ShownSpeedCap);
    }
}

std::optional<SpasmRule::Spasm> TrainingRun::onRecord(const RealTimeRecord &incoming, bool sample)
{
    const RealTimeRecord record = effective(incoming);
    m_session.noteRecord(record.deviceMode, measuredSpeed(record));
    // Each record replaces the distances rather than adding to them.
    m_upperLength = float(record.upperDistance * MetresPerCount);
    m_lowerLength = float(record.lowerDistance * MetresPerCount);
    if (sample) {
        m_samples.addLeftShare(BalanceRule::sides(m_param.trainLimp, record).left);
        m_samples.addSpeed(record.fastestSpeed());
    }
    std::optional<SpasmRule::Spasm> spasm =
        m_spasmRule.onRecord(record.spasm == 1, m_spasmOutstanding, direction());
    if (!spasm)
        return spasm;
    // The controller reverses by itself; the run follows its direction.
    m_spasmOutstanding = true;
    m_spasmTimes = spasm->count;
    m_param.trainDirection = spasm->resumeDirection;
    return spasm;
}

TrainingSession::Tick TrainingRun::tick()
{
    const TrainingSession::Tick tick = m_session.tick(m_shownSpeed);
    // An expired tick counted no second, so it adds no resistance sample.
    if (tick != TrainingSession::Tick::Expired)
        m_samples.addResistance(m_param.trainResistance);
    return tick;
}

ST_TrainReport TrainingRun::figures() const
{
    ST_TrainReport report;
    report.trainMode = m_param.trainMode;
    report.bodyIndex = m_param.trainLimp;
    report.startTimeStr = m_startTime;
    report.trainTime = m_session.trainSeconds();
    report.activeTime = m_session.activeSeconds();
    report.passiveTime = m_session.passiveSeconds();
    report.spasmTimes = m_spasmTimes;
    report.upLimpLength = m_upperLength;
    report.downLimpLength = m_lowerLength;
    report.setSpeed = m_param.trainSpeed;
    report.setResistance = m_param.trainResistance;
    report.trainDirection = m_param.trainDirection;
    report.spasmProtect = m_param.spasmProtect;
    report.spasmLevel = m_param.spasmLevel;
    m_samples.computeReportFigures(m_param.trainLimp, m_param.trainResistance, m_shownSpeed, report);
    return report;
}
