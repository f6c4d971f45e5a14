#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Helpers shared by the fuzz targets.
namespace fuzz {

// A broken property is a finding like a crash: print what broke and abort,
// so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, const QByteArray &detail = QByteArray())
{
    std::fprintf(stderr, "PROPERTY BROKEN: %s %s\n", what, detail.toHex(' ').constData());
    std::abort();
}

inline void check(bool holds, const char *what, const QByteArray &detail = QByteArray())
{
    if (!holds)
        fail(what, detail);
}

// FUZZ_LENIENT=1 in the environment makes the targets look past the known
// findings kept in fuzz/regressions/, so that a run can search for others.
inline bool lenient()
{
    static const bool on = qEnvironmentVariableIntValue("FUZZ_LENIENT") == 1;
    return on;
}

// The console's diagnostics would flood the fuzzer's output.
inline void silenceLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
}

// A small deterministic generator (xorshift) seeded from the input, for
// splitting a stream into chunks the same way on every run of an input.
class Chunker
{
public:
    explicit Chunker(const QByteArray &data)
    {
        m_state = 0x9E3779B97F4A7C15ull;
        for (char c : data)
            m_state = (m_state ^ uint8_t(c)) * 0x100000001B3ull;
        if (m_state == 0)
            m_state = 1;
    }

    int next(int max)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return 1 + int(m_state % uint64_t(max));
    }

private:
    uint64_t m_state;
};

// A frame cutter written independently of the console's, from the frame
// layout alone: head, L, L + 1 bytes, tail; junk before a head is skipped; a
// candidate with a wrong tail is dropped whole.
inline QList<QByteArray> referenceCut(const QByteArray &stream, char head, char tail, int *pending)
{
    QList<QByteArray> frames;
    int at = 0;
    const int size = stream.size();
    for (;;) {
        while (at < size && stream[at] != head)
            ++at;
        if (size - at < 2)
            break;
        const int length = uint8_t(stream[at + 1]) + 4;
        if (size - at < length)
            break;
        if (stream[at + length - 1] == tail)
            frames.append(stream.mid(at, length));
        at += length;
    }
    *pending = size - at;
    return frames;
}

} // namespace fuzz

#endif // FUZZSUPPORT_H
