// Fuzzes the FES hub's receive path: the frame cutter with the hub's head and
// tail, the frame layout the hub and the console share (packFrame and the
// checksum), and the box address text of the box table.
#include "comm/framecutter.h"
#include "fes/fesframes.h"
#include "cutterchecks.h"
#include "fuzzsupport.h"

#include <QString>

#include <cctype>

namespace {

// The hub's frame: 0xAA, N, N payload bytes, their sum modulo 256, 0x55.
void checkHubFrame(const QByteArray &frame)
{
    const int n = uint8_t(frame[1]);
    fuzz::check(frame.size() == n + 4, "hub frame length", frame);
    fuzz::check(frame.front() == FesFrames::FrameHead && frame.back() == FesFrames::FrameTail, "hub head and tail",
                frame);
    const QByteArray payload = frame.mid(2, n);
    unsigned sum = 0;
    for (char c : payload)
        sum += uint8_t(c);
    fuzz::check(FesFrames::checksum(payload) == uint8_t(sum % 256), "checksum is the payload sum", frame);
    if (uint8_t(frame[n + 2]) == uint8_t(sum % 256))
        fuzz::check(FesFrames::packFrame(payload) == frame, "a frame with a good sum re-encodes to itself", frame);
}

// A payload the console sends, cut back out of a stream of junk.
void checkPackedPayloadCutsBack(const QByteArray &data)
{
    const QByteArray payload = data.left(255);
    const QByteArray frame = FesFrames::packFrame(payload);
    fuzz::check(frame.size() == payload.size() + 4, "packed frame length", payload);
    fuzz::check(frame.mid(2, payload.size()) == payload, "packed payload", payload);
    // Junk without a head byte before and after, and the frame twice.
    const QByteArray junk = QByteArray(data.right(8)).replace(FesFrames::FrameHead, '\0');
    FrameCutter cutter(FesFrames::FrameHead, FesFrames::FrameTail);
    const QList<QByteArray> frames = cutter.append(junk + frame + frame + junk);
    fuzz::check(frames == (QList<QByteArray>{frame, frame}), "packed frames cut back", payload);
}

// The box table's address text: twelve hexadecimal digits, or nothing.
void checkAddressText(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data.left(40));
    const QByteArray address = FesFrames::addressFromText(text);
    const QString digits = text.trimmed();
    bool hex = digits.size() == 12;
    for (QChar c : digits)
        hex = hex && c.unicode() < 128 && std::isxdigit(c.unicode());
    // Known: the console takes any Unicode decimal digit for a hexadecimal one.
    bool otherDigit = false;
    for (QChar c : digits)
        otherDigit = otherDigit || (c.unicode() >= 128 && c.isDigit());
    if (fuzz::lenient() && otherDigit)
        return;
    if (!hex) {
        fuzz::check(address.isEmpty(), "only twelve hexadecimal digits give an address", data.left(40));
        return;
    }
    fuzz::check(address.size() == 6, "an address has six bytes", data.left(40));
    for (int i = 0; i < 6; ++i) {
        const QByteArray pair = digits.mid(2 * i, 2).toLatin1();
        fuzz::check(uint8_t(address[i]) == uint8_t(std::strtoul(pair.constData(), nullptr, 16)),
                    "address byte equals its two digits", data.left(40));
    }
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

    const QList<QByteArray> frames = fuzz::checkCutter(stream, FesFrames::FrameHead, FesFrames::FrameTail, 32);

    for (const QByteArray &frame : frames)
        checkHubFrame(frame);
    checkPackedPayloadCutsBack(stream);
    checkAddressText(stream);
    return 0;
}
