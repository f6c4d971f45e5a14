/*
 * Runs the installed console as a child process with the remote hand preloaded through LD_PRELOAD,
 * and talks to it in lines. post() writes a command line. wait() reads standard output into
 * m_output and scans its lines for that command's answer, keeping notes as it goes, until there is
 * an answer, the console ends or 20 s pass. run() calls post() and then wait(), and place() parses
 * the text of a where answer.
 */
#include "remoteconsole.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// Longer than the remote hand gives a command, so that its own answer arrives.
constexpr int AnswerMs = 20000;

} // namespace

RemoteConsole::~RemoteConsole()
{
    if (isRunning())
        terminate();
}

bool RemoteConsole::start(const QString &installDir, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CONSOLE_REMOTE_PATH));
    // Each entry splits at its first '=', so a value may itself hold '='. Entries are inserted
    // after LD_PRELOAD, so an entry overrides any system variable, LD_PRELOAD included.
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(installDir);
    // Without an error file the console's standard error passes through to the test's, so its
    // diagnostics appear in the test output.
    if (m_errorFile.isEmpty()) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(m_errorFile);
    }
    m_process.start(installDir + QStringLiteral("/Velmorant"), QStringList());
    return m_process.waitForStarted(10000);
}

bool RemoteConsole::run(const QString &command)
{
    post(command);
    return wait(command);
}

QRect RemoteConsole::place(const QString &within, const QString &name)
{
    if (!run(QStringLiteral("where %1 %2").arg(within, name)))
        return QRect();
    // The answer begins "x,y wxh", with x and y possibly negative: "10,-5 200x30" gives QRect(10,
    // -5, 200, 30).
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(-?\\d+),(-?\\d+) (\\d+)x(\\d+)")).match(m_lastText);
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                m.captured(4).toInt())
                        : QRect();
}

void RemoteConsole::post(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
}

bool RemoteConsole::wait(const QString &command)
{
    m_lastText.clear();
    m_lastError.clear();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < AnswerMs) {
        int end;
        // The buffer is kept across calls, so output that arrived after an earlier answer is still
        // examined here. Lines that match none of the forms, including answers to other verbs, are
        // dropped.
        while ((end = m_output.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_output.left(end));
            m_output.remove(0, end + 1);
            const QString verb = command.section(QLatin1Char(' '), 0, 0);
            if (line.startsWith(QStringLiteral("REMOTE ok ") + verb)) {
                // The text starts after the verb and one space: "REMOTE ok where 10,-5 200x30"
                // leaves "10,-5 200x30".
                m_lastText = line.mid(QStringLiteral("REMOTE ok ").size() + verb.size() + 1);
                return true;
            }
            if (line.startsWith(QStringLiteral("REMOTE note "))) {
                qWarning().noquote() << line;
                m_notes << line.mid(12);
                continue;
            }
            if (line.startsWith(QStringLiteral("REMOTE fail "))) {
                m_lastError = command + QStringLiteral(": ") + line.mid(12);
                return false;
            }
        }
        if (!isRunning()) {
            m_lastError = command + QStringLiteral(": the console ended");
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
        m_output += m_process.readAllStandardOutput();
    }
    m_lastError = command + QStringLiteral(": no answer");
    return false;
}

int RemoteConsole::terminate()
{
    if (isRunning()) {
        m_process.terminate();
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            // A console that needed SIGKILL reports -1000, as a crashed one does.
            return -1000;
        }
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
}

void RemoteConsole::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}
