#ifndef DEVICES_H
#define DEVICES_H

#include <QByteArray>
#include <QMap>
#include <QObject>

class CCommunicateAPI;
class Clock;
class FesHubLink;
class GameSocket;
class MotionOwner;
class QThread;
class TrainerLink;

// The device side of the console, built at start-up: the trainer's link with
// its transport, the FES hub's link, the game link's socket and the owner of
// motion and stimulation, all on a thread of their own, so that nothing the
// GUI thread does (a database that does not answer, a repaint, a flood of
// input) delays a stop, a switch-off, a heartbeat or a record to the game and
// the boxes. The pages hold pointers to them and ask; what comes back reaches
// them queued.
class Devices : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // The clock of the device objects; the system's when null.
        Clock *clock = nullptr;
        // A thread of their own (the console), or the caller's (tests that
        // move a clock by hand).
        bool ownThread = true;
    };

    // Sets how the instance is built; before its first use.
    static void configure(const Options &options);
    // The console's device side, built on first use.
    static Devices *instance();
    static bool exists();

    TrainerLink *trainer() const { return m_trainer; }
    FesHubLink *fesHub() const { return m_fesHub; }
    GameSocket *gameSocket() const { return m_gameSocket; }
    MotionOwner *owner() const { return m_owner; }
    // The pages' face of the trainer's link.
    CCommunicateAPI *trainerApi() const { return m_trainerApi; }
    Clock *clock() const { return m_clock; }
    bool hasOwnThread() const { return m_thread != nullptr; }

    // Start-up, once the database is open: the hub's link learns the box
    // table and opens when config.xml names the hub.
    void openFesLink(const QMap<QByteArray, int> &knownBoxes);
    // The console ends: every driver stopped and switched off, written out
    // (at most flushMs), and the thread ended. Safe to call twice.
    void shutDown(int flushMs);

private:
    explicit Devices(const Options &options);
    ~Devices() override;
    void build();
    // Runs on the device thread and waits for it (or at once without one).
    void runOnDeviceThread(const std::function<void()> &action);

    Clock *m_clock;
    QThread *m_thread = nullptr;
    QObject *m_root = nullptr;
    TrainerLink *m_trainer = nullptr;
    FesHubLink *m_fesHub = nullptr;
    GameSocket *m_gameSocket = nullptr;
    MotionOwner *m_owner = nullptr;
    CCommunicateAPI *m_trainerApi = nullptr;
    bool m_shutDown = false;
};

#endif // DEVICES_H
