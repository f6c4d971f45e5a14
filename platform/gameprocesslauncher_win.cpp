#include "platform/gameprocesslauncher.h"

#include "app/logcategories.h"

// The command interpreter starts the game: "start" detaches it, so the
// interpreter normally ends within a fraction of a second.
bool GameProcessLauncher::start(const QString &executablePath)
{
    m_processId = 0;
    if (executablePath.isEmpty())
        return false;
    const QList<QByteArray> lines = commandLines(executablePath);
    m_process->start(QStringLiteral("cmd.exe"), QStringList(), QIODevice::ReadWrite);
    if (!m_process->waitForStarted())
        return false;
    for (const QByteArray &line : lines)
        m_process->write(line);
    m_process->waitForFinished(InterpreterWaitMs);
    m_process->close();
    return true;
}

void GameProcessLauncher::reapEndedGames()
{
}

bool GameProcessLauncher::isRunning()
{
    // The interpreter's "start" does not report the game's process.
    return true;
}
