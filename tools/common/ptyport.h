#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A simulated device's serial line over a pseudo-terminal pair (115200 baud).
// The console opens the slave through a symbolic link; the simulator reads and
// writes the master and keeps a slave descriptor of its own open, so the master
// sees no hang-up while the console has its end closed.
class PtyPort : public QObject
{
    Q_OBJECT

public:
    explicit PtyPort(const QString &linkPath, QObject *parent = nullptr);
    ~PtyPort() override;

    bool open(QString *error);
    void close();
    bool isOpen() const;
    QString linkPath() const;
    QString device() const;
    void send(const QByteArray &bytes);

signals:
    void bytesReceived(const QByteArray &bytes);

private:
    bool openPair(QString *error);
    bool makeSlaveRaw(QString *error);
    bool pointLinkAtSlave(QString *error);
    void readMaster();
    void discardStaleInput();

    QString m_linkPath;
    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    QSocketNotifier *m_notifier = nullptr;
};
