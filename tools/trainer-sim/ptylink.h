#pragma once

#include "simlink.h"

class QSocketNotifier;

// Serial link over a pseudo-terminal pair. The console opens the slave through
// a symbolic link; the simulator reads and writes the master and keeps a slave
// descriptor of its own open, so the master sees no hang-up while the console
// has its end closed.
class PtyLink : public SimLink
{
    Q_OBJECT

public:
    explicit PtyLink(const QString &linkPath, QObject *parent = nullptr);
    ~PtyLink() override;

    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    QString endpoint() const override;
    QString device() const override;
    void send(const QByteArray &bytes) override;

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
