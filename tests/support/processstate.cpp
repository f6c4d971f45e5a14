/*
 * Decides from /proc/<pid>/stat: no entry, or the state Z, means the process has ended.
 */
#include "processstate.h"

#include <QByteArray>
#include <QFile>

bool isProcessGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ')' and one space; the last ')' ends the command name even
    // when the name holds parentheses.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}
