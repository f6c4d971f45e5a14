#include "platform/gameprocesslauncher.h"

#include "app/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool GameProcessLauncher::start(const QString &executablePath)
{
    m_processId = 0;
    if (executablePath.isEmpty())
        return false;
    const QFileInfo executable(executablePath);
    if (!executable.isFile() || !executable.isExecutable()) {
        qCWarning(lcPlatform).noquote() << "game: no executable at" << executable.absoluteFilePath();
        emit errorOccurred(QProcess::FailedToStart);
        return false;
    }
    // The program itself, never a shell: the path is one argument vector entry.
    m_process->setProgram(executable.absoluteFilePath());
    m_process->setArguments({});
    m_process->setWorkingDirectory(executable.absolutePath());
    m_process->setStandardInputFile(QProcess::nullDevice());
    if (!m_process->startDetached(&m_processId)) {
        qCWarning(lcPlatform).noquote() << "game: cannot start" << executable.absoluteFilePath();
        m_processId = 0;
        emit errorOccurred(QProcess::FailedToStart);
        return false;
    }
    qCInfo(lcPlatform).noquote() << "game: started" << executable.absoluteFilePath() << "process" << m_processId;
    return true;
}

bool GameProcessLauncher::isRunning() const
{
    if (m_processId <= 0)
        return true;
    // A detached game is not our child; a dead one that nobody has reaped yet
    // is a zombie, which counts as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_processId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int commandEnd = line.lastIndexOf(')');
    if (commandEnd < 0 || commandEnd + 2 >= line.size())
        return false;
    const char state = line.at(commandEnd + 2);
    return state != 'Z' && state != 'X';
}
