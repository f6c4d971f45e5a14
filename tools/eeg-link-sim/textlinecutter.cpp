/*
 * Keeps the bytes after the last newline in m_pending between calls, so each feed returns only
 * whole lines.
 */
#include "textlinecutter.h"

QStringList TextLineCutter::feed(const QByteArray &bytes)
{
    m_pending.append(bytes);
    QStringList lines;
    int end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Each line is decoded only once whole, so a UTF-8 character split across two reads comes
        // out intact.
        lines << QString::fromUtf8(line);
    }
    return lines;
}

QByteArray TextLineCutter::pending() const
{
    return m_pending;
}
