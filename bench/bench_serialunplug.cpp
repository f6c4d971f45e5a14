// What a serial device that goes away costs the console: the simulated trainer
// on a pseudo-terminal is unplugged and plugged in again twenty times in quick
// succession and then stays away for a few seconds, while the serial transport
// runs with its real one-second reconnect interval. Prints the CPU time the
// console's process used while the device was away, the error signals and the
// reopen attempts, and whether the link came back. It never asserts.

#include "comm/cserialportinterface.h"
#include "modalanswerer.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

namespace {

constexpr int Cycles = 20;
constexpr int AwayMs = 5000;

double cpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop, idle between events, as the console does.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    TestInstallDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyBenchUnplug"));
    SimulatorProcess sim;
    if (!sim.start({"--pty", link, "--rate", "50"}) || !dir.useSerialController(link)) {
        out << "trainer-sim did not start\n";
        return 1;
    }
    ModalAnswerer answerer;
    CSerialportInterface port;
    int errors = 0;
    int attempts = 0;
    int frames = 0;
    QObject::connect(&port, &CCommunicationInterface::signalDisplayError, [&](const QString &text) {
        ++errors;
        attempts += text == QLatin1String("DeviceNotFoundError") ? 1 : 0;
    });
    QObject::connect(&port, &CCommunicationInterface::signalReadyRead, [&] { ++frames; });
    runFor(1000);
    out << "frames in the first second: " << frames << "\n";

    QString script;
    for (int i = 0; i < Cycles; ++i)
        script += QStringLiteral("unplug\nwait 30\nreplug\nwait 120\n");
    script += QStringLiteral("unplug\nwait %1\nreplug\n").arg(AwayMs);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (const QString &line : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        sim.command(line);
    while (sim.log().count(QStringLiteral("EVENT replugged")) < Cycles + 1 && wall.elapsed() < 60000)
        runFor(50);
    const double cpu = cpuSeconds() - cpuBefore;
    const qint64 elapsed = wall.elapsed();
    out << Cycles << " fast unplug/replug cycles, then " << AwayMs << " ms away: " << elapsed << " ms, CPU "
        << QString::number(cpu, 'f', 2) << " s (" << QString::number(100.0 * cpu * 1000 / elapsed, 'f', 1)
        << " %), " << errors << " error signals, " << attempts << " failed reopen attempts\n";

    frames = 0;
    runFor(2000 + CSerialportInterface::ReconnectIntervalMs);
    out << "link back: " << (port.isOpen() ? "yes" : "no") << ", frames in the last "
        << 2000 + CSerialportInterface::ReconnectIntervalMs << " ms: " << frames << "\n";
    return 0;
}
