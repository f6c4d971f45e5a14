/*
 * One timer drives every knock: each timeout starts a non-blocking TCP connect to host and port. A
 * knock that connects is aborted at once and, while the link is lost, asks the database interface
 * to reconnect. A connect error, or a knock still pending at the next timeout, reports the link
 * lost. reportLost and reportRestored log and signal only on a change of state.
 */
#include "data/databaselinkwatch.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"

#include <QTcpSocket>

DatabaseLinkWatch *DatabaseLinkWatch::getInstance()
{
    static DatabaseLinkWatch *instance = new DatabaseLinkWatch;
    return instance;
}

DatabaseLinkWatch::DatabaseLinkWatch()
    : m_knock(new QTcpSocket(this))
{
    // Only the interval is set; knocking begins when watchServer starts the timer.
    m_timer.setInterval(DefaultRetryIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DatabaseLinkWatch::slotKnock);
    connect(m_knock, &QTcpSocket::connected, this, &DatabaseLinkWatch::slotAnswered);
    connect(m_knock, &QTcpSocket::errorOccurred, this, &DatabaseLinkWatch::slotNotAnswered);
}

void DatabaseLinkWatch::watchServer(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
    m_timer.start();
}

void DatabaseLinkWatch::setRetryInterval(int ms)
{
    m_timer.setInterval(ms);
}

void DatabaseLinkWatch::reportLost()
{
    // Repeated failures signal only once, so the banner is not shown again on every knock.
    if (m_lost)
        return;
    m_lost = true;
    qCWarning(lcData) << "the link to the database server is lost; retrying every" << m_timer.interval() << "ms";
    emit signalLinkLost();
}

void DatabaseLinkWatch::reportRestored()
{
    if (!m_lost)
        return;
    m_lost = false;
    qCInfo(lcData) << "the link to the database server is back";
    emit signalLinkRestored();
}

// A knock still unanswered after a whole interval counts as no answer.
void DatabaseLinkWatch::slotKnock()
{
    // For example, with the 5000 ms interval, a connect still pending when the next tick comes is
    // aborted and counted as lost before the new knock starts.
    if (m_knock->state() != QAbstractSocket::UnconnectedState) {
        m_knock->abort();
        reportLost();
    }
    m_knock->connectToHost(m_host, m_port);
}

void DatabaseLinkWatch::slotAnswered()
{
    // Reaching the port is all a knock needs; the socket is closed, and the session itself is
    // reopened by reconnect.
    m_knock->abort();
    if (m_lost)
        CDatabaseInterface::getInstance()->reconnect();
}

void DatabaseLinkWatch::slotNotAnswered()
{
    qCDebug(lcData).noquote() << "database server did not answer:" << m_knock->errorString();
    m_knock->abort();
    reportLost();
}
