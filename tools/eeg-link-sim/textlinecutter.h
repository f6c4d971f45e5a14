#pragma once

#include <QByteArray>
#include <QStringList>

// Cuts a TCP byte stream into text lines: TCP may split one line over several
// reads or bring several lines in one. Each line ends in "\n"; a "\r" before
// it is dropped, and an unfinished line waits for the rest of its bytes.
class TextLineCutter
{
public:
    // Appends bytes and returns the lines they complete (UTF-8, without ends).
    QStringList feed(const QByteArray &bytes);
    // The bytes of an unfinished line.
    QByteArray pending() const;

private:
    QByteArray m_pending;
};
