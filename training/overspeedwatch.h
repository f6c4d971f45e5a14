#ifndef OVERSPEEDWATCH_H
#define OVERSPEEDWATCH_H

// Watches the crank speeds for runaway: more than 40 records in a row above
// 99 r/min raise the over-speed prompt, whose countdown then stops the
// training; one record at 99 or below dismisses the prompt and starts the
// count again. The count lives for the whole process.
class OverSpeedWatch
{
public:
    static constexpr int SpeedLimit = 99;
    static constexpr int RecordLimit = 40;

    enum class Action { None, ShowPrompt, DismissPrompt };

    // fastestSpeed: the larger of the two crank speeds of a record.
    static Action onRecord(int fastestSpeed, bool promptVisible);
    static void clear() { s_count = 0; }
    static int count() { return s_count; }

private:
    static int s_count;
};

#endif // OVERSPEEDWATCH_H
