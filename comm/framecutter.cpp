/*
 * Accumulates incoming bytes and returns every complete frame found so far, keeping an unfinished
 * frame for the next call.
 */
#include "comm/framecutter.h"

QList<QByteArray> FrameCutter::append(const QByteArray &bytes)
{
    QList<QByteArray> frames;
    m_readBuffer.append(bytes);
    for (;;) {
        dropUntilHead();
        if (m_readBuffer.isEmpty())
            break;
        if (m_readBuffer.size() < 2)
            break;
        // Example: L = 3 gives 7 bytes (head, 3, four more bytes, tail); L = 255 gives the
        // 259-byte maximum.
        const int length = static_cast<quint8>(m_readBuffer.at(1)) + 4;
        if (m_readBuffer.size() < length)
            break;
        if (m_readBuffer.at(length - 1) == m_tail)
            frames.append(m_readBuffer.left(length));
        m_readBuffer.remove(0, length);
    }
    return frames;
}

void FrameCutter::dropUntilHead()
{
    const int head = m_readBuffer.indexOf(m_head);
    if (head < 0)
        m_readBuffer.clear();
    else if (head > 0)
        m_readBuffer.remove(0, head);
}
