#pragma once

#include "ptyport.h"
#include "simlink.h"

// The trainer's serial link over a pseudo-terminal pair (see PtyPort).
class PtyLink : public SimLink
{
    Q_OBJECT

public:
    explicit PtyLink(const QString &linkPath, QObject *parent = nullptr);

    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    QString endpoint() const override;
    QString device() const override;
    void send(const QByteArray &bytes) override;

private:
    PtyPort m_port;
};
