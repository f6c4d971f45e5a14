#include "garbage.h"

#include <QRandomGenerator>

bool Garbage::parse(const QStringList &args)
{
    m_kind = Kind::Random;
    m_count = DefaultBytes;
    if (args.size() == 1 && args.first() == QLatin1String("broken")) {
        m_kind = Kind::Broken;
        return true;
    }
    if (args.size() > 2)
        return false;
    if (!args.isEmpty() && args.first() != QLatin1String("nohead")) {
        bool ok = false;
        m_count = args.first().toInt(&ok);
        if (!ok || m_count < 1 || m_count > MaxBytes)
            return false;
    }
    if (!args.isEmpty() && args.last() == QLatin1String("nohead"))
        m_kind = Kind::NoHead;
    else if (args.size() == 2)
        return false;
    return true;
}

QByteArray Garbage::bytes(char head, char tail) const
{
    if (m_kind == Kind::Broken)
        return brokenFrames(head, tail);
    QByteArray bytes(m_count, '\0');
    for (char &byte : bytes) {
        do {
            byte = char(QRandomGenerator::global()->bounded(256));
        } while (m_kind == Kind::NoHead && byte == head);
    }
    return bytes;
}

QString Garbage::describe(int size) const
{
    switch (m_kind) {
    case Kind::Broken:
        return QStringLiteral("broken frames (%1 bytes)").arg(size);
    case Kind::NoHead:
        return QStringLiteral("%1 bytes without heads").arg(size);
    case Kind::Random:
        break;
    }
    return QStringLiteral("%1 bytes").arg(size);
}

// A frame is head, length L, L + 1 further bytes and the tail (L + 4 bytes).
// Each broken candidate below is padded so that the byte where its tail
// belongs lies inside the run and is not the tail; the bytes between
// candidates are never a head, so a cutter drops them.
QByteArray Garbage::brokenFrames(char head, char tail)
{
    const char filler = char(0x11) == head ? char(0x22) : char(0x11);
    const char notTail = char(tail ^ 0x01) == head ? char(tail ^ 0x02) : char(tail ^ 0x01);
    QByteArray run;
    // Lone bytes and a stray tail before any head.
    run += filler;
    run += tail;
    run += filler;
    // Right length, wrong tail.
    run += head;
    run += char(3);
    run += QByteArray(4, filler);
    run += notTail;
    // Length too long: the tail the sender meant comes early, the byte where
    // the cutter looks for it is not one.
    run += head;
    run += char(6);
    run += QByteArray(2, filler);
    run += tail;
    run += QByteArray(6, filler);
    run += notTail;
    // Length too short: the cutter's tail position holds a payload byte.
    run += head;
    run += char(1);
    run += QByteArray(3, filler);
    run += tail;
    // The largest length, all of it inside the run, with a wrong last byte.
    run += head;
    run += char(0xFF);
    run += QByteArray(256, filler);
    run += notTail;
    // A zero length with a wrong tail.
    run += head;
    run += char(0);
    run += filler;
    run += notTail;
    run += filler;
    return run;
}
