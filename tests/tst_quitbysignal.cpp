// The installed console on a real X server, asked to end by the system in the
// middle of a training with a game (SIGTERM at shutdown, SIGINT from a
// terminal, SIGHUP when its session goes): it quits in order. The trainer
// receives its stop, the game its stop message (and ends), the process ends
// with code 0 and the next console starts.
//
// The console is the installed executable, run as a process of its own with
// trainer-sim on a pseudo-terminal and the demo game; a driver loaded into it
// presses the buttons of the login, the home page, the set-up page and the run
// page (tests/support/consoledriver.cpp).

#include "consoleroad.h"
#include "processstate.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr int TrainingStartMs = 60000;
constexpr int QuitMs = 15000;

// Output of a console process, gathered while waiting for a text in it.
class ConsoleOutput
{
public:
    explicit ConsoleOutput(QProcess &process)
        : m_process(process)
    {
    }

    bool waitFor(const QString &wanted, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!text().contains(wanted)) {
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return text().contains(wanted);
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    QString text()
    {
        m_text += QString::fromUtf8(m_process.readAll());
        return m_text;
    }

private:
    QProcess &m_process;
    QString m_text;
};

void startConsole(QProcess &process, const QString &program, const QProcessEnvironment &env)
{
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList());
}

qint64 gameProcessId(const QString &output)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("game: started .* process (\\d+)")).match(output);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestQuitBySignal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void signalEndsTrainingInOrder_data();
    void signalEndsTrainingInOrder();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    QString m_console;
};

void TestQuitBySignal::initTestCase()
{
    QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString failed = prepareConsoleRoad(m_dir, m_sim, QStringLiteral("ttyQuit"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_console = m_dir->installProgram(QStringLiteral(VELMORANT_EXE_PATH));
    QVERIFY(!m_console.isEmpty());
}

void TestQuitBySignal::cleanupTestCase()
{
    m_sim.reset();
}

void TestQuitBySignal::signalEndsTrainingInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestQuitBySignal::signalEndsTrainingInOrder()
{
    QFETCH(int, signalNumber);
    const QString gameLog = m_dir->filePath(QStringLiteral("game-%1.log").arg(QTest::currentDataTag()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEMO_GAME_LOG"), gameLog);
    QProcessEnvironment driven = env;
    driven.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CONSOLE_DRIVER_PATH));

    // Logged in, the training with the game started.
    const int simFrom = m_sim->logSize();
    QProcess console;
    ConsoleOutput output(console);
    startConsole(console, m_console, driven);
    QVERIFY2(output.waitFor(QStringLiteral("DRIVER training started"), TrainingStartMs), qPrintable(output.text()));
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000, simFrom));
    const qint64 gamePid = gameProcessId(output.text());
    QVERIFY2(gamePid > 0, qPrintable(output.text()));
    const auto endGame = qScopeGuard([gamePid] {
        if (!isProcessGone(gamePid))
            ::kill(pid_t(gamePid), SIGKILL);
    });
    QVERIFY(QTest::qWaitFor([&] { return fileText(gameLog).contains(QLatin1String("RX {\"GameState\":1")); }, 10000));

    const int stopFrom = m_sim->logSize();
    QCOMPARE(::kill(pid_t(console.processId()), signalNumber), 0);
    QVERIFY(console.waitForFinished(QuitMs));
    const QString text = output.text();
    QVERIFY2(console.exitStatus() == QProcess::NormalExit, qPrintable(text.right(3000)));
    QCOMPARE(console.exitCode(), 0);
    QVERIFY2(text.contains(QStringLiteral("termination signal %1").arg(signalNumber)), qPrintable(text.right(3000)));

    // The trainer was stopped, the game was told to stop and ended.
    QVERIFY2(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, stopFrom), qPrintable(m_sim->log().mid(stopFrom)));
    const auto gameStopped = [&] { return fileText(gameLog).contains(QLatin1String("RX {\"GameState\":0,\"MsgID\":2}")); };
    QVERIFY2(QTest::qWaitFor(gameStopped, 5000), qPrintable(fileText(gameLog)));
    QVERIFY(QTest::qWaitFor([gamePid] { return isProcessGone(gamePid); }, 10000));

    // The guard is free: the next console starts and reaches the login.
    QProcess next;
    ConsoleOutput nextOutput(next);
    startConsole(next, m_console, env);
    QVERIFY2(nextOutput.waitFor(QStringLiteral("showing the login dialog"), 20000), qPrintable(nextOutput.text()));
    next.terminate();
    QVERIFY(next.waitForFinished(QuitMs));
    QCOMPARE(next.exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.exitCode(), 0);
}

QTEST_MAIN(TestQuitBySignal)
#include "tst_quitbysignal.moc"
