// The console's cold start: the installed console (Velmorant copied into a
// temporary installation, offscreen) is started several times, each time
// from process start (just before the fork) to its login dialog first shown
// and first painted, as a module loaded into it (LD_PRELOAD, loginwatch.cpp)
// reports on the system's monotonic clock. The console is then asked to end
// (SIGTERM) before the next start. Prints the first start apart (it creates the
// database) and the median and range of the others. It never asserts.

#include "testinstalldir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <ctime>

namespace {

constexpr int Starts = 8;

qint64 nowNs()
{
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 stampOf(const QString &output, const QString &what)
{
    const QString key = QStringLiteral("LOGIN ") + what + QLatin1Char(' ');
    const int at = output.indexOf(key);
    return at < 0 ? 0 : output.mid(at + key.size()).section(QLatin1Char('\n'), 0, 0).toLongLong();
}

QString ms(qint64 ns)
{
    return QString::number(double(ns) / 1e6, 'f', 0) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestInstallDir dir;
    const QString console = dir.installProgram(QStringLiteral(VELMORANT_EXE_PATH));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LOGIN_WATCH_PATH));

    std::vector<qint64> shown;
    std::vector<qint64> painted;
    for (int start = 0; start < Starts; ++start) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        const qint64 t0 = nowNs();
        process.start(console, QStringList());
        QString output;
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(QLatin1String("LOGIN painted")) && timer.elapsed() < 20000
               && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            output += QString::fromUtf8(process.readAllStandardOutput());
        }
        const qint64 shownAt = stampOf(output, QStringLiteral("shown"));
        const qint64 paintedAt = stampOf(output, QStringLiteral("painted"));
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
        if (!shownAt) {
            out << "start " << start + 1 << ": no login dialog within 20 s\n" << output
                << QString::fromUtf8(process.readAllStandardError()) << "\n";
            continue;
        }
        out << "start " << start + 1 << ": login dialog shown after " << ms(shownAt - t0) << ", painted after "
            << (paintedAt ? ms(paintedAt - t0) : QStringLiteral("-")) << "\n";
        if (start > 0) {
            shown.push_back(shownAt - t0);
            painted.push_back(paintedAt ? paintedAt - t0 : 0);
        }
    }
    const auto median = [](std::vector<qint64> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    };
    std::sort(shown.begin(), shown.end());
    if (!shown.empty())
        out << "Cold start of the installed console (offscreen), starts 2.." << Starts << ": login dialog shown, median "
            << ms(median(shown)) << " (" << ms(shown.front()) << " .. " << ms(shown.back()) << "), painted median "
            << ms(median(painted)) << "\n";
    return 0;
}
