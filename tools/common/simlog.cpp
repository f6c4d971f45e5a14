/*
 * Formats the simulator's log lines and writes each to stdout, flushed at once, and to the log
 * file once openFile() has succeeded. Most lines pass through stamped(), which adds the wall-clock
 * time; ready() writes its line unstamped.
 */
#include "simlog.h"

#include <QTime>

#include <cstdio>

bool SimLog::openFile(const QString &path, QString *error)
{
    m_file.setFileName(path);
    // Append keeps the lines of earlier runs in the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = QStringLiteral("cannot open log %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void SimLog::ready(const QString &endpoint)
{
    // No time stamp, so a reader can match the line by its start.
    write(QStringLiteral("ready ") + endpoint);
}

void SimLog::received(const QByteArray &frame)
{
    stamped(QStringLiteral("RX ") + hex(frame));
}

void SimLog::junk(const QByteArray &bytes)
{
    stamped(QStringLiteral("RX-JUNK ") + hex(bytes));
}

void SimLog::sent(const QByteArray &bytes)
{
    stamped(QStringLiteral("TX ") + hex(bytes));
}

void SimLog::event(const QString &text)
{
    stamped(QStringLiteral("EVENT ") + text);
}

void SimLog::tagged(const QString &tag, const QByteArray &bytes)
{
    stamped(tag + QLatin1Char(' ') + hex(bytes));
}

void SimLog::text(const QString &tag, const QString &text)
{
    stamped(tag + QLatin1Char(' ') + text);
}

QString SimLog::hex(const QByteArray &bytes)
{
    // E.g. bytes AA 02 0F become "AA 02 0F": uppercase, one space between bytes.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

void SimLog::stamped(const QString &text)
{
    // Gives lines like "09:15:02.317 TX AA 02".
    write(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + text);
}

void SimLog::write(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    if (m_file.isOpen()) {
        m_file.write(bytes);
        m_file.flush();
    }
}
