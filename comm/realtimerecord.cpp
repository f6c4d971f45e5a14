/*
 * Decodes a real-time frame field by field through two bounds-checked readers, so a short frame
 * gives zeros for the bytes it lacks instead of reading past its end.
 */
#include "comm/realtimerecord.h"

namespace {

constexpr int RecordOffset = 3;

quint8 byteAt(const QByteArray &frame, int recordByte)
{
    const int index = RecordOffset + recordByte;
    return index < frame.size() ? quint8(frame.at(index)) : 0;
}

quint16 wordAt(const QByteArray &frame, int recordByte)
{
    // Little-endian: frame bytes 7 and 8 holding 0x34 and 0x12 give upperAngle 0x1234.
    return quint16(byteAt(frame, recordByte) | byteAt(frame, recordByte + 1) << 8);
}

} // namespace

RealTimeRecord RealTimeRecord::fromFrame(const QByteArray &frame)
{
    RealTimeRecord record;
    record.frameSize = frame.size();
    record.deviceMode = byteAt(frame, 0);
    record.fesValue = byteAt(frame, 1);
    record.lowerSpeed = byteAt(frame, 2);
    record.upperSpeed = byteAt(frame, 3);
    record.upperAngle = wordAt(frame, 4);
    record.lowerAngle = wordAt(frame, 6);
    // Read as signed, so a balance byte of 0xFF gives -1.
    record.upperBalance = qint8(byteAt(frame, 12));
    record.lowerBalance = qint8(byteAt(frame, 13));
    record.upperDistance = wordAt(frame, 14);
    record.lowerDistance = wordAt(frame, 16);
    record.emergency = byteAt(frame, 18);
    record.spasm = byteAt(frame, 19);
    record.upperPower = wordAt(frame, 23);
    record.lowerPower = wordAt(frame, 25);
    return record;
}
