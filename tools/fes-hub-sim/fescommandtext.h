#pragma once

#include <QByteArray>
#include <QString>

// Describes the console's stimulation commands (0x70, 0x71, 0x72, 0x73, 0x76,
// 0x7F, 0x80, 0x81) field by field for the log, e.g.
// "current box 1 channel 2 mA 12". 16-bit values travel high byte first.
class FesCommandText
{
public:
    enum Code : quint8 {
        PulseWidth = 0x70,
        ChannelParam = 0x71,
        OutputSwitch = 0x72,
        Current = 0x73,
        AdjustMode = 0x76,
        Frequency = 0x7F,
        Realtime = 0x80,
        CrankParam = 0x81,
    };

    static bool isStimulation(quint8 code);
    // The description of a stimulation payload; "short <name> frame: ..." when
    // the payload lacks bytes; empty for other codes.
    static QString describe(const QByteArray &payload);

private:
    static int requiredSize(quint8 code);
    static QString name(quint8 code);
    static QString fields(const QByteArray &payload);
};
