#ifndef PTYPAIR_H
#define PTYPAIR_H

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial cable. The code under test
// opens the slave end through a symbolic link; the test holds the master end.
// unplug() closes the master (the cable is pulled); replug() makes a new pair
// and re-points the link at it (the cable is plugged in again).
class PtyPair
{
public:
    explicit PtyPair(const QString &linkPath);
    ~PtyPair();

    bool isOpen() const { return m_master >= 0; }
    QString linkPath() const { return m_linkPath; }
    QString slaveName() const { return m_slaveName; }

    bool write(const QByteArray &bytes);
    // Reads what has arrived, waiting up to timeoutMs for the first byte
    // while the Qt event loop keeps running.
    QByteArray read(int timeoutMs);
    // Reads until at least minBytes arrived or the time is up.
    QByteArray readAtLeast(int minBytes, int timeoutMs);

    void unplug();
    bool replug();

private:
    bool open();
    void closeFds();

    QString m_linkPath;
    QString m_slaveName;
    int m_master = -1;
    int m_slave = -1;
};

#endif // PTYPAIR_H
