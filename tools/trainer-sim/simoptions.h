#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The simulator's command line.
struct SimOptions
{
    enum class LinkKind { Pty, Udp, Tcp };

    static constexpr int DefaultRate = 20;
    static constexpr int MaxRate = 500;

    LinkKind kind = LinkKind::Pty;
    QString ptyPath;
    QHostAddress bindAddress = QHostAddress::LocalHost;
    quint16 port = 0;
    QHostAddress peerAddress;
    quint16 peerPort = 0;
    int rate = DefaultRate;
    QString version = QStringLiteral("V1.0");
    QString scriptFile;
    QString logFile;
    bool logTx = false;

    // Fills *options from the arguments (program name first). Returns false
    // with a message in *error, or with an empty *error when help was asked.
    static bool parse(const QStringList &arguments, SimOptions *options, QString *error);
    static QString usage();
    static int clampRate(int rate);
    static bool parseHost(const QString &text, QHostAddress *address);
};
