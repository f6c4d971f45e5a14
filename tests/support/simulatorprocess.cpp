/*
 * Runs a simulator program as a child process. start() waits until its standard output shows
 * "ready ", command() writes a line to its standard input, and log() adds the output read so far
 * to m_log. waitForLog() searches m_log from a given position. The destructor asks a running
 * simulator to quit and kills it if it has not ended after 2 s.
 */
#include "simulatorprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

SimulatorProcess::SimulatorProcess(const QString &program)
    : m_program(program)
{
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        command(QStringLiteral("quit"));
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

bool SimulatorProcess::start(const QStringList &arguments, int timeoutMs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, arguments);
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    return waitForLog(QStringLiteral("ready "), timeoutMs);
}

void SimulatorProcess::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(1000);
}

QString SimulatorProcess::log()
{
    m_log += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_log;
}

bool SimulatorProcess::waitForLog(const QString &text, int timeoutMs, int from)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (log().indexOf(text, from) >= 0)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
    }
    // One last look, so output that arrived during the final wait still counts.
    return log().indexOf(text, from) >= 0;
}
