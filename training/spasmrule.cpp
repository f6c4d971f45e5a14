/*
 * Counts flagged records while no prompt is open, gives the opposite direction to resume in, and
 * restarts the count at the stopping spasm.
 */
#include "training/spasmrule.h"

std::optional<SpasmRule::Spasm> SpasmRule::onRecord(bool spasmFlag, bool promptOpen, quint8 direction)
{
    if (!spasmFlag || promptOpen)
        return std::nullopt;
    Spasm spasm;
    spasm.count = ++m_count;
    spasm.resumeDirection = direction == 0 ? 1 : 0;
    spasm.stopsTraining = m_count >= StoppingCount;
    if (spasm.stopsTraining)
        m_count = 0;
    return spasm;
}
