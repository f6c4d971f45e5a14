/*
 * Builds the payloads of the commands the console sends to the FES hub and wraps each one into a
 * frame. Every builder starts from command(), which gives the code, box and channel bytes, then
 * appends its own fields, with words high byte first through appendWord. packFrame is applied
 * separately to add the head, the length, the checksum and the tail, so a builder never frames its
 * own output. realtimeDataOf maps a trainer record onto the real-time record, and addressFromText
 * and hexText convert between box addresses and the text that the box table and the log use.
 */
#include "fes/fesframes.h"

#include "comm/realtimerecord.h"

#include <QString>

namespace {

// Byte length of a box's radio address; connect() and addressFromText() both work to this length.
constexpr int AddressSize = 6;

// Writes the high byte first, so 500 µs (0x01F4) goes out as 01 F4.
void appendWord(QByteArray &bytes, uint16_t value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

// The three bytes that begin every payload. Commands that address no channel pass 0 as ch.
QByteArray command(uint8_t code, uint8_t dev, uint8_t ch)
{
    QByteArray payload;
    payload.append(char(code));
    payload.append(char(dev));
    payload.append(char(ch));
    return payload;
}

} // namespace

// Adds the bytes as unsigned values and lets the sum wrap at 256. The scan payload 7B 00 00 01
// sums to 0x7C.
uint8_t FesFrames::checksum(const QByteArray &payload)
{
    uint8_t sum = 0;
    for (char byte : payload)
        sum = uint8_t(sum + uint8_t(byte));
    return sum;
}

// Frames the scan payload as AA 04 7B 00 00 01 7C 55. Only the payload is summed: the head, length
// and tail bytes are not part of the checksum.
QByteArray FesFrames::packFrame(const QByteArray &payload)
{
    QByteArray frame;
    frame.append(FrameHead);
    // The length byte counts payload bytes only. The longest payload built here is the crank
    // parameter payload at 3+3+12+4 = 22 bytes (0x16).
    frame.append(char(payload.size()));
    frame.append(payload);
    frame.append(char(checksum(payload)));
    frame.append(FrameTail);
    return frame;
}

QByteArray FesFrames::channelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds)
{
    QByteArray payload = command(CMD_CHANNEL_PULSE_WIDTH, dev, ch);
    appendWord(payload, microseconds);
    return payload;
}

QByteArray FesFrames::channelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param)
{
    QByteArray payload = command(CMD_CHANNEL_PARAM, dev, ch);
    // Three fixed bytes come before the six timing words, and the record's own head array is never
    // read. The whole payload is 18 bytes.
    payload.append("\x02\x00\x01", 3);
    // The words go out in this listed order, each high byte first, whatever their order in memory.
    for (uint16_t value : {param.frequency, param.pulseWidth, param.riseTime, param.openTime, param.fallTime,
                           param.closeTime})
        appendWord(payload, value);
    return payload;
}

QByteArray FesFrames::outputSwitch(uint8_t dev, uint8_t ch, bool on)
{
    QByteArray payload = command(CMD_OUTPUT_SWITCH, dev, ch);
    // A bool becomes the single byte 1 or 0.
    payload.append(char(on ? 1 : 0));
    return payload;
}

QByteArray FesFrames::channelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes)
{
    QByteArray payload = command(CMD_CHANNEL_CURRENT, dev, ch);
    payload.append(char(milliamperes));
    return payload;
}

QByteArray FesFrames::channelAdjustMode(uint8_t dev, uint8_t ch, bool on)
{
    QByteArray payload = command(CMD_CHANNEL_ADJUST_MODE, dev, ch);
    payload.append(char(on ? 1 : 0));
    return payload;
}

QByteArray FesFrames::batteryQuery(uint8_t dev)
{
    // The battery query carries a trailing zero byte, so every payload here is at least four bytes
    // long.
    QByteArray payload = command(CMD_BATTERY, dev, 0);
    payload.append('\0');
    return payload;
}

QByteArray FesFrames::closeDevice(uint8_t dev, uint8_t all)
{
    QByteArray payload = command(CMD_CLOSE_DEVICE, dev, 0);
    payload.append(char(all));
    return payload;
}

QByteArray FesFrames::scan()
{
    QByteArray payload = command(CMD_SCAN, 0, 0);
    // Scan addresses no box or channel, so all of its payload bytes are fixed.
    payload.append('\x01');
    return payload;
}

QByteArray FesFrames::connect(uint8_t dev, const QByteArray &address)
{
    QByteArray payload = command(CMD_CONNECT, dev, 0);
    // Forces the address to exactly six bytes. A longer one is cut to its first six bytes, and a
    // four-byte one gets two zero bytes appended.
    payload.append(address.left(AddressSize).leftJustified(AddressSize, '\0'));
    return payload;
}

QByteArray FesFrames::channelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz)
{
    QByteArray payload = command(CMD_CHANNEL_FREQUENCY, dev, ch);
    appendWord(payload, hertz);
    return payload;
}

QByteArray FesFrames::realtimeData(uint8_t dev, const ST_FesRealtimeData &data)
{
    QByteArray payload = command(CMD_REALTIME_DATA, dev, 0);
    // Seven bytes follow the three-byte command prefix, with the two angles as high-first words
    // between the single bytes.
    payload.append(char(data.byte0));
    payload.append(char(data.byte1));
    appendWord(payload, data.valueA);
    appendWord(payload, data.valueB);
    payload.append(char(data.byte6));
    return payload;
}

QByteArray FesFrames::crankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param)
{
    QByteArray payload = command(CMD_CRANK_CHANNEL_PARAM, dev, ch);
    // Three fixed bytes again precede the six words, followed by four single bytes.
    payload.append("\x02\x01\x01", 3);
    for (uint16_t value : {param.frequency, param.pulseWidth, param.forwardStartAngle, param.forwardStopAngle,
                           param.reverseStartAngle, param.reverseStopAngle})
        appendWord(payload, value);
    payload.append(char(param.minCurrent));
    // Masked to the low byte, so a maxCurrent of 300 is sent as 44 (300 - 256).
    payload.append(char(param.maxCurrent & 0xFF));
    payload.append(char(param.limb));
    payload.append(char(param.side));
    return payload;
}

// A plain field-by-field copy. Each value is converted to the width of its field in the record.
ST_FesRealtimeData FesFrames::realtimeDataOf(const RealTimeRecord &record)
{
    ST_FesRealtimeData data;
    data.byte0 = record.upperSpeed;
    data.byte1 = record.lowerSpeed;
    data.valueA = record.upperAngle;
    data.valueB = record.lowerAngle;
    data.byte6 = record.fesValue;
    return data;
}

QByteArray FesFrames::addressFromText(const QString &text)
{
    const QString digits = text.trimmed();
    // Exactly twelve characters are required after the surrounding blanks are trimmed. Eleven or
    // thirteen characters give an empty result.
    if (digits.size() != 2 * AddressSize)
        return {};
    // ASCII hex digits only: other scripts' digits would turn into '?' and
    // be skipped, leaving a shorter address.
    for (QChar c : digits) {
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return {};
    }
    // Pairs of digits become bytes in text order, so "0A1B2C3D4E5F" gives 0A 1B 2C 3D 4E 5F. Both
    // letter cases are accepted.
    return QByteArray::fromHex(digits.toLatin1());
}

QString FesFrames::hexText(const QByteArray &bytes)
{
    // Prints upper-case pairs separated by single spaces, for example "AA 04 7B".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
