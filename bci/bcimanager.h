#ifndef BCIMANAGER_H
#define BCIMANAGER_H

#include "training/trainingtypes.h"

#include <QObject>
#include <QStringList>

class MotionOwner;
class QProcess;
class QTimer;

// The console's side of visual BCI training: starts the EEG link program named
// in cmd.txt, asks the owner of motion to move the trainer for a recognised
// target (start, pause, continue, stop; the owner ends the movement after its
// time), keeps the trainer's heartbeat going and passes the EEG device's
// connection state on to the title bar. The scene declares its own element of
// this type; the console's pages use the process-wide one.
//
// The owner moves the trainer only while the scene is on screen and its
// training is armed (started and not paused by the therapist), never while
// the emergency button is pressed, and not while another training drives;
// when it ends a movement on its own (an emergency, the page left, a lost
// link) the scene hears signalCancelled and shows it.
class BCIManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int HeartIntervalMs = 1000;
    static constexpr quint8 TrainSpeed = 20;
    static constexpr quint8 TrainTimeNotSent = 99;

    explicit BCIManager(QObject *parent = nullptr);
    ~BCIManager() override;

    static BCIManager *getInstance();
    // Registers the scene's element types once: "BCIManager" 2.0 and the TCP
    // socket ("TcpSocket" 2.0).
    static void registerType();

    Q_INVOKABLE void initTrain();
    Q_INVOKABLE void startTrain(int Part, int Time);
    Q_INVOKABLE void stopTrain();
    Q_INVOKABLE void pauseTrain();
    Q_INVOKABLE void continueTrain();
    Q_INVOKABLE void deviceStatus(bool bConnected);
    // The therapist's training in the scene runs (true) or is paused or
    // stopped (false): only an armed scene's targets move the trainer.
    Q_INVOKABLE void armTraining(bool armed);

    void startLinkerPrograme();
    // The file naming the link program; cmd.txt beside the executable unless set.
    void setCommandFile(const QString &path) { m_commandFile = path; }
    QString commandFile() const;
    // Program and arguments from a command file: "./" and its first non-empty
    // line, split at spaces; empty (with the reason in *problem) when there is
    // no command.
    static QStringList commandOf(const QString &path, QString *problem);

    // The owner the requests go to (the console's unless set).
    void setMotionOwner(MotionOwner *owner) { m_owner = owner; }
    MotionOwner *motionOwner() const;

    // For tests: the record of the last start and the timers.
    ST_BicycleParam controlRecord() const { return m_param; }
    QTimer *heartTimer() const { return m_heartTimer; }
    QProcess *linkProcess() const { return m_linkProcess; }

signals:
    void signalDeviceStatus(bool bConnected);
    // The owner ended the movement and the stimulation without the scene
    // asking (reason: StopReason's value; the emergency button, the page
    // left, a lost link, an over-speed).
    void signalCancelled(int reason);
    // A movement ran its time.
    void signalMovementEnded();

public slots:
    void slotHeartTimer();
    void slotLinkerProgrameReadyReadStandardOutput();
    void slotLinkerProgrameReadyReadStandardError();

private:
    void listenToOwner();

    QProcess *m_linkProcess = nullptr;
    QTimer *m_heartTimer = nullptr;
    bool m_initialised = false;
    ST_BicycleParam m_param;
    QString m_commandFile;
    MotionOwner *m_owner = nullptr;
};

#endif // BCIMANAGER_H
