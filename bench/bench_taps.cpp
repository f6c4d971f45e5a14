// How fast the installed console answers a therapist's taps, seen from the X
// server: a real click (XTEST) at the middle of the button, and the DAMAGE
// extension telling when the console's windows change. "answer" is the first
// change after the tap (a pressed or busy look at least), "done" the end of
// the burst of drawing that follows it (the next page painted): the last change
// before 150 ms without any. Run under a bare X server (run-under-xvfb.sh).
// Prints the median and range of each tap. It never asserts.
//
// The taps: 登录 (the console started afresh each time), the home page's 用户管理
// and the title bar's back button, the language switch on the settings page,
// and 保存 in the report of a short training with the simulated trainer.

#include "damagewatch.h"
#include "installation.h"
#include "remoteconsole.h"
#include "simulatorprocess.h"
#include "xserver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

constexpr int Logins = 3;
constexpr int Repeats = 5;
constexpr int BurstGapMs = 150;
constexpr int WatchMs = 2500;

struct Figures
{
    QList<double> answer;
    QList<double> done;
};

QString spread(QList<double> values)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 ms (%2-%3)")
        .arg(values.at(values.size() / 2), 0, 'f', 0)
        .arg(values.first(), 0, 'f', 0)
        .arg(values.last(), 0, 'f', 0);
}

class TapBench
{
public:
    TapBench(RemoteConsole &console, XServer &x, DamageWatch &watch)
        : m_console(console), m_x(x), m_watch(watch)
    {
    }

    // Taps the widget and notes how the screen answered.
    bool tap(const QString &name, const QString &within, const QString &widget)
    {
        const QRect place = m_console.place(within, widget);
        if (!place.isValid()) {
            QTextStream(stderr) << "not found: " << within << " " << widget << "\n";
            return false;
        }
        m_watch.settle(300, 5000);
        const qint64 tapped = DamageWatch::nowNs();
        m_x.tap(place.center());
        const QList<DamageWatch::Event> events = m_watch.collect(WatchMs);
        if (qEnvironmentVariableIsSet("BENCH_TAPS_TRACE")) {
            QStringList times;
            for (const DamageWatch::Event &event : events)
                times << QString::number(double(event.at - tapped) / 1e6, 'f', 0) + (event.mapped ? "m" : "");
            QTextStream(stderr) << name << ": " << times.join(QLatin1Char(' ')) << "\n";
        }
        // The answer: the first drawing. Done: the end of the burst of drawing
        // that a window mapped after the tap (a page, a dialog) begins, or else
        // the first burst.
        qint64 first = 0;
        qint64 burstFrom = 0;
        for (const DamageWatch::Event &event : events) {
            if (!event.mapped && !first)
                first = event.at;
            if (event.mapped && !burstFrom)
                burstFrom = event.at;
        }
        if (!first) {
            QTextStream(stderr) << "nothing drawn after the tap: " << name << "\n";
            return false;
        }
        if (!burstFrom)
            burstFrom = first;
        qint64 last = 0;
        for (const DamageWatch::Event &event : events) {
            if (event.mapped || event.at < burstFrom)
                continue;
            if (last && event.at - last > qint64(BurstGapMs) * 1000000)
                break;
            last = event.at;
        }
        if (!last)
            last = first;
        m_figures[name].answer << double(first - tapped) / 1e6;
        m_figures[name].done << double(last - tapped) / 1e6;
        return true;
    }

    void print(QTextStream &out) const
    {
        out << QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("tap"), -34).arg(QStringLiteral("answer"), -24)
                   .arg(QStringLiteral("done"));
        for (auto it = m_figures.constBegin(); it != m_figures.constEnd(); ++it)
            out << QStringLiteral("%1 %2 %3\n").arg(it.key(), -34).arg(spread(it->answer), -24).arg(spread(it->done));
    }

private:
    RemoteConsole &m_console;
    XServer &m_x;
    DamageWatch &m_watch;
    QMap<QString, Figures> m_figures;
};

bool logIn(RemoteConsole &console, TapBench &bench)
{
    return console.run(QStringLiteral("shown LoginWidget"))
        && console.run(QStringLiteral("type LoginWidget userName_LineEdit qtmv"))
        && console.run(QStringLiteral("type LoginWidget password_LineEdit 482915"))
        && bench.tap(QStringLiteral("登录 -> home page"), QStringLiteral("LoginWidget"), QStringLiteral("confirm_Btn"))
        && console.run(QStringLiteral("shown TrainManager"));
}

bool pages(RemoteConsole &console, TapBench &bench)
{
    for (int i = 0; i < Repeats; ++i) {
        if (!bench.tap(QStringLiteral("用户管理 -> patient page"), QStringLiteral("TrainManager"),
                       QStringLiteral("user_Btn"))
            || !console.run(QStringLiteral("shown UserManager"))
            || !bench.tap(QStringLiteral("返回 -> home page"), QStringLiteral("TitleWidget"), QStringLiteral("back1_Btn"))
            || !console.run(QStringLiteral("shown TrainManager")))
            return false;
    }
    return true;
}

bool languages(RemoteConsole &console, TapBench &bench)
{
    if (!console.run(QStringLiteral("click TrainManager setting_Btn")) || !console.run(QStringLiteral("shown SettingWidget")))
        return false;
    for (int i = 0; i < Repeats; ++i) {
        if (!bench.tap(QStringLiteral("language -> English"), QStringLiteral("SettingWidget"),
                       QStringLiteral("EN_RadioButton"))
            || !bench.tap(QStringLiteral("language -> Chinese"), QStringLiteral("SettingWidget"),
                          QStringLiteral("CH_RadioButton")))
            return false;
    }
    return console.run(QStringLiteral("click TitleWidget back1_Btn")) && console.run(QStringLiteral("shown TrainManager"));
}

bool reportSave(RemoteConsole &console, TapBench &bench)
{
    const bool setUp = console.run(QStringLiteral("click TrainManager bicycleTrain_Btn"))
        && console.run(QStringLiteral("click ArmOrLeg downLimp_Button"))
        && console.run(QStringLiteral("click ArmOrLeg passive1_Button"))
        && console.run(QStringLiteral("click ArmOrLeg confirm_Btn"));
    if (!setUp)
        return false;
    // Without a chosen patient the console asks first: the training goes on.
    if (console.run(QStringLiteral("shown QuestionDialog")))
        console.run(QStringLiteral("click QuestionDialog cancel_Btn"));
    if (!console.run(QStringLiteral("shown GameDisplayPage")) || !console.run(QStringLiteral("click GameDisplayPage start_Btn")))
        return false;
    QThread::sleep(3);
    if (!console.run(QStringLiteral("click GameDisplayPage stop_Btn"))
        || !console.run(QStringLiteral("shown TrainReportTwoThree")))
        return false;
    QThread::sleep(1);
    return bench.tap(QStringLiteral("report 保存 -> saved"), QStringLiteral("TrainReportTwoThree"),
                     QStringLiteral("save_Btn"))
        && console.run(QStringLiteral("click NoticeDialog confirm_Btn"));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        out << "bench_taps needs an X server (run it under tests/support/run-under-xvfb.sh)\n";
        return 1;
    }
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("install"));
    std::unique_ptr<SimulatorProcess> trainer;
    std::unique_ptr<SimulatorProcess> hub;
    XServer x;
    DamageWatch watch;
    if (!Installation::install(root) || !Installation::startDevices(root, trainer, hub) || !x.isValid()
        || !watch.isValid()) {
        out << "cannot set up the installation, the simulators or the X server's extensions\n";
        return 1;
    }
    RemoteConsole console;
    TapBench bench(console, x, watch);
    bool ok = true;
    for (int run = 0; run < Logins && ok; ++run) {
        ok = console.start(root, {}) && logIn(console, bench);
        if (ok && run + 1 < Logins)
            console.terminate();
    }
    ok = ok && pages(console, bench) && languages(console, bench) && reportSave(console, bench);
    if (!ok)
        out << "stopped early: " << console.lastError() << "\n";
    console.terminate();
    bench.print(out);
    return 0;
}
