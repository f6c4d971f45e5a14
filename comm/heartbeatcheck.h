#ifndef HEARTBEATCHECK_H
#define HEARTBEATCHECK_H

// Bookkeeping of the controller's sign of life. A heartbeat goes out every
// second; at every fourth one the link is judged by the replies counted since
// the previous judgement, so a controller that falls silent shows as
// disconnected at the end of the first four-second window without a reply.
class HeartbeatCheck
{
public:
    static constexpr int TicksPerCheck = 4;

    enum class Verdict { None, Connected, Disconnected };

    void replyReceived() { ++m_replies; }
    // Called once per heartbeat sent; every fourth call judges the window.
    Verdict tick();
    int repliesInWindow() const { return m_replies; }

private:
    int m_ticks = 0;
    int m_replies = 0;
};

#endif // HEARTBEATCHECK_H
