/*
 * Holds the shared part of the launcher. The constructor routes the interpreter's errors to the
 * class's own signal and the reap timer to reapEndedGames. commandLines builds the script that the
 * Windows start writes.
 */
#include "platform/gameprocesslauncher.h"

#include <QTimer>

namespace {
const char LineEnd[] = "\n\r";
}

GameProcessLauncher::GameProcessLauncher(QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_reapTimer(new QTimer(this))
{
    connect(m_process, &QProcess::errorOccurred, this, &GameProcessLauncher::errorOccurred);
    connect(m_reapTimer, &QTimer::timeout, this, &GameProcessLauncher::reapEndedGames);
}

QList<QByteArray> GameProcessLauncher::commandLines(const QString &executablePath)
{
    const int slash = executablePath.lastIndexOf(QLatin1Char('/'));
    // Without a '/' both lines carry the whole path.
    const QString directory = slash < 0 ? executablePath : executablePath.left(slash);
    const QString program = slash < 0 ? executablePath : executablePath.mid(slash + 1);
    // For example, "C:/Games/Run.exe" gives "C:", "cd C:/Games", "start Run.exe" and "exit", each
    // followed by LineEnd.
    return {
        executablePath.left(2).toLatin1() + LineEnd,
        QStringLiteral("cd ").append(directory).toLatin1() + LineEnd,
        QStringLiteral("start ").append(program).toLatin1() + LineEnd,
        QByteArray("exit") + LineEnd,
    };
}
