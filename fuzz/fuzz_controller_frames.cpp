// Fuzzes the trainer controller's receive path: the frame cutter fed the
// controller's byte stream, and the real-time record decoded from each frame.
#include "comm/framecutter.h"
#include "comm/realtimerecord.h"
#include "cutterchecks.h"
#include "fuzzsupport.h"

namespace {

quint8 byteOf(const QByteArray &frame, int index)
{
    return index < frame.size() ? quint8(frame[index]) : 0;
}

// Record byte k is frame byte 3 + k; words are little-endian.
void checkRecord(const QByteArray &frame)
{
    const RealTimeRecord r = RealTimeRecord::fromFrame(frame);
    auto b = [&frame](int k) { return byteOf(frame, 3 + k); };
    auto w = [&b](int k) { return quint16(b(k) + 256 * b(k + 1)); };
    fuzz::check(r.frameSize == frame.size(), "record frame size", frame);
    fuzz::check(r.deviceMode == b(0) && r.fesValue == b(1) && r.lowerSpeed == b(2) && r.upperSpeed == b(3),
                "record bytes 0-3", frame);
    fuzz::check(r.upperAngle == w(4) && r.lowerAngle == w(6), "record angles", frame);
    fuzz::check(quint8(r.upperBalance) == b(12) && quint8(r.lowerBalance) == b(13), "record balances", frame);
    fuzz::check(r.upperDistance == w(14) && r.lowerDistance == w(16), "record distances", frame);
    fuzz::check(r.emergency == b(18) && r.spasm == b(19), "record emergency and spasm", frame);
    fuzz::check(r.upperPower == w(23) && r.lowerPower == w(25), "record powers", frame);
    fuzz::check(r.carriesSpeeds() == (frame.size() >= RealTimeRecord::SpeedFrameSize), "record carries speeds", frame);
    fuzz::check(r.fastestSpeed() == qMax(b(2), b(3)), "record fastest speed", frame);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream(reinterpret_cast<const char *>(data), int(size));
    const char head = FrameCutter::FrameHead;
    const char tail = FrameCutter::FrameTail;

    const QList<QByteArray> frames = fuzz::checkCutter(stream, head, tail, 64);

    for (const QByteArray &frame : frames) {
        fuzz::check(frame.size() == uint8_t(frame[1]) + 4, "frame length", frame);
        fuzz::check(frame.front() == head && frame.back() == tail, "frame head and tail", frame);
        checkRecord(frame);
    }
    // The record decoder also gets frames shorter than a full record.
    checkRecord(stream.left(40));

    // After a clear the cutter starts afresh.
    FrameCutter whole;
    whole.append(stream);
    whole.clear();
    fuzz::check(whole.pendingSize() == 0, "cleared", stream);
    fuzz::check(whole.append(stream) == frames, "same frames after a clear", stream);
    return 0;
}
