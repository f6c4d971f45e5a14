#pragma once

#include "eeglinkserver.h"
#include "eegsimoptions.h"
#include "eventscript.h"
#include "linereader.h"
#include "simlog.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

// Plays the EEG link program: reports the device status to each new client,
// a recognised target every period while the scene's stimulation runs and the
// electrode impedances every second while the scene measures them; carries
// out the scripted events and logs every line in and out.
class EegLinkSimulator : public QObject
{
    Q_OBJECT

public:
    static constexpr int ImpedanceIntervalMs = 1000;
    // The most lines one flood event sends.
    static constexpr int MaxFloodLines = 100000;

    explicit EegLinkSimulator(const EegSimOptions &options, QObject *parent = nullptr);

    bool start(QString *error);

private:
    using Handler = std::function<bool(const QStringList &)>;

    void registerHandlers();
    void onCommand(const QString &name, const QStringList &args, const QString &line);
    void onClientConnected(QTcpSocket *client, const QString &peer);
    void onClientDisconnected(int remaining);
    void onLine(const QString &line);

    void setStimulation(bool on);
    void setImpedanceMeasurement(bool on);
    void sendNextTarget();
    void sendImpedance();
    void send(const QString &line);
    bool sendFloodEvent(const QStringList &args);

    bool sendTargetEvent(const QStringList &args);
    bool setStatusEvent(const QStringList &args);
    bool setImpedanceEvent(const QStringList &args);

    EegSimOptions m_options;
    SimLog m_log;
    EegLinkServer m_server;
    QTimer m_targetTimer;
    QTimer m_impedanceTimer;
    int m_nextTarget = 0;
    bool m_deviceOn = true;
    EventScript m_stdinScript;
    EventScript m_fileScript;
    LineReader m_stdin;
    QHash<QString, Handler> m_handlers;
};
