#ifndef BCIMANAGER_H
#define BCIMANAGER_H

#include "training/trainingtypes.h"

#include <QObject>
#include <QStringList>

class QProcess;
class QTimer;

// The console's side of visual BCI training: starts the EEG link program named
// in cmd.txt, drives the trainer for a BCI training (start, pause, continue,
// stop, ended by the training timer), keeps the trainer's heartbeat going and
// passes the EEG device's connection state on to the title bar. The scene
// declares its own element of this type; the console's pages use the
// process-wide one.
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

    void startLinkerPrograme();
    // The file naming the link program; cmd.txt beside the executable unless set.
    void setCommandFile(const QString &path) { m_commandFile = path; }
    QString commandFile() const;
    // Program and arguments from a command file: "./" and its first non-empty
    // line, split at spaces; empty (with the reason in *problem) when there is
    // no command.
    static QStringList commandOf(const QString &path, QString *problem);

    // For tests: the control record and the timers.
    ST_BicycleParam controlRecord() const { return m_param; }
    QTimer *trainTimer() const { return m_trainTimer; }
    QTimer *heartTimer() const { return m_heartTimer; }
    QProcess *linkProcess() const { return m_linkProcess; }

signals:
    void signalDeviceStatus(bool bConnected);

public slots:
    void slotHeartTimer();
    void slotTrainTimer();
    void slotLinkerProgrameReadyReadStandardOutput();
    void slotLinkerProgrameReadyReadStandardError();

private:
    void sendRecord(quint8 controlState);

    QProcess *m_linkProcess = nullptr;
    QTimer *m_heartTimer = nullptr;
    QTimer *m_trainTimer = nullptr;
    ST_BicycleParam m_param;
    QString m_commandFile;
};

#endif // BCIMANAGER_H
