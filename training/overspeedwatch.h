#ifndef OVERSPEEDWATCH_H
#define OVERSPEEDWATCH_H

// Watches the crank speeds for runaway: more than 40 records in a row above
// 99 r/min raise the over-speed prompt, whose countdown then stops the
// motor; one record at 99 or below dismisses the prompt and starts the count
// again. The owner of motion keeps the one watch of the process.
class OverSpeedWatch
{
public:
    static constexpr int SpeedLimit = 99;
    static constexpr int RecordLimit = 40;

    enum class Action { None, ShowPrompt, DismissPrompt };

    // fastestSpeed: the larger of the two crank speeds of a record.
    Action onRecord(int fastestSpeed, bool promptVisible);
    void clear() { m_count = 0; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

#endif // OVERSPEEDWATCH_H
