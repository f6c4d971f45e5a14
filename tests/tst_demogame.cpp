// Tests of demo-game, the program that stands in for the four games: the built
// program as a black box, with the test playing the console on the game
// link's console port (or the console's own link doing so).

#include "game/gamedata.h"
#include "game/gamedatalink.h"
#include "testinstalldir.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

constexpr int WaitMs = 10000;

const QByteArray Running("{\"MsgID\":\"3\"}");
const QByteArray Ended("{\"MsgID\":\"4\"}");
const QByteArray Unparsable("{\"MsgID\":1,");

const QStringList Titles = {
    QStringLiteral("QV_KRB001_SingleplayerBicycleRace"),
    QStringLiteral("QV_KRB002_MultiplayerBicycleRace_LBY"),
    QStringLiteral("QV_KRB003_MultiplayerRaceSciFi"),
    QStringLiteral("QV_KRB004_CatchFish"),
};

QByteArray dataMessage()
{
    ST_GameData data;
    data.ID = 7;
    data.speed = 2.1f;
    data.forceLeft = 40;
    data.forceRight = 60;
    data.angle = 123;
    return GameDataLink::dataMessage(data, 3);
}

// The demo game as a child process, and the test's socket on the console's
// port that receives what the game reports.
struct ConsolePeer
{
    ConsolePeer() { console.bind(QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort); }

    ~ConsolePeer()
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(WaitMs);
        }
    }

    bool start(const QString &program, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        game.setProcessEnvironment(environment);
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(program, arguments);
        return game.waitForStarted(WaitMs);
    }

    void tell(const QByteArray &datagram)
    {
        console.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultGamePort);
    }

    QStringList lines()
    {
        output += QString::fromUtf8(game.readAllStandardOutput());
        return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    int count(const QString &line) { return lines().count(line); }
    int received(const QByteArray &line) { return count(QStringLiteral("RX ") + QString::fromUtf8(line)); }

    bool readyLine()
    {
        return !lines().filter(QRegularExpression(QStringLiteral("^ready id="))).isEmpty();
    }

    const QList<QByteArray> &reports()
    {
        while (console.hasPendingDatagrams())
            messages << console.receiveDatagram().data();
        return messages;
    }

    bool endedCleanly() const { return game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0; }

    QUdpSocket console;
    QProcess game;
    QString output;
    QList<QByteArray> messages;
};

} // namespace

class TestDemoGame : public QObject
{
    Q_OBJECT
private slots:
    void conversation_data();
    void conversation();
    void gameIdAndTitle_data();
    void gameIdAndTitle();
    void consoleLinkStartsAndEndsTheGame();
};

void TestDemoGame::conversation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QByteArray>>("reports");
    QTest::addColumn<bool>("endsOnStop");

    QTest::newRow("plain") << QStringList() << QList<QByteArray>{Running, Ended} << true;
    QTest::newRow("late window") << QStringList{QStringLiteral("--window-delay"), QStringLiteral("300")}
                                 << QList<QByteArray>{Running, Ended} << true;
    QTest::newRow("no ready") << QStringList{QStringLiteral("--no-ready")} << QList<QByteArray>{Ended} << true;
    QTest::newRow("ignore stop") << QStringList{QStringLiteral("--ignore-stop")} << QList<QByteArray>{Running}
                                 << false;
}

// The console's messages are all received (an unparsable one too, without
// harm); the game reports "3" once and answers the stop with "4" and ends,
// unless told to hang.
void TestDemoGame::conversation()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<QByteArray>, reports);
    QFETCH(bool, endsOnStop);

    TestInstallDir dir;
    ConsolePeer peer;
    QCOMPARE(peer.console.state(), QAbstractSocket::BoundState);
    QVERIFY(peer.start(QStringLiteral(DEMO_GAME_PATH), arguments));
    QTRY_VERIFY_WITH_TIMEOUT(peer.readyLine(), WaitMs);
    if (reports.contains(Running))
        QTRY_VERIFY_WITH_TIMEOUT(peer.reports().contains(Running), WaitMs);

    const QByteArray start = GameDataLink::stateMessage(1);
    const QList<QByteArray> told = {dataMessage(), start, GameDataLink::stateMessage(2), Unparsable};
    for (const QByteArray &datagram : told)
        peer.tell(datagram);
    QTRY_COMPARE_WITH_TIMEOUT(peer.received(Unparsable), 1, WaitMs);
    for (const QByteArray &datagram : told)
        QVERIFY2(peer.received(datagram) == 1, datagram.constData());

    peer.tell(GameDataLink::stateMessage(0));
    if (endsOnStop) {
        QTRY_COMPARE_WITH_TIMEOUT(peer.game.state(), QProcess::NotRunning, WaitMs);
        QVERIFY(peer.endedCleanly());
    } else {
        // The stop is handled before the next datagram is read.
        peer.tell(start);
        QTRY_COMPARE_WITH_TIMEOUT(peer.received(start), 2, WaitMs);
        QCOMPARE(peer.game.state(), QProcess::Running);
    }
    QCOMPARE(peer.reports(), reports);
    QCOMPARE(peer.count(QStringLiteral("sent 3")), reports.count(Running));
    QCOMPARE(peer.count(QStringLiteral("sent 4")), reports.count(Ended));
}

void TestDemoGame::gameIdAndTitle_data()
{
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("id");

    QTest::newRow("default") << QString() << QStringList() << 1;
    QTest::newRow("option") << QString() << QStringList{QStringLiteral("--id"), QStringLiteral("2")} << 2;
    QTest::newRow("link name") << QStringLiteral("demo-game-3") << QStringList() << 3;
    QTest::newRow("option over link name") << QStringLiteral("demo-game-3")
                                           << QStringList{QStringLiteral("--id"), QStringLiteral("4")} << 4;
    QTest::newRow("other name") << QStringLiteral("demo-game-9") << QStringList() << 1;
}

// The ID comes from --id, else from the name the program is started under;
// the window is titled after it. SIGTERM ends the game cleanly.
void TestDemoGame::gameIdAndTitle()
{
    QFETCH(QString, linkName);
    QFETCH(QStringList, arguments);
    QFETCH(int, id);

    TestInstallDir dir;
    QString program = QStringLiteral(DEMO_GAME_PATH);
    if (!linkName.isEmpty()) {
        QVERIFY(QFile::link(program, dir.filePath(linkName)));
        program = dir.filePath(linkName);
    }
    ConsolePeer peer;
    QVERIFY(peer.start(program, arguments));
    QTRY_VERIFY_WITH_TIMEOUT(peer.reports().contains(Running), WaitMs);
    // Its first report may come in before its output is read.
    QTRY_VERIFY_WITH_TIMEOUT(!peer.lines().isEmpty(), WaitMs);
    QCOMPARE(peer.lines().value(0), QStringLiteral("ready id=%1 title=%2").arg(id).arg(Titles.at(id - 1)));

    peer.game.terminate();
    QVERIFY(peer.game.waitForFinished(WaitMs));
    QVERIFY(peer.endedCleanly());
}

// The console's own link and the game understand each other: "3" reports the
// game running, a stop is answered with "4" and the game ends.
void TestDemoGame::consoleLinkStartsAndEndsTheGame()
{
    TestInstallDir dir;
    GameDataLink link;
    QVERIFY(link.isBound());
    // As the console launching it, the link waits for the game to say it runs.
    link.setAwaitingLaunchedGame(true);
    QSignalSpy states(&link, &GameDataLink::signalGameStateChanged);
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(DEMO_GAME_PATH), QStringList());

    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 1, WaitMs);
    QCOMPARE(states.at(0).at(0).toInt(), 1);
    link.sendGameStart();
    link.sendGameStop();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, WaitMs);
    QCOMPARE(states.at(1).at(0).toInt(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(game.state(), QProcess::NotRunning, WaitMs);
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

QTEST_MAIN(TestDemoGame)
#include "tst_demogame.moc"
