#include "platform/processlookup.h"

#include <QCoreApplication>

// Not looked up on Windows yet: no owner of a port is found and no process is
// taken for a game's executable, so nothing is ever ended.

QList<qint64> ProcessLookup::udpPortOwners(quint16)
{
    return {};
}

bool ProcessLookup::runsExecutable(qint64, const QString &)
{
    return false;
}

QString ProcessLookup::executablePath(qint64)
{
    return QString();
}

bool ProcessLookup::isGone(qint64)
{
    return false;
}

bool ProcessLookup::endProcess(qint64, int, int)
{
    return false;
}

qint64 ProcessLookup::currentProcessId()
{
    return QCoreApplication::applicationPid();
}
