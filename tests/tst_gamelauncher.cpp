// The game launcher: the command interpreter's lines, and on Linux the game
// started as a program of its own, in its own directory, never through a shell.
// The process lookup that finds and ends a game left running.

#include "platform/gameprocesslauncher.h"
#include "platform/processlookup.h"
#include "testinstalldir.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The SigBlk mask of a running program, once it runs its own code.
bool readBlockedSignals(qint64 pid, QByteArray *mask)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    // Until exec the child still has the console's name (and mask).
    if (!text.contains("Name:\treport-mask"))
        return false;
    const int at = text.indexOf("SigBlk:\t");
    *mask = text.mid(at + 8, 16);
    return at >= 0;
}

} // namespace

class TestGameLauncher : public QObject
{
    Q_OBJECT
private slots:
    void commandLines_data();
    void commandLines();
    void startsTheGameInItsOwnDirectory();
    void entryWithShellCharactersStartsNothingElse_data();
    void entryWithShellCharactersStartsNothingElse();
    void emptyPathStartsNothing();
    void gameGetsNoBlockedSignals();
    void portOwnersFound();
    void executableByFileIdentity();
    void endProcessTermThenKill_data();
    void endProcessTermThenKill();
};

void TestGameLauncher::commandLines_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("drive");
    QTest::addColumn<QByteArray>("directory");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("drive, directory, program") << "D:/games/race/race.exe" << QByteArray("D:\n\r")
                                               << QByteArray("cd D:/games/race\n\r")
                                               << QByteArray("start race.exe\n\r");
    QTest::newRow("no slash: both lines carry the whole path")
        << "race.exe" << QByteArray("ra\n\r") << QByteArray("cd race.exe\n\r") << QByteArray("start race.exe\n\r");
    QTest::newRow("characters outside Latin-1 are replaced")
        << QStringLiteral("C:/游戏/鱼.exe") << QByteArray("C:\n\r") << QByteArray("cd C:/??\n\r")
        << QByteArray("start ?.exe\n\r");
    QTest::newRow("Latin-1 letters pass") << QStringLiteral("E:/jeux/café.exe") << QByteArray("E:\n\r")
                                          << QByteArray("cd E:/jeux\n\r") << QByteArray("start caf\xe9.exe\n\r");
}

void TestGameLauncher::commandLines()
{
    QFETCH(QString, path);
    const QList<QByteArray> lines = GameProcessLauncher::commandLines(path);
    QCOMPARE(lines.size(), 4);
    QTEST(lines.at(0), "drive");
    QTEST(lines.at(1), "directory");
    QTEST(lines.at(2), "start");
    QCOMPARE(lines.at(3), QByteArray("exit\n\r"));
}

void TestGameLauncher::startsTheGameInItsOwnDirectory()
{
    TestInstallDir dir;
    QVERIFY(dir.installGames());
    GameProcessLauncher launcher;
    QSignalSpy errors(&launcher, &GameProcessLauncher::errorOccurred);
    QVERIFY(launcher.start(QStringLiteral("./games/demo-game-2")));
    QVERIFY(errors.isEmpty());
    const qint64 pid = launcher.processId();
    QVERIFY(pid > 0);
    QVERIFY(launcher.isRunning());
    const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    QCOMPARE(cwd, QFileInfo(dir.filePath(QStringLiteral("games"))).canonicalFilePath());
    // A session of its own: a terminal's signals to the console miss it.
    QCOMPARE(::getsid(pid_t(pid)), pid_t(pid));

    // An ended game is reaped: no defunct entry stays in the process list.
    ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isRunning(), 10000);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
}

void TestGameLauncher::entryWithShellCharactersStartsNothingElse_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("command separator") << "./games/demo-game-1; touch pwned";
    QTest::newRow("and-list") << "./games/demo-game-1 && touch pwned";
    QTest::newRow("command substitution in the directory") << "./games/$(touch pwned)/demo-game-1";
    QTest::newRow("back quotes") << "./games/`touch pwned`demo-game-1";
    QTest::newRow("pipe") << "./games/demo-game-1 | touch pwned";
    QTest::newRow("line break") << "./games/demo-game-1\ntouch pwned";
}

void TestGameLauncher::entryWithShellCharactersStartsNothingElse()
{
    QFETCH(QString, path);
    TestInstallDir dir;
    QVERIFY(dir.installGames());
    GameProcessLauncher launcher;
    QSignalSpy errors(&launcher, &GameProcessLauncher::errorOccurred);
    QVERIFY(!launcher.start(path));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
    // Give a shell, had one been started, the time to do its work.
    QTest::qWait(300);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("games/pwned"))));
}

void TestGameLauncher::emptyPathStartsNothing()
{
    GameProcessLauncher launcher;
    QSignalSpy errors(&launcher, &GameProcessLauncher::errorOccurred);
    QVERIFY(!launcher.start(QString()));
    QVERIFY(errors.isEmpty());
    QCOMPARE(launcher.processId(), qint64(0));
}

// The console blocks its termination signals (it reads them through a
// descriptor); a game it starts must not inherit that.
void TestGameLauncher::gameGetsNoBlockedSignals()
{
    TestInstallDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("games"))));
    // A game that runs until it is killed and leaves its signal mask alone.
    QFile game(dir.filePath(QStringLiteral("games/report-mask")));
    QVERIFY(game.open(QIODevice::WriteOnly));
    game.write("#!/usr/bin/tail -f\n");
    game.close();
    QVERIFY(game.setPermissions(game.permissions() | QFileDevice::ExeOwner));

    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGHUP);
    QCOMPARE(::pthread_sigmask(SIG_BLOCK, &termination, nullptr), 0);
    GameProcessLauncher launcher;
    const bool started = launcher.start(QStringLiteral("./games/report-mask"));
    ::pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
    QVERIFY(started);
    const qint64 pid = launcher.processId();
    const auto killGame = qScopeGuard([pid] { ::kill(pid_t(pid), SIGKILL); });

    QByteArray blocked;
    QTRY_VERIFY_WITH_TIMEOUT(readBlockedSignals(pid, &blocked), 10000);
    QCOMPARE(blocked, QByteArray("0000000000000000"));
    ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isRunning(), 10000);
}

void TestGameLauncher::portOwnersFound()
{
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = socket.localPort();
    QCOMPARE(ProcessLookup::udpPortOwners(port), QList<qint64>{QCoreApplication::applicationPid()});
    QUdpSocket any6;
    QVERIFY(any6.bind(QHostAddress(QHostAddress::AnyIPv6), 0));
    QCOMPARE(ProcessLookup::udpPortOwners(any6.localPort()), QList<qint64>{QCoreApplication::applicationPid()});
    socket.close();
    QVERIFY(ProcessLookup::udpPortOwners(port).isEmpty());
}

// The same file under another name (the catalogue's links) is the same
// executable; a copy of it is not.
void TestGameLauncher::executableByFileIdentity()
{
    TestInstallDir dir;
    const qint64 self = QCoreApplication::applicationPid();
    const QString program = QCoreApplication::applicationFilePath();
    QVERIFY(ProcessLookup::runsExecutable(self, program));
    QVERIFY(QFile::link(program, dir.filePath(QStringLiteral("link-to-me"))));
    QVERIFY(ProcessLookup::runsExecutable(self, QStringLiteral("./link-to-me")));
    QVERIFY(QFile::copy(program, dir.filePath(QStringLiteral("copy-of-me"))));
    QVERIFY(!ProcessLookup::runsExecutable(self, QStringLiteral("./copy-of-me")));
    QVERIFY(!ProcessLookup::runsExecutable(self, QStringLiteral("./missing")));
    QVERIFY(!ProcessLookup::runsExecutable(self, QString()));
    QCOMPARE(ProcessLookup::executablePath(self), QFileInfo(program).canonicalFilePath());
}

void TestGameLauncher::endProcessTermThenKill_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("ends on SIGTERM") << "exec sleep 60";
    // An ignored signal stays ignored across exec.
    QTest::newRow("ignores SIGTERM") << "trap '' TERM; exec sleep 60";
}

void TestGameLauncher::endProcessTermThenKill()
{
    QFETCH(QString, script);
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    // Until sh has run exec and set its signals up.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessLookup::executablePath(pid).endsWith(QLatin1String("/sleep")), 10000);
    QVERIFY(!ProcessLookup::isGone(pid));

    QVERIFY(ProcessLookup::endProcess(pid, 300, 5000));
    QVERIFY(ProcessLookup::isGone(pid));
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Never the console itself.
    QVERIFY(!ProcessLookup::endProcess(QCoreApplication::applicationPid(), 0, 0));
}

QTEST_MAIN(TestGameLauncher)
#include "tst_gamelauncher.moc"
