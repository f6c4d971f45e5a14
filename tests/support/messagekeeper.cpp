/*
 * Collects every logged message in one process-wide list under a mutex, since messages may come
 * from any thread, and passes each to whichever handler was installed before; uninstall() restores
 * that handler.
 */
#include "messagekeeper.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace {
QMutex g_lock;
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&g_lock);
        g_messages << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

void MessageKeeper::install()
{
    g_previous = qInstallMessageHandler(keep);
}

void MessageKeeper::uninstall()
{
    qInstallMessageHandler(g_previous);
}

QStringList MessageKeeper::messages()
{
    QMutexLocker locker(&g_lock);
    return g_messages;
}
