/*
 * Simulates the motor controller without any real time. handleFrame() decodes one host frame,
 * updates the twelve parameter bytes, height, boarding and safety flags, and returns a reply
 * payload when the command has one. tick() advances the clock, the active-passive phase and both
 * cranks. realtimeRecord() samples that state into the record. running() combines the control byte
 * with the emergency and spasm flags, and the target speed depends on it. Every change is reported
 * as text through eventOccurred.
 */
#include "trainermodel.h"

#include <QtMath>

#include <cmath>

namespace {

// Two header bytes (AB, N) plus two trailer bytes (00, CD) around the payload.
constexpr int FrameOverhead = 4;
constexpr int VersionBytes = 4;
// Patient speed swings ±2 rpm around the set value over 7 s; balance swings ±4 points over 9 s.
constexpr double PatientSwingRpm = 2.0;
constexpr double PatientPeriodMs = 7000.0;
constexpr double BalanceSwing = 4.0;
constexpr double BalancePeriodMs = 9000.0;
constexpr quint8 HeightUp = 1;
constexpr quint8 HeightDown = 2;

// Little-endian, low byte first; for example, 300 is written as 0x2C, 0x01.
void putU16(QByteArray &record, int index, int value)
{
    record[index] = char(value & 0xFF);
    record[index + 1] = char((value >> 8) & 0xFF);
}

// Only 1 is forward; every other value prints as reverse.
QString directionName(int direction)
{
    return direction == 1 ? QStringLiteral("forward") : QStringLiteral("reverse");
}

QString controlName(int state)
{
    switch (state) {
    case TrainerModel::Stopped: return QStringLiteral("stop");
    case TrainerModel::Started: return QStringLiteral("start");
    case TrainerModel::Paused: return QStringLiteral("pause");
    case TrainerModel::Continued: return QStringLiteral("continue");
    default: return QStringLiteral("control %1").arg(state);
    }
}

QString heightWay(int step)
{
    return step > 0 ? QStringLiteral("up") : QStringLiteral("down");
}

// NoBoarding, and any value outside the enum, falls through to the cancel text.
QString boardingName(TrainerModel::Boarding boarding)
{
    switch (boarding) {
    case TrainerModel::LowerLimbBoarding: return QStringLiteral("lower-limb boarding");
    case TrainerModel::UpperLimbBoarding: return QStringLiteral("upper-limb boarding");
    case TrainerModel::NoBoarding: break;
    }
    return QStringLiteral("cancel: boarding ended");
}

} // namespace

// In the initial parameters, index 8 (direction) is 1, meaning forward, and index 10 (resistance)
// is 1.
TrainerModel::TrainerModel(QObject *parent)
    : QObject(parent)
    , m_params{{Stopped, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}}
    , m_version("V1.0")
{
}

// N is byte 1, and the frame must hold N + 4 bytes. For example, a 9-byte frame with N = 5 is
// accepted, while N = 6 is rejected. The payload is bytes 2 to N + 1.
QByteArray TrainerModel::handleFrame(const QByteArray &frame)
{
    const int length = frame.size() >= 2 ? quint8(frame.at(1)) : 0;
    if (length == 0 || frame.size() < length + FrameOverhead) {
        emit eventOccurred(QStringLiteral("frame without payload ignored"));
        return {};
    }
    return handleCommand(frame.mid(2, length));
}

// The payload is never empty here, because handleFrame rejects N = 0.
QByteArray TrainerModel::handleCommand(const QByteArray &payload)
{
    switch (quint8(payload.at(0))) {
    case CmdHeartBeat: {
        QByteArray alive(4, '\0');
        alive[0] = char(RspAlive);
        return alive;
    }
    case CmdVersion:
        return versionReply();
    case CmdBicycleParam:
        applyParams(payload.mid(1));
        return {};
    case CmdControl:
        applyControl(payload);
        return {};
    default:
        emit eventOccurred(QStringLiteral("unknown command 0x%1 ignored")
                               .arg(quint8(payload.at(0)), 2, 16, QLatin1Char('0')));
        return {};
    }
}

// The version is cut or zero-padded to exactly four bytes. For example, "V2" becomes "V2" followed
// by two zero bytes, giving a 5-byte reply with the leading RspVersion byte.
QByteArray TrainerModel::versionReply() const
{
    QByteArray text = m_version.left(VersionBytes);
    text.append(QByteArray(VersionBytes - text.size(), '\0'));
    return char(RspVersion) + text;
}

// record starts after the command byte; it needs 12 bytes, and any extra bytes are ignored. The
// whole record is copied before the emergency check, so on a refused start every other parameter
// still takes effect, only the control byte is forced to Stopped, and no parameter event is
// emitted. Starting from Paused keeps the counts; only Stopped to Started resets them.
void TrainerModel::applyParams(const QByteArray &record)
{
    if (record.size() < ParamSize) {
        emit eventOccurred(QStringLiteral("short parameter record ignored"));
        return;
    }
    const quint8 previous = m_params[ParControl];
    for (int i = 0; i < ParamSize; ++i)
        m_params[i] = quint8(record.at(i));
    const quint8 state = m_params[ParControl];
    if (m_emergency && (state == Started || state == Continued)) {
        m_params[ParControl] = Stopped;
        emit eventOccurred(QStringLiteral("%1 refused: emergency button pressed").arg(controlName(state)));
        return;
    }
    if (state == Started && previous == Stopped)
        beginTraining();
    if (state == Stopped)
        m_spasm = false;
    emit eventOccurred(paramsText());
}

// A new training counts its revolutions from zero; a pause keeps them.
void TrainerModel::beginTraining()
{
    m_phaseMs = 0;
    m_activePhase = false;
    m_upper.revolutions = 0;
    m_lower.revolutions = 0;
}

QString TrainerModel::paramsText() const
{
    return QStringLiteral("%1 mode %2 part %3 speed %4 resistance %5 direction %6 torque %7")
        .arg(controlName(m_params[ParControl]))
        .arg(m_params[ParMode])
        .arg(m_params[ParPart])
        .arg(m_params[ParSpeed])
        .arg(m_params[ParResistance])
        .arg(directionName(m_params[ParDirection]))
        .arg(m_params[ParTorque]);
}

// The payload is [command, sub, value]; for example, 02 02 30 sets speed 48. Values are stored as
// they come, with no range check.
void TrainerModel::applyControl(const QByteArray &payload)
{
    if (payload.size() < 3) {
        emit eventOccurred(QStringLiteral("short control command ignored"));
        return;
    }
    const quint8 sub = quint8(payload.at(1));
    const quint8 value = quint8(payload.at(2));
    switch (sub) {
    case SubResistance:
        m_params[ParResistance] = value;
        emit eventOccurred(QStringLiteral("resistance %1").arg(value));
        break;
    case SubSpeed:
        m_params[ParSpeed] = value;
        emit eventOccurred(QStringLiteral("speed %1").arg(value));
        break;
    case SubDirection:
        m_params[ParDirection] = value;
        emit eventOccurred(QStringLiteral("direction %1").arg(directionName(value)));
        break;
    case SubSpasmResume:
        resumeAfterSpasm(value);
        break;
    case SubHeight:
        moveHeight(value);
        break;
    case SubMachineStart:
        startBoarding(value);
        break;
    default:
        emit eventOccurred(QStringLiteral("unknown control 0x%1 value %2 ignored")
                               .arg(sub, 2, 16, QLatin1Char('0'))
                               .arg(value));
    }
}

// Clearing the spasm lets running() become true again, and the host's direction replaces the
// reversed one.
void TrainerModel::resumeAfterSpasm(quint8 direction)
{
    m_spasm = false;
    m_params[ParDirection] = direction;
    emit eventOccurred(QStringLiteral("spasm resume direction %1").arg(directionName(direction)));
}

// 1 raises the cranks one step, 2 lowers them; they stop at either end.
void TrainerModel::moveHeight(quint8 value)
{
    if (value != HeightUp && value != HeightDown) {
        emit eventOccurred(QStringLiteral("height value %1 ignored").arg(value));
        return;
    }
    const int step = value == HeightUp ? 1 : -1;
    if (m_emergency) {
        emit eventOccurred(QStringLiteral("height %1 refused: emergency button pressed").arg(heightWay(step)));
        return;
    }
    stepHeight(step);
}

// Height stays within 0..10. For example, an up step at 10 only logs "height at top".
void TrainerModel::stepHeight(int step)
{
    const int target = m_height + step;
    if (target > HeightTop || target < HeightBottom) {
        emit eventOccurred(step > 0 ? QStringLiteral("height at top") : QStringLiteral("height at bottom"));
        return;
    }
    m_height = target;
    emit eventOccurred(QStringLiteral("height %1 -> %2").arg(heightWay(step)).arg(m_height));
}

// Values 0 to 2 are accepted, and 0 ends boarding.
void TrainerModel::startBoarding(quint8 value)
{
    if (value > UpperLimbBoarding) {
        emit eventOccurred(QStringLiteral("machine start value %1 ignored").arg(value));
        return;
    }
    m_boarding = Boarding(value);
    emit eventOccurred(QStringLiteral("machine start %1").arg(boardingName(m_boarding)));
}

// Non-positive steps are ignored, so the clock never goes backwards. The mode switch runs first,
// so the cranks already use the new phase.
void TrainerModel::tick(int ms)
{
    if (ms <= 0)
        return;
    m_clockMs += ms;
    advanceModeSwitch(ms);
    const double seconds = ms / 1000.0;
    moveCrank(m_upper, upperTrained(), seconds);
    moveCrank(m_lower, lowerTrained(), seconds);
}

// The phase advances only in modes 7 or 10 while running, so a pause freezes it. The loop handles
// long ticks: 31000 ms toggles twice and leaves 1000. beginTraining() restarts it in the passive
// phase.
void TrainerModel::advanceModeSwitch(int ms)
{
    if (!activePassive() || !running())
        return;
    m_phaseMs += ms;
    while (m_phaseMs >= ModeSwitchMs) {
        m_phaseMs -= ModeSwitchMs;
        m_activePhase = !m_activePhase;
        emit eventOccurred(m_activePhase ? QStringLiteral("mode switch to active")
                                         : QStringLiteral("mode switch to passive"));
    }
}

// Speed ramps linearly at 40 rpm/s toward the target, so 0 to 30 rpm takes 0.75 s, or 2 rpm per 50
// ms tick. One rpm turns the crank 6 degrees per second. Adding 360 keeps the reverse angle
// non-negative while one step stays under 360 degrees. Revolutions grow by rpm / 60 per second in
// either direction; for example, 30 rpm for 2 s adds 1.
void TrainerModel::moveCrank(Crank &crank, bool trained, double seconds) const
{
    const double target = trained ? targetSpeed() : 0.0;
    const double step = AccelRpmPerSecond * seconds;
    if (crank.speed < target)
        crank.speed = qMin(target, crank.speed + step);
    else
        crank.speed = qMax(target, crank.speed - step);
    const double sign = m_params[ParDirection] == 1 ? 1.0 : -1.0;
    crank.angle = std::fmod(crank.angle + sign * crank.speed * 6.0 * seconds + 360.0, 360.0);
    crank.revolutions += crank.speed / 60.0 * seconds;
}

// Modes 1 and 9 follow the patient's speed alone, and modes 2 and 8 run at least the set speed.
// Every other mode, including the passive phase (code 0), runs at the set speed.
double TrainerModel::targetSpeed() const
{
    if (!running())
        return 0.0;
    const double set = m_params[ParSpeed];
    switch (currentModeCode()) {
    case 1:
    case 9:
        return patientSpeed();
    case 2:
    case 8:
        return qMax(patientSpeed(), set);
    default:
        return set;
    }
}

// With the default 25 rpm, the result swings between 23 and 27, and it is floored at 0.
double TrainerModel::patientSpeed() const
{
    return qMax(0.0, m_patientRpm + PatientSwingRpm * std::sin(2.0 * M_PI * m_clockMs / PatientPeriodMs));
}

bool TrainerModel::running() const
{
    const quint8 state = m_params[ParControl];
    return (state == Started || state == Continued) && !m_emergency && !m_spasm;
}

// Part 2 trains both crank pairs, parts 0 and 3 only the upper, and part 1 only the lower.
bool TrainerModel::upperTrained() const
{
    const quint8 part = m_params[ParPart];
    return part == 0 || part == 2 || part == 3;
}

bool TrainerModel::lowerTrained() const
{
    const quint8 part = m_params[ParPart];
    return part == 1 || part == 2;
}

bool TrainerModel::activePassive() const
{
    const quint8 mode = m_params[ParMode];
    return mode == 7 || mode == 10;
}

int TrainerModel::currentModeCode() const
{
    if (activePassive())
        return m_activePhase ? 1 : 0;
    return m_params[ParMode];
}

// Bytes the code does not set stay zero. Angles are truncated to whole degrees. Distances are the
// whole revolutions' low 16 bits, wrapping at 65536. The spasm flag appears in one record only,
// because this const method sets the mutable m_spasmReported; any call consumes it.
QByteArray TrainerModel::realtimeRecord() const
{
    QByteArray record(RecordSize, '\0');
    record[RecMode] = char(currentModeCode());
    record[RecLowerSpeed] = char(reportedSpeed(m_lower, lowerTrained()));
    record[RecUpperSpeed] = char(reportedSpeed(m_upper, upperTrained()));
    putU16(record, RecUpperAngle, int(m_upper.angle) % 360);
    putU16(record, RecLowerAngle, int(m_lower.angle) % 360);
    // The controller gives the upper cranks' balance as the left hand's share
    // and the lower cranks' as the right foot's.
    record[RecUpperBalance] = char(balance(m_upper, 0.0, false));
    record[RecLowerBalance] = char(balance(m_lower, 1.7, true));
    putU16(record, RecUpperDistance, int(qint64(m_upper.revolutions) & 0xFFFF));
    putU16(record, RecLowerDistance, int(qint64(m_lower.revolutions) & 0xFFFF));
    record[RecEmergency] = char(m_emergency ? 1 : 0);
    record[RecSpasm] = char(m_spasm && !m_spasmReported ? 1 : 0);
    if (m_spasm)
        m_spasmReported = true;
    putU16(record, RecUpperPower, power(m_upper));
    putU16(record, RecLowerPower, power(m_lower));
    return record;
}

QByteArray TrainerModel::realtimePayload() const
{
    return char(RspRealtime) + realtimeRecord();
}

// Overspeed changes only the reported value, and only on trained cranks.
int TrainerModel::reportedSpeed(const Crank &crank, bool trained) const
{
    if (m_overspeed && trained)
        return OverspeedRpm;
    return qRound(crank.speed);
}

// A crank under 0.5 rpm reports an even 50. With a fixed left share of 30, the upper cranks report
// 30 and the lower ones 70. Otherwise the value swings from 46 to 54, and the 1.7 rad phase
// offsets the lower cranks from the upper ones.
int TrainerModel::balance(const Crank &crank, double phase, bool rightShare) const
{
    if (crank.speed < 0.5)
        return 50;
    if (m_leftShare >= 0)
        return rightShare ? 100 - m_leftShare : m_leftShare;
    return 50 + qRound(BalanceSwing * std::sin(2.0 * M_PI * m_clockMs / BalancePeriodMs + phase));
}

void TrainerModel::setLeftShare(int percent)
{
    m_leftShare = percent;
    emit eventOccurred(percent < 0 ? QStringLiteral("balance off")
                                   : QStringLiteral("balance left %1 right %2").arg(percent).arg(100 - percent));
}

// Resistance is floored at 1. For example, 30 rpm at resistance 10 gives 90, and at resistance 0
// gives qRound(22.5) = 23.
int TrainerModel::power(const Crank &crank) const
{
    const int resistance = qMax(1, int(m_params[ParResistance]));
    return qRound(crank.speed * (resistance + 2) / 4.0);
}

// Releasing the button does not restart the motor; the host has to send a new start.
void TrainerModel::setEmergency(bool pressed)
{
    m_emergency = pressed;
    emit eventOccurred(pressed ? QStringLiteral("emergency on") : QStringLiteral("emergency off"));
    if (pressed)
        stopBySafety(QStringLiteral("emergency"));
}

// The cranks stop at once rather than ramping down. Forcing Stopped means the host's next start
// counts as a new training and resets the revolutions.
void TrainerModel::stopBySafety(const QString &reason)
{
    stopCranks();
    m_spasm = false;
    if (m_params[ParControl] == Stopped)
        return;
    m_params[ParControl] = Stopped;
    emit eventOccurred(QStringLiteral("motor stopped by %1").arg(reason));
}

// The direction flips (1 becomes 0, any other value becomes 1) and the cranks stop. The motor
// stays held until a resume command or a Stopped record arrives. Each trigger re-arms the
// one-record spasm flag.
void TrainerModel::triggerSpasm()
{
    m_spasm = true;
    m_spasmReported = false;
    m_params[ParDirection] = m_params[ParDirection] == 1 ? 0 : 1;
    stopCranks();
    emit eventOccurred(QStringLiteral("spasm: direction reversed to %1, motor held until resume")
                           .arg(directionName(m_params[ParDirection])));
}

void TrainerModel::stopCranks()
{
    m_upper.speed = 0.0;
    m_lower.speed = 0.0;
}

void TrainerModel::setOverspeed(bool on)
{
    m_overspeed = on;
    emit eventOccurred(on ? QStringLiteral("overspeed on") : QStringLiteral("overspeed off"));
}

// The event shows the requested value, even when a negative one was stored as 0.
void TrainerModel::setPatientSpeed(int rpm)
{
    m_patientRpm = qMax(0, rpm);
    emit eventOccurred(QStringLiteral("patient speed %1").arg(rpm));
}

void TrainerModel::setVersion(const QString &text)
{
    m_version = text.toUtf8();
    emit eventOccurred(QStringLiteral("version %1").arg(text));
}

// Returns the raw parameter byte, so values outside ControlState pass through unchanged.
int TrainerModel::controlState() const
{
    return m_params[ParControl];
}

int TrainerModel::direction() const
{
    return m_params[ParDirection];
}

bool TrainerModel::spasmHeld() const
{
    return m_spasm;
}

int TrainerModel::height() const
{
    return m_height;
}

TrainerModel::Boarding TrainerModel::boarding() const
{
    return m_boarding;
}
