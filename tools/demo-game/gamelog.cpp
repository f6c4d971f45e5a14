/*
 * Writes one diagnostic line to stdout, flushed at once, and appends it to the file named by
 * DEMO_GAME_LOG.
 */
#include "gamelog.h"

#include <QFile>

#include <cstdio>

namespace GameLog {

namespace {

void appendToLogFile(const QByteArray &bytes)
{
    const QString path = qEnvironmentVariable("DEMO_GAME_LOG");
    if (path.isEmpty())
        return;
    // The file is opened and closed for each line; one that cannot be opened is skipped.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

} // namespace

void line(const QString &text)
{
    line(text.toUtf8());
}

void line(const QByteArray &text)
{
    const QByteArray bytes = text + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    appendToLogFile(bytes);
}

} // namespace GameLog
