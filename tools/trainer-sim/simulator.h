#pragma once

#include "eventscript.h"
#include "linereader.h"
#include "simlog.h"
#include "simoptions.h"
#include "trainermodel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class SimLink;

// Ties the controller model to the link: logs what arrives, answers it, streams
// real-time frames at the set rate and carries out the scripted events.
class Simulator : public QObject
{
    Q_OBJECT

public:
    explicit Simulator(const SimOptions &options, QObject *parent = nullptr);
    ~Simulator() override;

    bool start(QString *error);

private:
    using Handler = std::function<bool(const QStringList &)>;

    std::unique_ptr<SimLink> makeLink() const;
    void registerHandlers();
    void registerSwitch(const QString &name, const std::function<void(bool)> &apply);
    void registerAction(const QString &name, const std::function<void()> &apply);
    void registerNumber(const QString &name, int minimum, int maximum, const std::function<void(int)> &apply);

    void onFrame(const QByteArray &frame);
    void onStreamTick();
    void onCommand(const QString &name, const QStringList &args, const QString &line);
    void sendPayload(const QByteArray &payload, bool realtime);

    void setRate(int rate);
    void setSilent(bool silent);
    bool sendGarbage(const QStringList &args);
    void unplug();
    void replug();

    SimOptions m_options;
    SimLog m_log;
    TrainerModel m_model;
    std::unique_ptr<SimLink> m_link;
    EventScript m_stdinScript;
    EventScript m_fileScript;
    LineReader m_stdin;
    QTimer m_streamTimer;
    QElapsedTimer m_clock;
    qint64 m_lastTickMs = 0;
    int m_rate = 0;
    // Real-time records written to the link since the start.
    qint64 m_recordsSent = 0;
    bool m_silent = false;
    QHash<QString, Handler> m_handlers;
};
