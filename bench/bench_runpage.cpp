// The run page's real-time path at the serial link's full rate, and its
// emergency path. Prints figures; it never asserts.
//
// The run page (GameDisplayPage) runs a lower-limb FES cycling training, as the
// console does: its records go to a game on 127.0.0.1:12000 over UDP and to the
// FES hub (tools/fes-hub-sim on a pseudo-terminal, boxes 1 and 3 connected and
// their muscles open). The benchmark plays both ends itself: a writer thread
// plays the controller on the pseudo-terminal's master side, 320 real-time
// frames a second (the most 115200 baud carries), and stamps the moment each
// frame is written; a receiver thread plays the game (it answers start with
// "3" and stop with "4") and stamps the moment each datagram arrives. A frame
// and its datagram are matched by the crank angle, which the frame carries and
// the game message repeats.
//
// Measured in the same run:
// - the console's CPU time per frame and in % of one core, with the readouts
//   fixed (the same speed, power, balance and distance in every record) and
//   with readouts that change with every record; the process's CPU time less
//   what the writer and receiver threads used;
// - the latency from the frame written to the game's datagram received (p50,
//   p99), and the same for a minimal forwarder (bench/pty_forwarder.c: reads
//   such a pseudo-terminal, sends one datagram per frame), with their ratio;
// - how many records reached the game and the FES hub;
// - the emergency: from the first frame with the emergency flag to the
//   emergency dialog shown (its show event, and its first paint) and to the
//   game's stop datagram received, over several repetitions (p50, max).
//
// The console's own log handler (standard error and the installation's log
// file) and its style sheet are installed, since the console pays for whatever
// the real-time path logs and for repaints under its style sheet. The paints
// of the speed readout are counted. Run it offscreen, or under X
// (tests/support/run-under-xvfb.sh) to pay for the repaints as on the screen.

#include "app/logfile.h"
#include "comm/ccommunicateapi.h"
#include "dialogcloser.h"
#include "fes/fescontroldialog.h"
#include "framehelpers.h"
#include "game/gamedatalink.h"
#include "modalanswerer.h"
#include "testinstalldir.h"
#include "trainingparams.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int FramesPerSecond = 320;
constexpr int PhaseMs = 10000;
constexpr int WarmUpMs = 1000;
constexpr int EmergencyRuns = 10;
constexpr quint16 GamePort = 12000;
constexpr quint16 ForwarderPort = 12001;
constexpr int AngleSpan = 360;

qint64 nowNs()
{
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 threadCpuNs(pthread_t thread)
{
    clockid_t clock;
    timespec ts = {};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return 0;
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 processCpuNs()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000
            + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template<typename Done>
bool runUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        runFor(2);
    return done();
}

// A pseudo-terminal standing in for a serial cable; its slave is reached
// through a symbolic link, the benchmark writes on the master.
struct Pty
{
    int master = -1;
    int slave = -1;

    bool open(const QString &link)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return false;
        const char *name = ptsname(master);
        slave = ::open(name, O_RDWR | O_NOCTTY);
        termios tio = {};
        tcgetattr(slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
        ::unlink(QFile::encodeName(link).constData());
        return slave >= 0 && ::symlink(name, QFile::encodeName(link).constData()) == 0;
    }
    ~Pty()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

// What the controller sends: readouts fixed or changing with every record;
// the angle (both cranks) numbers the frame.
QByteArray realTimeFrame(quint32 seq, bool changing, bool emergency)
{
    TestFrames::RealTimeFrame frame;
    frame.mode(0).emergency(emergency);
    if (changing) {
        frame.lowerSpeed(10 + int(seq % 30)).lowerPower(int(seq % 50)).lowerBalance(40 + int(seq % 20))
            .lowerDistance(int(seq & 0xFFFF));
    } else {
        frame.lowerSpeed(12).lowerPower(5).lowerDistance(100);
    }
    QByteArray bytes = frame.bytes();
    const int angle = int(seq % AngleSpan);
    for (int at : {3 + 4, 3 + 6}) {
        bytes[at] = char(angle & 0xFF);
        bytes[at + 1] = char(angle >> 8);
    }
    return bytes;
}

// The controller: a frame every 1/320 s to the chosen pseudo-terminal (none
// while target is -1); what the console sends to it is read and dropped.
class ControllerPlayer
{
public:
    std::atomic<int> target{-1};
    std::atomic<bool> changing{false};
    std::atomic<bool> emergency{false};
    std::atomic<qint64> firstEmergencyNs{0};
    std::atomic<qint64> writtenAt[AngleSpan];
    std::atomic<int> written{0};
    std::vector<int> drained;

    void start() { m_thread = std::thread([this] { run(); }); }
    void stop()
    {
        m_stop = true;
        m_thread.join();
    }
    pthread_t handle() { return m_thread.native_handle(); }

private:
    void run()
    {
        char sink[4096];
        qint64 next = nowNs();
        quint32 seq = 0;
        while (!m_stop) {
            next += 1000000000 / FramesPerSecond;
            timespec at = {time_t(next / 1000000000), long(next % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            for (int fd : drained)
                while (::read(fd, sink, sizeof sink) > 0) {
                }
            const int fd = target;
            if (fd < 0)
                continue;
            const bool pressed = emergency;
            const QByteArray bytes = realTimeFrame(seq, changing, pressed);
            const qint64 t = nowNs();
            writtenAt[seq % AngleSpan] = t;
            if (::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size())
                ++written;
            if (pressed && firstEmergencyNs == 0)
                firstEmergencyNs = t;
            ++seq;
        }
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

int bindUdp(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

int jsonInt(const QByteArray &message, const char *key)
{
    const QByteArray pattern = QByteArray("\"") + key + "\":";
    const int at = message.indexOf(pattern);
    if (at < 0)
        return -1;
    return message.mid(at + pattern.size()).split(',').first().replace('}', "").replace('"', "").toInt();
}

// The game on 127.0.0.1:12000 and the forwarder's receiver on 12001.
class GamePlayer
{
public:
    std::atomic<int> dataMessages{0};
    std::atomic<qint64> firstStopNs{0};

    bool start(const ControllerPlayer *controller)
    {
        m_controller = controller;
        m_game = bindUdp(GamePort);
        m_forwarded = bindUdp(ForwarderPort);
        if (m_game < 0 || m_forwarded < 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    void stop()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_game);
        ::close(m_forwarded);
    }
    pthread_t handle() { return m_thread.native_handle(); }
    std::vector<qint64> takeLatencies()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<qint64> taken;
        taken.swap(m_latencies);
        return taken;
    }

private:
    void note(int angle, qint64 at)
    {
        if (angle < 0 || angle >= AngleSpan)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latencies.push_back(at - m_controller->writtenAt[angle]);
    }

    void fromGameSocket()
    {
        char buffer[2048];
        sockaddr_in from = {};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(m_game, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from),
                                       &fromSize);
        const qint64 at = nowNs();
        if (got <= 0)
            return;
        const QByteArray message(buffer, int(got));
        const int msgId = jsonInt(message, "MsgID");
        if (msgId == 1) {
            ++dataMessages;
            note(jsonInt(message, "angle"), at);
            return;
        }
        const int state = jsonInt(message, "GameState");
        const char *answer = nullptr;
        if (state == 1)
            answer = R"({"MsgID":"3"})";
        if (state == 0) {
            qint64 none = 0;
            firstStopNs.compare_exchange_strong(none, at);
            answer = R"({"MsgID":"4"})";
        }
        if (answer)
            ::sendto(m_game, answer, strlen(answer), 0, reinterpret_cast<sockaddr *>(&from), fromSize);
    }

    void fromForwarderSocket()
    {
        unsigned char buffer[64];
        const ssize_t got = ::recv(m_forwarded, buffer, sizeof buffer, 0);
        const qint64 at = nowNs();
        if (got >= 3 + 8)
            note(buffer[3 + 6] | (buffer[3 + 7] << 8), at);
    }

    void run()
    {
        pollfd fds[2] = {{m_game, POLLIN, 0}, {m_forwarded, POLLIN, 0}};
        while (!m_stop) {
            if (::poll(fds, 2, 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                fromGameSocket();
            if (fds[1].revents & POLLIN)
                fromForwarderSocket();
        }
    }

    const ControllerPlayer *m_controller = nullptr;
    int m_game = -1;
    int m_forwarded = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<qint64> m_latencies;
};

double percentile(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return double(values[at]) / 1e6;
}

// Stamps the emergency dialog's show event and its first paint after it.
class ShowStamp : public QObject
{
public:
    qint64 shownNs = 0;
    qint64 paintedNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownNs == 0)
            shownNs = nowNs();
        if (event->type() == QEvent::Paint && shownNs != 0 && paintedNs == 0)
            paintedNs = nowNs();
        return QObject::eventFilter(watched, event);
    }
};

// Counts a widget's paint events.
class PaintCount : public QObject
{
public:
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

int countLines(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count(text));
}

struct Phase
{
    double cpuPercent = 0;
    double cpuPerFrameUs = 0;
    double p50 = 0;
    double p99 = 0;
    int frames = 0;
    int samples = 0;
    int gameMessages = 0;
    double paintsPerSecond = 0;
};

QString ms(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    TestInstallDir dir;
    LogFile::install();
    // The console's look: its style sheet decides what a repaint costs.
    QFile styleSheet(dir.filePath(QStringLiteral("DependFile/QSS/app.txt")));
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const QString controllerLink = dir.filePath(QStringLiteral("ttyBenchController"));
    const QString forwarderLink = dir.filePath(QStringLiteral("ttyBenchForwarder"));
    const QString hubLink = dir.filePath(QStringLiteral("ttyBenchFesHub"));
    const QString hubLog = dir.filePath(QStringLiteral("fes-hub-sim.log"));
    Pty controllerPty;
    Pty forwarderPty;
    if (!controllerPty.open(controllerLink) || !forwarderPty.open(forwarderLink)) {
        out << "no pseudo-terminal\n";
        return 1;
    }

    // The FES hub simulator logs to a file: reading its log would cost the
    // benchmark's process, which is the console's.
    QProcess hub;
    hub.setStandardOutputFile(hubLog);
    hub.start(QStringLiteral(FES_HUB_SIM_PATH), {QStringLiteral("--pty"), hubLink});
    if (!runUntil([&] { return countLines(hubLog, "ready") > 0; }, 10000)) {
        out << "fes-hub-sim did not start\n";
        return 1;
    }
    ControllerPlayer controller;
    controller.drained = {controllerPty.master, forwarderPty.master};
    GamePlayer game;
    if (!game.start(&controller)) {
        out << "the game's UDP ports are taken\n";
        return 1;
    }
    controller.start();
    const auto stopHelpers = [&] {
        controller.stop();
        game.stop();
    };

    if (!dir.openDatabase() || !dir.useSerialLinks(controllerLink, hubLink)) {
        out << "the links were not set up\n";
        stopHelpers();
        return 1;
    }
    // Both fixtures poll the top-level widgets: only while setting up and
    // stopping, not while the console is measured.
    auto answerer = std::make_unique<ModalAnswerer>();
    FesControlDialog *fes = FesControlDialog::getInstance();
    fes->setAutoConnectTiming(100, 20);
    fes->openFesLink();
    fes->hide();
    if (!runUntil([&] { return fes->isDeviceConnected(1) && fes->isDeviceConnected(3); }, 10000)) {
        out << "the FES boxes did not connect\n";
        stopHelpers();
        return 1;
    }
    fes->setMuscleOpen(1, true);
    fes->setMuscleOpen(3, true);

    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_FES_CYCLING);
    GameDisplayPage page;
    page.show();
    // The game stands in for one the console launched: its "3" counts.
    page.gameLink()->setAwaitingLaunchedGame(true);
    // The set-up page hands the training to the shown run page.
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb(60));
    auto *startButton = page.findChild<QPushButton *>(QStringLiteral("start_Btn"));
    auto *stopButton = page.findChild<QPushButton *>(QStringLiteral("stop_Btn"));
    PaintCount speedPaints;
    if (QWidget *speed = page.findChild<QWidget *>(QStringLiteral("downRealSpeed_Label")))
        speed->installEventFilter(&speedPaints);
    QWidget *emergencyDialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("EmergencyStopDialog"))
            emergencyDialog = widget;
    controller.target = controllerPty.master;
    runFor(500);
    startButton->click();
    runFor(500);
    answerer.reset();

    const auto measure = [&](bool changing, int fd) {
        controller.changing = changing;
        controller.target = fd;
        runFor(WarmUpMs);
        game.takeLatencies();
        const int frames0 = controller.written;
        const int messages0 = game.dataMessages;
        const int paints0 = speedPaints.paints;
        const qint64 cpu0 = processCpuNs() - threadCpuNs(controller.handle()) - threadCpuNs(game.handle());
        const qint64 wall0 = nowNs();
        runFor(PhaseMs);
        const qint64 cpu = processCpuNs() - threadCpuNs(controller.handle()) - threadCpuNs(game.handle()) - cpu0;
        const qint64 wall = nowNs() - wall0;
        Phase phase;
        phase.frames = controller.written - frames0;
        phase.gameMessages = game.dataMessages - messages0;
        phase.paintsPerSecond = (speedPaints.paints - paints0) * 1e9 / double(wall);
        const std::vector<qint64> latencies = game.takeLatencies();
        phase.samples = int(latencies.size());
        phase.p50 = percentile(latencies, 0.50);
        phase.p99 = percentile(latencies, 0.99);
        phase.cpuPercent = 100.0 * double(cpu) / double(wall);
        phase.cpuPerFrameUs = phase.frames ? double(cpu) / 1000.0 / phase.frames : 0;
        return phase;
    };

    const int hubBefore = countLines(hubLog, "EVENT realtime box 1 ");
    const int writtenBefore = controller.written;
    const Phase fixed = measure(false, controllerPty.master);
    const Phase changing = measure(true, controllerPty.master);
    runFor(100);
    const int hubRecords = countLines(hubLog, "EVENT realtime box 1 ") - hubBefore;
    const int writtenForHub = controller.written - writtenBefore;

    // The emergency button, pressed during a running training and released.
    std::vector<qint64> toShown;
    std::vector<qint64> toPainted;
    std::vector<qint64> toStop;
    ShowStamp stamp;
    if (emergencyDialog)
        emergencyDialog->installEventFilter(&stamp);
    controller.changing = true;
    for (int run = 0; emergencyDialog && run < EmergencyRuns; ++run) {
        if (run > 0)
            startButton->click();
        runFor(400);
        stamp.shownNs = stamp.paintedNs = 0;
        game.firstStopNs = 0;
        controller.firstEmergencyNs = 0;
        controller.emergency = true;
        runUntil([&] { return stamp.paintedNs != 0 && game.firstStopNs != 0; }, 3000);
        const qint64 pressed = controller.firstEmergencyNs;
        if (stamp.shownNs)
            toShown.push_back(stamp.shownNs - pressed);
        if (stamp.paintedNs)
            toPainted.push_back(stamp.paintedNs - pressed);
        if (game.firstStopNs)
            toStop.push_back(game.firstStopNs - pressed);
        controller.emergency = false;
        runUntil([&] { return !emergencyDialog->isVisible(); }, 3000);
        runFor(300);
    }
    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"));
    if (page.runState() != E_RUN_STOPPED)
        stopButton->click();
    runFor(500);

    // The minimal forwarder on its own pseudo-terminal, measured the same way.
    controller.target = -1;
    QProcess forwarder;
    forwarder.start(QStringLiteral(PTY_FORWARDER_PATH), {forwarderLink, QString::number(ForwarderPort)});
    forwarder.waitForReadyRead(5000);
    const QString statPath = QStringLiteral("/proc/%1/stat").arg(forwarder.processId());
    const auto forwarderCpuTicks = [&] {
        QFile stat(statPath);
        if (!stat.open(QIODevice::ReadOnly))
            return 0LL;
        const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
        // utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
        return fields.size() > 13 ? fields[12].toLongLong() + fields[13].toLongLong() : 0LL;
    };
    const long long ticks0 = forwarderCpuTicks();
    const Phase minimal = measure(true, forwarderPty.master);
    const long long ticks = forwarderCpuTicks() - ticks0;
    forwarder.terminate();
    forwarder.waitForFinished(2000);
    stopHelpers();

    out << "Run page, lower-limb FES cycling training, " << FramesPerSecond << " frames/s, " << PhaseMs / 1000
        << " s each:\n";
    const auto line = [&](const char *name, const Phase &phase) {
        out << "  " << name << ": console CPU " << QString::number(phase.cpuPerFrameUs, 'f', 1) << " us/frame = "
            << QString::number(phase.cpuPercent, 'f', 1) << " % of one core; latency p50 " << ms(phase.p50)
            << ", p99 " << ms(phase.p99) << " (" << phase.samples << " of " << phase.frames
            << " frames matched, " << phase.gameMessages << " game data messages); speed readout painted "
            << QString::number(phase.paintsPerSecond, 'f', 0) << " times/s\n";
    };
    line("readouts fixed   ", fixed);
    line("readouts changing", changing);
    out << "  records at FES box 1 during both (with their warm-ups): " << hubRecords << " of " << writtenForHub
        << " frames written\n";
    out << "  minimal forwarder: latency p50 " << ms(minimal.p50) << ", p99 " << ms(minimal.p99) << " ("
        << minimal.samples << " of " << minimal.frames << " frames), its CPU "
        << QString::number(100.0 * double(ticks) / sysconf(_SC_CLK_TCK) / (PhaseMs / 1000.0 + WarmUpMs / 1000.0),
                           'f', 1)
        << " % of one core\n";
    const auto ratio = [](double a, double b) { return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-"); };
    out << "  latency p99 ratio to the forwarder: readouts fixed " << ratio(fixed.p99, minimal.p99)
        << "x, readouts changing " << ratio(changing.p99, minimal.p99) << "x; p50 ratio " << ratio(fixed.p50, minimal.p50)
        << "x / " << ratio(changing.p50, minimal.p50) << "x\n";
    out << "  CPU ratio readouts changing / fixed: " << ratio(changing.cpuPercent, fixed.cpuPercent) << "x\n";
    out << "Emergency, " << toShown.size() << " of " << EmergencyRuns << " runs: record to dialog shown p50 "
        << ms(percentile(toShown, 0.5)) << ", max " << ms(percentile(toShown, 1.0)) << "; to dialog painted p50 "
        << ms(percentile(toPainted, 0.5)) << ", max " << ms(percentile(toPainted, 1.0))
        << "; to the game's stop datagram p50 " << ms(percentile(toStop, 0.5)) << ", max "
        << ms(percentile(toStop, 1.0)) << " (" << toStop.size() << " runs)\n";
    out.flush();
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
    delete fes;
    hub.terminate();
    hub.waitForFinished(2000);
    return 0;
}
