/*
 * Serves the QML BCI scene. Each instance passes start, pause, continue and stop on to a
 * MotionOwner, and hands the owner's cancellation and movement-end words back to the scene as
 * queued signals. initTrain must run first: it starts a heartbeat timer that sends
 * CCommunicateAPI's heartbeat, and it connects to the owner only once per instance. Separately,
 * startLinkerPrograme reads the first non-empty line of the command file, runs it as a program and
 * logs the program's output.
 */
#include "bci/bcimanager.h"

#include "app/devices.h"
#include "app/logcategories.h"
#include "bci/qmltcpsocketsplugin.h"
#include "comm/ccommunicateapi.h"
#include "training/motionowner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int BothLimbs = 2;
constexpr quint8 ModeBothLimbs = 4;

} // namespace

BCIManager::BCIManager(QObject *parent)
    : QObject(parent)
{
}

BCIManager::~BCIManager() = default;

BCIManager *BCIManager::getInstance()
{
    // Built on the first call and never deleted; instances created elsewhere, such as from QML,
    // are separate objects.
    static BCIManager *instance = new BCIManager;
    return instance;
}

void BCIManager::registerType()
{
    // The static initialiser runs the lambda once, so repeated calls register the socket type and
    // BCIManager (module "BCIManager", version 2.0) only once.
    static const bool registered = [] {
        QMLTcpSockets::registerTcpSocketType();
        qmlRegisterType<BCIManager>("BCIManager", 2, 0, "BCIManager");
        return true;
    }();
    Q_UNUSED(registered);
}

// ---------------------------------------------------------------- training

MotionOwner *BCIManager::motionOwner() const
{
    // An owner set on this object is used; otherwise the device side's shared owner is used.
    return m_owner ? m_owner : Devices::instance()->owner();
}

void BCIManager::initTrain()
{
    // The timer is set up before the m_initialised check, but only while m_heartTimer is null, so
    // each instance gets exactly one heartbeat timer.
    if (!m_heartTimer) {
        m_heartTimer = new QTimer(this);
        m_heartTimer->setInterval(HeartIntervalMs);
        connect(m_heartTimer, &QTimer::timeout, this, &BCIManager::slotHeartTimer);
        m_heartTimer->start();
    }
    // On a second call this guard keeps the parameters and does not connect the owner's signals
    // again, which would otherwise deliver each word twice.
    if (m_initialised)
        return;
    m_initialised = true;
    m_param = ST_BicycleParam();
    m_param.controlState = E_CONTROL_STOP;
    m_param.spasmProtect = 1;
    m_param.spasmLevel = 1;
    m_param.trainDirection = 1;
    m_param.trainSpeed = TrainSpeed;
    // The title bar listens to the process-wide manager.
    BCIManager *shared = getInstance();
    // Any instance other than the shared one forwards its headset state to the shared one, which
    // the title bar listens to; UniqueConnection keeps it to a single forward.
    if (shared != this)
        connect(this, &BCIManager::signalDeviceStatus, shared, &BCIManager::signalDeviceStatus, Qt::UniqueConnection);
    listenToOwner();
}

// Queued: the owner's word reaches the scene after its own handling returned.
void BCIManager::listenToOwner()
{
    MotionOwner *owner = motionOwner();
    connect(
        owner, &MotionOwner::signalBciCancelled, this,
        [this](StopReason reason) {
            qCInfo(lcBci).noquote() << "BCI training cancelled by the console:" << MotionTypes::reasonName(reason);
            emit signalCancelled(int(reason));
        },
        Qt::QueuedConnection);
    connect(owner, &MotionOwner::signalBciMovementEnded, this, &BCIManager::signalMovementEnded, Qt::QueuedConnection);
}

void BCIManager::armTraining(bool armed)
{
    initTrain();
    motionOwner()->armBci(armed);
}

void BCIManager::startTrain(int Part, int Time)
{
    initTrain();
    m_param.trainLimp = quint8(Part);
    // Example: Part 2 (both limbs) gives trainLimp 2 and trainMode 4, while Part 1 gives trainMode
    // 0. The time goes to the owner, and the recorded parameter keeps TrainTimeNotSent.
    m_param.trainMode = Part == BothLimbs ? ModeBothLimbs : 0;
    m_param.trainTime = TrainTimeNotSent;
    m_param.controlState = E_CONTROL_START;
    motionOwner()->startBci(Part, Time);
}

void BCIManager::stopTrain()
{
    // Before initTrain nothing has been set up or connected, so stop, pause and continue do
    // nothing.
    if (!m_initialised)
        return;
    m_param.controlState = E_CONTROL_STOP;
    motionOwner()->stopBci();
}

void BCIManager::pauseTrain()
{
    if (!m_initialised)
        return;
    m_param.controlState = E_CONTROL_PAUSE;
    motionOwner()->pauseBci();
}

// The movement runs its whole time again after a pause.
void BCIManager::continueTrain()
{
    if (!m_initialised)
        return;
    m_param.controlState = E_CONTROL_CONTINUE;
    motionOwner()->continueBci();
}

void BCIManager::deviceStatus(bool bConnected)
{
    emit signalDeviceStatus(bConnected);
}

void BCIManager::slotHeartTimer()
{
    CCommunicateAPI::getInstance()->sendHeartBeat();
}

// ---------------------------------------------------------------- link program

QString BCIManager::commandFile() const
{
    if (!m_commandFile.isEmpty())
        return m_commandFile;
    // Without a set path, the file is cmd.txt beside the executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cmd.txt"));
}

QStringList BCIManager::commandOf(const QString &path, QString *problem)
{
    QFile file(path);
    // On failure, problem must point to a string: it receives the reason, and the empty list tells
    // the caller to stop.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *problem = file.errorString();
        return {};
    }
    QTextStream in(&file);
    QString line;
    while (!in.atEnd()) {
        line = in.readLine();
        if (!line.isEmpty())
            break;
    }
    if (line.isEmpty()) {
        *problem = QStringLiteral("cmd is empty");
        return {};
    }
    const QString command = QStringLiteral("./") + line;
    qCDebug(lcBci).noquote() << command;
    // Example: the line "prog -a 1" becomes "./prog -a 1" and then ["./prog", "-a", "1"]; repeated
    // spaces produce no empty arguments.
    return command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The link program is started without a shell: the line is split at spaces
// into the program (relative to the working directory) and its arguments.
void BCIManager::startLinkerPrograme()
{
    QString problem;
    const QStringList command = commandOf(commandFile(), &problem);
    if (command.isEmpty()) {
        qCWarning(lcBci).noquote() << problem;
        return;
    }
    // The process object is created once and reused for later starts, keeping its output
    // connections.
    if (!m_linkProcess) {
        m_linkProcess = new QProcess(this);
        connect(m_linkProcess, &QProcess::readyReadStandardOutput, this,
                &BCIManager::slotLinkerProgrameReadyReadStandardOutput);
        connect(m_linkProcess, &QProcess::readyReadStandardError, this,
                &BCIManager::slotLinkerProgrameReadyReadStandardError);
    }
    m_linkProcess->start(command.first(), command.mid(1), QIODevice::ReadWrite);
}

void BCIManager::slotLinkerProgrameReadyReadStandardOutput()
{
    // The link program's output is only logged, at debug level.
    qCDebug(lcBci).noquote() << QString::fromLocal8Bit(m_linkProcess->readAllStandardOutput());
}

void BCIManager::slotLinkerProgrameReadyReadStandardError()
{
    qCDebug(lcBci).noquote() << QString::fromLocal8Bit(m_linkProcess->readAllStandardError());
}
