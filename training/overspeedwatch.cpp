#include "training/overspeedwatch.h"

int OverSpeedWatch::s_count = 0;

OverSpeedWatch::Action OverSpeedWatch::onRecord(int fastestSpeed, bool promptVisible)
{
    if (fastestSpeed <= SpeedLimit) {
        s_count = 0;
        return Action::DismissPrompt;
    }
    if (++s_count > RecordLimit && !promptVisible) {
        s_count = 0;
        return Action::ShowPrompt;
    }
    return Action::None;
}
