#ifndef RAWDEVICE_H
#define RAWDEVICE_H

// The console's end of a simulator's pseudo-terminal, for the simulators' own
// tests, which link neither the console nor its test support.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Opens the device raw and non-blocking; -1 when it cannot be opened.
inline int openRawDevice(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios settings;
    ::tcgetattr(fd, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
    return fd;
}

// Takes every complete frame (head, L, L + 1 bytes, tail) from the front of
// buffer, as the console cuts them; a candidate with a wrong tail is dropped.
inline QList<QByteArray> takeFrames(QByteArray &buffer, char head, char tail)
{
    QList<QByteArray> frames;
    for (;;) {
        const int start = buffer.indexOf(head);
        buffer.remove(0, start < 0 ? buffer.size() : start);
        if (buffer.size() < 2 || buffer.size() < quint8(buffer.at(1)) + 4)
            return frames;
        const int total = quint8(buffer.at(1)) + 4;
        if (buffer.at(total - 1) == tail)
            frames << buffer.left(total);
        buffer.remove(0, total);
    }
}

#endif // RAWDEVICE_H
