/*
 * Declares the simulator that owns by value its log, hub model, frame cutter, pty, both event
 * scripts and stdin reader, so they live and die with it. Its handlers capture this and are valid
 * only while it lives.
 */
#pragma once

#include "eventscript.h"
#include "fesframecutter.h"
#include "feshubmodel.h"
#include "ptyport.h"
#include "hubsimoptions.h"
#include "linereader.h"
#include "simlog.h"

#include <QHash>
#include <QObject>

#include <functional>

// Ties the hub model to the pseudo-terminal: logs every frame in and out,
// answers the console's commands and carries out the scripted events.
class HubSimulator : public QObject
{
    Q_OBJECT

public:
    explicit HubSimulator(const HubSimOptions &options, QObject *parent = nullptr);

    bool start(QString *error);

private:
    using Handler = std::function<bool(const QStringList &)>;

    void registerHandlers();
    void registerBoxEvent(const QString &name, const std::function<bool(int, QList<QByteArray> *)> &apply);

    void onBytes(const QByteArray &bytes);
    void onCommand(const QString &name, const QStringList &args, const QString &line);
    void sendPayloads(const QList<QByteArray> &payloads);
    bool sendGarbage(const QStringList &args);
    bool setBattery(const QStringList &args);
    bool unplug();
    bool replug();

    HubSimOptions m_options;
    SimLog m_log;
    FesHubModel m_model;
    FesFrameCutter m_cutter;
    PtyPort m_pty;
    EventScript m_stdinScript;
    EventScript m_fileScript;
    LineReader m_stdin;
    // Keyed by command name and filled by registerHandlers in the constructor. QHash::insert
    // replaces an existing entry, so a name registered twice keeps the later handler.
    QHash<QString, Handler> m_handlers;
};
