#ifndef FESFRAMES_H
#define FESFRAMES_H

#include "fes/fesrecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct RealTimeRecord;

// The FES hub's frames: 0xAA, N, N payload bytes (the first is the command
// code), the sum of the payload bytes modulo 256, 0x55. Values of more than one
// byte go high byte first. The payload builders give the payload of each
// command the console sends ("dev" is the box 1-4, "ch" its channel 1 or 2).
class FesFrames
{
public:
    static constexpr char FrameHead = '\xAA';
    static constexpr char FrameTail = '\x55';

    enum Command : uint8_t {
        CMD_CHANNEL_PULSE_WIDTH = 0x70,
        CMD_CHANNEL_PARAM = 0x71,
        CMD_OUTPUT_SWITCH = 0x72,
        CMD_CHANNEL_CURRENT = 0x73,
        CMD_CHANNEL_ADJUST_MODE = 0x76,
        CMD_BATTERY = 0x78,
        CMD_CLOSE_DEVICE = 0x7A,
        CMD_SCAN = 0x7B,
        CMD_DEVICE_FOUND = 0x7C,
        CMD_CONNECT = 0x7D,
        CMD_DISCONNECTED = 0x7E,
        CMD_CHANNEL_FREQUENCY = 0x7F,
        CMD_REALTIME_DATA = 0x80,
        CMD_CRANK_CHANNEL_PARAM = 0x81,
    };

    static QByteArray packFrame(const QByteArray &payload);
    static uint8_t checksum(const QByteArray &payload);

    static QByteArray channelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds);
    static QByteArray channelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param);
    static QByteArray outputSwitch(uint8_t dev, uint8_t ch, bool on);
    static QByteArray channelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes);
    static QByteArray channelAdjustMode(uint8_t dev, uint8_t ch, bool on);
    static QByteArray batteryQuery(uint8_t dev);
    static QByteArray closeDevice(uint8_t dev, uint8_t all);
    static QByteArray scan();
    // address: the box's six radio address bytes.
    static QByteArray connect(uint8_t dev, const QByteArray &address);
    static QByteArray channelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz);
    static QByteArray realtimeData(uint8_t dev, const ST_FesRealtimeData &data);
    static QByteArray crankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param);

    // What the boxes get of a trainer real-time record.
    static ST_FesRealtimeData realtimeDataOf(const RealTimeRecord &record);

    // Bytes as the log shows them: "AA 04 7B ...".
    static QString hexText(const QByteArray &bytes);

    // Twelve hexadecimal digits, two per byte in text order, as the box table
    // keeps an address; empty when the text is not such an address.
    static QByteArray addressFromText(const QString &text);
};

#endif // FESFRAMES_H
