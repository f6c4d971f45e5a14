#ifndef DATABASELINKWATCH_H
#define DATABASELINKWATCH_H

#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

// Keeps an eye on the link to a clinic's database server. The server's port is
// knocked at now and then without waiting (nothing the console does stops for
// it); when it does not answer, or a statement finds the server gone, the link
// is lost: the title bar says so, and each knock that is answered tries a new
// session until one opens. Reports kept meanwhile are saved then.
class DatabaseLinkWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultRetryIntervalMs = 5000;

    static DatabaseLinkWatch *getInstance();

    // Starts knocking at the server's port; the local database file is not watched.
    void watchServer(const QString &host, quint16 port);
    void setRetryInterval(int ms);
    bool isWatching() const { return !m_host.isEmpty(); }
    bool isLinkLost() const { return m_lost; }

    // Told by the database layer: the server could not be reached / a
    // session is open again.
    void reportLost();
    void reportRestored();

signals:
    void signalLinkLost();
    void signalLinkRestored();

private slots:
    void slotKnock();
    void slotAnswered();
    void slotNotAnswered();

private:
    DatabaseLinkWatch();

    QTimer m_timer;
    QTcpSocket *m_knock;
    QString m_host;
    quint16 m_port = 0;
    bool m_lost = false;
};

#endif // DATABASELINKWATCH_H
