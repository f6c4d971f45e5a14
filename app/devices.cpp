/*
 * Builds the console's single device side on first use of instance(), with the Options set earlier
 * by configure(). The constructor can start a time-critical thread and move a parentless root
 * object onto it. It then builds the trainer link, FES hub link, game socket and motion owner on
 * that thread as children of the root, waiting until they exist. Only the pages' CCommunicateAPI
 * is made on the caller's thread. shutDown does its work at most once: it can flush the owner and
 * then ends the thread, and a post routine calls it when the application object goes.
 */
#include "app/devices.h"

#include "app/logcategories.h"
#include "comm/ccommunicateapi.h"
#include "comm/clock.h"
#include "comm/configreader.h"
#include "comm/trainerlink.h"
#include "fes/feshublink.h"
#include "game/gamedatalink.h"
#include "game/gamesocket.h"
#include "training/motionowner.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Read only when the instance is built, so a later configure changes this copy but not the built
// instance.
Devices::Options s_options;
Devices *s_instance = nullptr;

// When the application object goes, the device thread ends with it.
void endDeviceThread()
{
    if (s_instance)
        s_instance->shutDown(0);
}

} // namespace

void Devices::configure(const Options &options)
{
    if (s_instance)
        qCWarning(lcApp) << "the device side is built already: its options stay";
    s_options = options;
}

Devices *Devices::instance()
{
    if (!s_instance) {
        s_instance = new Devices(s_options);
        // This routine shuts down with a flush of 0, ending the thread without asking the owner to
        // stop anything.
        qAddPostRoutine(endDeviceThread);
    }
    return s_instance;
}

bool Devices::exists()
{
    return s_instance != nullptr;
}

Devices::Devices(const Options &options)
    : m_clock(options.clock ? options.clock : Clock::system())
{
    // Made without a parent, since Qt can only move an object with no parent to another thread.
    m_root = new QObject;
    if (options.ownThread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("devices"));
        m_root->moveToThread(m_thread);
        m_thread->start(QThread::TimeCriticalPriority);
    }
    // Blocks until build() returns, so m_trainer is set before the next line wraps it.
    runOnDeviceThread([this] { build(); });
    m_trainerApi = new CCommunicateAPI(m_trainer, this);
    qCInfo(lcApp) << "device side built" << (m_thread ? "on its own thread" : "on the GUI thread");
}

Devices::~Devices()
{
    shutDown(0);
}

// Everything is made on the device thread itself, so that ports, sockets and
// timers belong to it from the start.
void Devices::build()
{
    m_trainer = new TrainerLink(
        TrainerLink::createTransport(ConfigReader::getInstance()->getCommunicateType(), m_clock), m_clock,
        m_root);
    m_fesHub = new FesHubLink(FesHubLink::serialLink(m_clock), m_clock, m_root);
    m_gameSocket = new GameSocket(GameDataLink::DefaultConsolePort, GameDataLink::DefaultGamePort, m_root);
    m_owner = new MotionOwner(m_trainer, m_fesHub, m_gameSocket, m_clock, m_root);
    // The heartbeat starts only once all four device objects exist.
    m_trainer->startHeartbeat();
}

void Devices::runOnDeviceThread(const std::function<void()> &action)
{
    // With no thread, or when already on it, the action runs directly, since a blocking queued
    // call from the device thread to itself would deadlock. When the thread has stopped, the
    // action is dropped.
    if (!m_thread || QThread::currentThread() == m_thread)
        action();
    else if (m_thread->isRunning())
        QMetaObject::invokeMethod(m_root, action, Qt::BlockingQueuedConnection);
}

void Devices::openFesLink(const QMap<QByteArray, int> &knownBoxes)
{
    FesHubLink *hub = m_fesHub;
    // Queued, not blocking, so the caller does not wait for the hub to open; the lambda holds its
    // own copy of the box table.
    QMetaObject::invokeMethod(
        m_root,
        [hub, knownBoxes] {
            hub->setKnownAddresses(knownBoxes);
            ST_SerialPortConfig config;
            // The hub opens only when a serialPortA configuration can be read.
            if (ConfigReader::getInstance()->getSerialPortAConfig(config))
                hub->open();
            else
                qCInfo(lcFes) << "no FES hub in the configuration (serialPortA): the FES link stays closed";
        },
        Qt::QueuedConnection);
}

void Devices::shutDown(int flushMs)
{
    // A second call, from the destructor or the post routine, does nothing.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // With a flush of 0, as the destructor and the post routine pass, the owner's shutdown is
    // skipped and only the thread ends.
    if (flushMs > 0)
        m_owner->shutDown(flushMs);
    if (m_thread) {
        m_thread->quit();
        // Waits for the thread to finish, so nothing runs on the device thread after this returns.
        m_thread->wait();
        qCInfo(lcApp) << "device thread ended";
    }
}
