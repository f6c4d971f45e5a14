#ifndef FRAMECUTTER_H
#define FRAMECUTTER_H

#include <QByteArray>
#include <QList>

// Cuts the controller's byte stream into frames: 0xBA, L, L + 1 further bytes,
// 0xDC (L + 4 bytes in all). Leading bytes up to the next 0xBA are dropped; a
// candidate whose tail byte is wrong is discarded whole. Nothing else is checked.
// At most one incomplete frame (under 259 bytes) is kept between calls.
class FrameCutter
{
public:
    static constexpr char FrameHead = '\xBA';
    static constexpr char FrameTail = '\xDC';

    QList<QByteArray> append(const QByteArray &bytes);
    void clear() { m_readBuffer.clear(); }
    int pendingSize() const { return m_readBuffer.size(); }

private:
    void dropUntilHead();

    QByteArray m_readBuffer;
};

#endif // FRAMECUTTER_H
