#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>

// The trainer's motor controller: answers the host's commands, keeps the
// training parameters, the crank height and the boarding state, moves the two
// cranks and builds the 31-byte real-time record. Time only advances through
// tick(), so the behaviour is reproducible.
class TrainerModel : public QObject
{
    Q_OBJECT

public:
    enum Command : quint8 {
        CmdBicycleParam = 0x01,
        CmdControl = 0x02,
        CmdHeartBeat = 0x05,
        CmdVersion = 0x08,
    };
    enum SubCommand : quint8 {
        SubResistance = 0x01,
        SubSpeed = 0x02,
        SubDirection = 0x04,
        SubSpasmResume = 0x10,
        SubHeight = 0x11,
        SubMachineStart = 0x12,
    };
    enum Reply : quint8 {
        RspRealtime = 0x00,
        RspAlive = 0x02,
        RspVersion = 0x08,
    };
    enum ControlState : quint8 {
        Stopped = 0,
        Started = 1,
        Paused = 2,
        Continued = 3,
    };
    // The values double as SUB_MACHINE_START's: 0 ends boarding.
    enum Boarding : quint8 {
        NoBoarding = 0,
        LowerLimbBoarding = 1,
        UpperLimbBoarding = 2,
    };
    enum RecordByte {
        RecMode = 0,
        RecFesValue = 1,
        RecLowerSpeed = 2,
        RecUpperSpeed = 3,
        RecUpperAngle = 4,
        RecLowerAngle = 6,
        RecUpperBalance = 12,
        RecLowerBalance = 13,
        RecUpperDistance = 14,
        RecLowerDistance = 16,
        RecEmergency = 18,
        RecSpasm = 19,
        RecUpperPower = 23,
        RecLowerPower = 25,
    };

    static constexpr int RecordSize = 31;
    static constexpr int ParamSize = 12;
    static constexpr int OverspeedRpm = 120;
    static constexpr int ModeSwitchMs = 15000;
    static constexpr double AccelRpmPerSecond = 40.0;
    static constexpr int HeightBottom = 0;
    static constexpr int HeightTop = 10;
    static constexpr int HeightStart = 5;

    explicit TrainerModel(QObject *parent = nullptr);

    // Takes one host frame (AB N payload 00 CD); returns the reply payload,
    // or an empty array when the command has no reply.
    QByteArray handleFrame(const QByteArray &frame);
    void tick(int ms);
    QByteArray realtimeRecord() const;
    QByteArray realtimePayload() const;

    void setEmergency(bool pressed);
    void triggerSpasm();
    void setOverspeed(bool on);
    void setPatientSpeed(int rpm);
    // The patient's left share in percent on every moving crank (the right
    // one is the rest); negative: the shares swing around 50 % again.
    void setLeftShare(int percent);
    void setVersion(const QString &text);

    int controlState() const;
    int direction() const;
    bool spasmHeld() const;
    int height() const;
    Boarding boarding() const;

signals:
    void eventOccurred(const QString &text);

private:
    struct Crank {
        double speed = 0;
        double angle = 0;
        double revolutions = 0;
    };
    enum ParamByte {
        ParControl = 0,
        ParPart = 1,
        ParMode = 2,
        ParTorque = 5,
        ParDirection = 8,
        ParSpeed = 9,
        ParResistance = 10,
    };

    QByteArray handleCommand(const QByteArray &payload);
    QByteArray versionReply() const;
    void applyParams(const QByteArray &record);
    void beginTraining();
    void applyControl(const QByteArray &payload);
    void resumeAfterSpasm(quint8 direction);
    void moveHeight(quint8 value);
    void stepHeight(int step);
    void startBoarding(quint8 value);
    QString paramsText() const;

    bool running() const;
    bool upperTrained() const;
    bool lowerTrained() const;
    bool activePassive() const;
    int currentModeCode() const;
    double targetSpeed() const;
    double patientSpeed() const;
    void advanceModeSwitch(int ms);
    void moveCrank(Crank &crank, bool trained, double seconds) const;
    void stopCranks();
    void stopBySafety(const QString &reason);

    int reportedSpeed(const Crank &crank, bool trained) const;
    // The share the record gives for a moving crank: the patient's left
    // share, or for rightShare the right one.
    int balance(const Crank &crank, double phase, bool rightShare) const;
    int power(const Crank &crank) const;

    std::array<quint8, ParamSize> m_params;
    Crank m_upper;
    Crank m_lower;
    QByteArray m_version;
    double m_patientRpm = 25.0;
    qint64 m_clockMs = 0;
    int m_phaseMs = 0;
    int m_height = HeightStart;
    Boarding m_boarding = NoBoarding;
    bool m_activePhase = false;
    bool m_emergency = false;
    bool m_spasm = false;
    // A detected spasm is flagged in one record only; the motor then waits
    // for the resume command.
    mutable bool m_spasmReported = false;
    bool m_overspeed = false;
    int m_leftShare = -1;
};
