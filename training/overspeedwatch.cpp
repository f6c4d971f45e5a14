/*
 * Turns each record's fastest crank speed into a prompt action; the 41st fast record in a row
 * shows it.
 */
#include "training/overspeedwatch.h"

OverSpeedWatch::Action OverSpeedWatch::onRecord(int fastestSpeed, bool promptVisible)
{
    if (fastestSpeed <= SpeedLimit) {
        m_count = 0;
        return Action::DismissPrompt;
    }
    if (++m_count > RecordLimit && !promptVisible) {
        m_count = 0;
        return Action::ShowPrompt;
    }
    return Action::None;
}
