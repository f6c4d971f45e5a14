/*
 * Turns a stimulation payload into one log line. requiredSize both marks which codes are
 * stimulation (nonzero size) and sets the least payload length. describe checks that length before
 * fields reads bytes at fixed payload offsets, where offset 0 is the code. 16-bit values are read
 * high byte first.
 */
#include "fescommandtext.h"

namespace {

// The cast to quint8 makes bytes from 0x80 up read as 128 to 255 instead of negative.
int byteAt(const QByteArray &payload, int index)
{
    return quint8(payload.at(index));
}

int wordAt(const QByteArray &payload, int index)
{
    // High byte first: bytes 0x01 0xF4 give 256 + 244 = 500.
    return (byteAt(payload, index) << 8) | byteAt(payload, index + 1);
}

QString onOff(int value)
{
    return value ? QStringLiteral("on") : QStringLiteral("off");
}

QString boxChannel(const QByteArray &payload)
{
    return QStringLiteral("box %1 channel %2").arg(byteAt(payload, 1)).arg(byteAt(payload, 2));
}

} // namespace

bool FesCommandText::isStimulation(quint8 code)
{
    return requiredSize(code) > 0;
}

QString FesCommandText::describe(const QByteArray &payload)
{
    // The empty check comes first so that at(0) is never called on an empty payload.
    if (payload.isEmpty() || !isStimulation(quint8(payload.at(0))))
        return QString();
    const quint8 code = quint8(payload.at(0));
    // For example, a Current payload of 3 bytes gives "short current frame: 3 of 4 payload bytes".
    if (payload.size() < requiredSize(code))
        return QStringLiteral("short %1 frame: %2 of %3 payload bytes")
            .arg(name(code))
            .arg(payload.size())
            .arg(requiredSize(code));
    return name(code) + QLatin1Char(' ') + fields(payload);
}

// Each size is one past the last byte fields reads for that code: ChannelParam reads its last word
// at bytes 16 and 17, CrankParam its last byte at 21, and Realtime its last at 9.
int FesCommandText::requiredSize(quint8 code)
{
    switch (code) {
    case PulseWidth:
    case Frequency:
        return 5;
    case ChannelParam:
        return 18;
    case OutputSwitch:
    case Current:
    case AdjustMode:
        return 4;
    case Realtime:
        return 10;
    case CrankParam:
        return 22;
    default:
        return 0;
    }
}

QString FesCommandText::name(quint8 code)
{
    switch (code) {
    case PulseWidth:
        return QStringLiteral("pulsewidth");
    case ChannelParam:
        return QStringLiteral("param");
    case OutputSwitch:
        return QStringLiteral("switch");
    case Current:
        return QStringLiteral("current");
    case AdjustMode:
        return QStringLiteral("adjust");
    case Frequency:
        return QStringLiteral("frequency");
    case Realtime:
        return QStringLiteral("realtime");
    case CrankParam:
        return QStringLiteral("crank");
    default:
        return QString();
    }
}

// Only called after describe has checked the size, so none of the fixed offsets below go past the
// payload.
QString FesCommandText::fields(const QByteArray &p)
{
    switch (quint8(p.at(0))) {
    case PulseWidth:
        return boxChannel(p) + QStringLiteral(" us %1").arg(wordAt(p, 3));
    case Frequency:
        return boxChannel(p) + QStringLiteral(" Hz %1").arg(wordAt(p, 3));
    case Current:
        return boxChannel(p) + QStringLiteral(" mA %1").arg(byteAt(p, 3));
    case OutputSwitch:
    case AdjustMode:
        return boxChannel(p) + QLatin1Char(' ') + onOff(byteAt(p, 3));
    // Bytes 3 to 5 are not shown; the six values start at byte 6.
    case ChannelParam: // 71 dev ch 02 00 01, then six 16-bit values
        return boxChannel(p)
               + QStringLiteral(" Hz %1 us %2 rise %3 open %4 fall %5 close %6")
                     .arg(wordAt(p, 6))
                     .arg(wordAt(p, 8))
                     .arg(wordAt(p, 10))
                     .arg(wordAt(p, 12))
                     .arg(wordAt(p, 14))
                     .arg(wordAt(p, 16));
    case CrankParam: // 81 dev ch 02 01 01, six 16-bit values, min, max, limb, side
        return QStringLiteral("box %1 ch %2 Hz %3 us %4 fwd start %5 stop %6 rev start %7 stop %8")
                   .arg(byteAt(p, 1))
                   .arg(byteAt(p, 2))
                   .arg(wordAt(p, 6))
                   .arg(wordAt(p, 8))
                   .arg(wordAt(p, 10))
                   .arg(wordAt(p, 12))
                   .arg(wordAt(p, 14))
                   .arg(wordAt(p, 16))
               + QStringLiteral(" min %1 max %2 limb %3 side %4")
                     .arg(byteAt(p, 18))
                     .arg(byteAt(p, 19))
                     .arg(byteAt(p, 20))
                     .arg(byteAt(p, 21));
    // Byte 2 is skipped; A comes from bytes 5 and 6, and B from bytes 7 and 8.
    case Realtime: // 80 dev 00 b0 b1 A B b6
        return QStringLiteral("box %1 b0 %2 b1 %3 A %4 B %5 b6 %6")
            .arg(byteAt(p, 1))
            .arg(byteAt(p, 3))
            .arg(byteAt(p, 4))
            .arg(wordAt(p, 5))
            .arg(wordAt(p, 7))
            .arg(byteAt(p, 9));
    default:
        return QString();
    }
}
