/*
 * Turns the replies counted per four-tick window into a link verdict.
 */
#include "comm/heartbeatcheck.h"

HeartbeatCheck::Verdict HeartbeatCheck::tick()
{
    if (++m_ticks % TicksPerCheck != 0)
        return Verdict::None;
    const bool connected = m_replies > 0;
    m_replies = 0;
    return connected ? Verdict::Connected : Verdict::Disconnected;
}
