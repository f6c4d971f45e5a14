#include "fesframecutter.h"

#include "fesframe.h"

QVector<FesFrameCutter::Piece> FesFrameCutter::feed(const QByteArray &bytes)
{
    m_buffer.append(bytes);
    QVector<Piece> pieces;
    while (takeJunk(&pieces) && takeFrame(&pieces)) {
    }
    return pieces;
}

QByteArray FesFrameCutter::takePending()
{
    QByteArray rest;
    rest.swap(m_buffer);
    return rest;
}

// Drops what precedes the next 0xAA; false when no frame start is buffered.
bool FesFrameCutter::takeJunk(QVector<Piece> *pieces)
{
    int head = m_buffer.indexOf(FesFrame::Head);
    if (head < 0)
        head = m_buffer.size();
    if (head > 0) {
        pieces->append({Kind::Junk, m_buffer.left(head)});
        m_buffer.remove(0, head);
    }
    return !m_buffer.isEmpty();
}

// Takes one whole frame from the front; false while it is incomplete.
bool FesFrameCutter::takeFrame(QVector<Piece> *pieces)
{
    if (m_buffer.size() < 2)
        return false;
    const int total = quint8(m_buffer.at(1)) + 4;
    if (m_buffer.size() < total)
        return false;
    const QByteArray frame = m_buffer.left(total);
    m_buffer.remove(0, total);
    Kind kind = Kind::Frame;
    if (frame.at(total - 1) != FesFrame::Tail)
        kind = Kind::BadTail;
    else if (quint8(frame.at(total - 2)) != FesFrame::checksum(FesFrame::payload(frame)))
        kind = Kind::BadChecksum;
    pieces->append({kind, frame});
    return true;
}
