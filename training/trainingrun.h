#ifndef TRAININGRUN_H
#define TRAININGRUN_H

#include "comm/realtimerecord.h"
#include "data/datarecords.h"
#include "training/motiontypes.h"
#include "training/spasmrule.h"
#include "training/trainingsamples.h"
#include "training/trainingsession.h"

#include <optional>

// One training as the owner of motion runs it, without widgets: the record it
// was set up with and its live settings (speed, resistance, direction), the
// run state and countdown with the time accounting, the spasms, the report
// samples and the distances, and the report figures made of them.
class TrainingRun
{
public:
    // The run page shows a new training: nothing is counted yet.
    void prepare(const TrainingPlan &plan);
    bool isPrepared() const { return m_prepared; }
    const TrainingPlan &plan() const { return m_plan; }
    // The live record: what CMD_BICYCLE_PARAM sends.
    ST_BicycleParam &param() { return m_param; }
    const ST_BicycleParam &param() const { return m_param; }

    // Start or resume; true for a fresh start.
    bool start();
    void pause();
    void stop();
    bool isRunning() const { return m_session.runState() == E_RUN_RUNNING; }
    bool isPaused() const { return m_session.runState() == E_RUN_PAUSED; }
    bool isActive() const { return isRunning() || isPaused(); }
    const TrainingSession &session() const { return m_session; }

    // The speed the run page shows and counts with (0 in active mode).
    int shownSpeed() const { return m_shownSpeed; }
    void setSpeed(int rpm);
    void setResistance(int level);
    void setDirection(int direction);
    quint8 direction() const { return m_param.trainDirection; }

    // One record of the running training. sample: whether it goes into the
    // report's samples. A new spasm is returned.
    std::optional<SpasmRule::Spasm> onRecord(const RealTimeRecord &record, bool sample);
    // A spasm's prompt is open (or about to be): the next spasm flag is the same spasm.
    bool spasmOutstanding() const { return m_spasmOutstanding; }
    void spasmResumed() { m_spasmOutstanding = false; }

    // One countdown second, with its resistance sample.
    TrainingSession::Tick tick();

    // The report's figures so far (the patient's fields are the page's).
    ST_TrainReport figures() const;

    // What a record weighs for the readouts and the accounting: in an
    // upper-and-lower training the lower crank stands while a spasm's prompt
    // is open.
    RealTimeRecord effective(const RealTimeRecord &record) const;

private:
    int measuredSpeed(const RealTimeRecord &record) const;

    bool m_prepared = false;
    TrainingPlan m_plan;
    ST_BicycleParam m_param;
    int m_shownSpeed = 0;
    TrainingSession m_session;
    TrainingSamples m_samples;
    SpasmRule m_spasmRule;
    bool m_spasmOutstanding = false;
    int m_spasmTimes = 0;
    float m_upperLength = 0;
    float m_lowerLength = 0;
    QString m_startTime;
};

#endif // TRAININGRUN_H
