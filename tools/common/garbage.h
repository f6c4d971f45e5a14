#pragma once

#include <QByteArray>
#include <QStringList>

// Junk a simulator puts on its link between two of its frames, for the
// `garbage` event:
//   garbage [COUNT]          COUNT random bytes (default 64)
//   garbage [COUNT] nohead   COUNT random bytes none of which is the frame
//                            head, so no frame can be cut from them
//   garbage broken           a fixed run of broken frames: heads followed by
//                            wrong tails, lengths too short or too long, a
//                            stray tail; every candidate a cutter takes from it
//                            ends inside the run with a wrong last byte
class Garbage
{
public:
    static constexpr int DefaultBytes = 64;
    static constexpr int MaxBytes = 65536;

    // Reads the event's arguments; false when they do not parse.
    bool parse(const QStringList &args);
    QByteArray bytes(char head, char tail) const;
    // For the log, of bytes() that gave SIZE bytes: "64 bytes",
    // "64 bytes without heads", "broken frames (N bytes)".
    QString describe(int size) const;

    static QByteArray brokenFrames(char head, char tail);

private:
    enum class Kind { Random, NoHead, Broken };
    Kind m_kind = Kind::Random;
    int m_count = DefaultBytes;
};
