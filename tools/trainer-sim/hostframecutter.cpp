/*
 * Splits the host stream into frames and junk. feed buffers the bytes and cuts until a cut stalls,
 * and any incomplete candidate stays buffered for the next feed or for takePending.
 */
#include "hostframecutter.h"

QVector<HostFrameCutter::Piece> HostFrameCutter::feed(const QByteArray &bytes)
{
    QVector<Piece> out;
    m_buffer.append(bytes);
    while (cutOne(out)) {
    }
    return out;
}

QByteArray HostFrameCutter::takePending()
{
    QByteArray pending;
    pending.swap(m_buffer);
    return pending;
}

int HostFrameCutter::pendingSize() const
{
    return m_buffer.size();
}

bool HostFrameCutter::cutOne(QVector<Piece> &out)
{
    dropJunk(out);
    if (m_buffer.size() < 2)
        return false;
    // Byte 1 is the payload length, so a length of 3 makes a candidate of 3 + 4 = 7 bytes.
    const int total = quint8(m_buffer.at(1)) + Overhead;
    if (m_buffer.size() < total)
        return false;
    const QByteArray candidate = m_buffer.left(total);
    m_buffer.remove(0, total);
    // With a wrong tail the whole candidate, head included, becomes junk, and the next cut
    // searches the bytes after it.
    if (candidate.at(total - 1) == Tail)
        out.append({true, candidate});
    else
        appendJunk(out, candidate);
    return true;
}

void HostFrameCutter::dropJunk(QVector<Piece> &out)
{
    const int head = m_buffer.indexOf(Head);
    const int junk = head < 0 ? m_buffer.size() : head;
    if (junk == 0)
        return;
    appendJunk(out, m_buffer.left(junk));
    m_buffer.remove(0, junk);
}

void HostFrameCutter::appendJunk(QVector<Piece> &out, const QByteArray &bytes)
{
    // Consecutive junk is merged into one piece, so a frame always lies between two junk pieces.
    if (!out.isEmpty() && !out.last().isFrame)
        out.last().bytes.append(bytes);
    else
        out.append({false, bytes});
}
