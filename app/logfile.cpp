/*
 * Sends each Qt message to standard error and, once install has run, to one process-wide LogFile
 * as well. install creates that LogFile at most once under the mutex and then hooks messageHandler
 * into Qt. The handler formats stderr output with Qt's message pattern and file lines with
 * formatLine. The file opens on its first write in append mode. When a write leaves it at or past
 * the limit, it is closed and renamed to the ".1" name, so the next write opens a fresh file.
 */
#include "app/logfile.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

const char *const LogFile::DefaultPath = "./Velmorant.log";

namespace {

LogFile *g_logFile = nullptr;
// Serializes file writes, rotation and the creation of g_logFile across threads; the stderr print
// above runs outside it.
QMutex g_logMutex;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    // Reached only for a message type outside the listed ones.
    return "debug";
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);

    QMutexLocker locker(&g_logMutex);
    if (g_logFile)
        g_logFile->write(type, context, message);
}

} // namespace

void LogFile::install(const QString &path, qint64 limit)
{
    {
        QMutexLocker locker(&g_logMutex);
        if (!g_logFile)
            g_logFile = new LogFile(path, limit);
    }
    qInstallMessageHandler(messageHandler);
}

LogFile::LogFile(const QString &path, qint64 limit)
    : m_file(path)
    , m_limit(limit)
{
}

QString LogFile::formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    return QStringLiteral("%1 %2 %3: %4\n")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
             QString::fromLatin1(levelName(type)),
             QString::fromLatin1(context.category ? context.category : "default"),
             message);
}

void LogFile::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!ensureOpen())
        return;
    m_file.write(formatLine(type, context, message).toUtf8());
    m_file.flush();
    // The size is checked after the write, so the line that crosses the limit is kept whole and
    // the file rotates right after it.
    if (m_file.size() >= m_limit)
        rotate();
}

bool LogFile::ensureOpen()
{
    if (m_file.isOpen())
        return true;
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogFile::rotate()
{
    const QString path = m_file.fileName();
    const QString previous = path + QStringLiteral(".1");
    m_file.close();
    // Removing first lets the rename succeed, since QFile::rename does not overwrite an existing
    // file.
    QFile::remove(previous);
    QFile::rename(path, previous);
}
