#ifndef FRAMECUTTER_H
#define FRAMECUTTER_H

#include <QByteArray>
#include <QList>

// Cuts a device's byte stream into frames: head, L, L + 1 further bytes, tail
// (L + 4 bytes in all). The controller's frames run from 0xBA to 0xDC, the FES
// hub's from 0xAA to 0x55. Leading bytes up to the next head are dropped; a
// candidate whose tail byte is wrong is discarded whole. Nothing else (no
// checksum) is checked. At most one incomplete frame (under 259 bytes) is kept
// between calls.
class FrameCutter
{
public:
    static constexpr char FrameHead = '\xBA';
    static constexpr char FrameTail = '\xDC';

    explicit FrameCutter(char head = FrameHead, char tail = FrameTail)
        : m_head(head)
        , m_tail(tail)
    {
    }

    QList<QByteArray> append(const QByteArray &bytes);
    void clear() { m_readBuffer.clear(); }
    int pendingSize() const { return m_readBuffer.size(); }

private:
    void dropUntilHead();

    char m_head;
    char m_tail;
    QByteArray m_readBuffer;
};

#endif // FRAMECUTTER_H
