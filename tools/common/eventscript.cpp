/*
 * Queues script lines and emits each one as commandReady, pausing while a single-shot timer set by
 * a valid wait line runs. appendLines queues lines and drains them unless a wait is active, and
 * the timeout resumes draining. readFile only loads raw lines for a caller to append.
 */
#include "eventscript.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

EventScript::EventScript(QObject *parent)
    : QObject(parent)
{
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &EventScript::runPending);
}

void EventScript::appendLine(const QString &line)
{
    appendLines({line});
}

void EventScript::appendLines(const QStringList &lines)
{
    m_pending.append(lines);
    if (!isWaiting())
        runPending();
}

bool EventScript::isWaiting() const
{
    return m_waitTimer.isActive();
}

void EventScript::runPending()
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    while (!m_pending.isEmpty() && !isWaiting()) {
        // Everything after the first '#' is dropped, even inside arguments.
        const QString line = m_pending.takeFirst().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        QStringList words = line.split(spaces);
        // A valid wait starts the timer, which ends the loop; 'wait -5' or 'wait 1 2' fall through
        // and are emitted as a plain wait command.
        if (startWait(words))
            continue;
        const QString name = words.takeFirst().toLower();
        emit commandReady(name, words, line);
    }
}

bool EventScript::startWait(const QStringList &words)
{
    if (words.size() != 2 || words.first().toLower() != QLatin1String("wait"))
        return false;
    bool ok = false;
    const int ms = words.at(1).toInt(&ok);
    if (!ok || ms < 0)
        return false;
    // Even 'wait 0' defers the remaining lines until the event loop fires the timer.
    m_waitTimer.start(ms);
    return true;
}

bool EventScript::readFile(const QString &path, QStringList *lines, QString *error)
{
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read script %1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        lines->append(in.readLine());
    return true;
}
