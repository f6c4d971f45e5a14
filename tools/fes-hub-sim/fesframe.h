#pragma once

#include <QByteArray>

// The hub's serial frame, both directions: AA N payload checksum 55, where
// the checksum is the sum of the N payload bytes modulo 256.
class FesFrame
{
public:
    static constexpr char Head = char(0xAA);
    static constexpr char Tail = char(0x55);

    static QByteArray pack(const QByteArray &payload);
    static quint8 checksum(const QByteArray &payload);
    // The payload of a whole frame (code first).
    static QByteArray payload(const QByteArray &frame);
};
