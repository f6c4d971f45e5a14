#ifndef MESSAGEKEEPER_H
#define MESSAGEKEEPER_H

#include <QStringList>

// Keeps every message the process logs from install() to uninstall(), and
// passes each on, so that a test can look for what must (or must never) have
// been said.
class MessageKeeper
{
public:
    static void install();
    static void uninstall();
    static QStringList messages();
};

#endif // MESSAGEKEEPER_H
