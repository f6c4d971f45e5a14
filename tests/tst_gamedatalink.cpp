#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "testinstalldir.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// Goes into the ID field of every data message, as dataJson expects.
constexpr int PatientID = 12;
// Upper bound for each QTRY wait; a check passes as soon as its condition holds.
constexpr int WaitMs = 5000;
// The game-end watch, shortened for the tests; the console's value is
// GameDataLink::GameEndTimeoutMs.
constexpr int EndTimeoutMs = 300;

// Binding to port 0 lets the system pick a free port. The probe is destroyed on return, which
// releases the port for the caller to hand on.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// A real-time frame from the trainer (0xBA, length, code 0x00, the 31-byte
// record, check byte, 0xDC) with the fields the game data is made from.
QByteArray realTimeFrame(quint8 upperSpeed, quint8 lowerSpeed, qint8 upperBalance, qint8 lowerBalance,
                         quint16 upperAngle = 123, quint16 lowerAngle = 300)
{
    // Record bytes the game data is built from: byte 2 is the lower speed, 3 the upper speed, 4–5
    // and 6–7 the upper and lower angles (low byte first), and 12 and 13 the upper and lower
    // balance. An upper angle of 300 is stored as 0x2C, 0x01.
    QByteArray record(31, '\0');
    record[2] = char(lowerSpeed);
    record[3] = char(upperSpeed);
    record[4] = char(upperAngle & 0xFF);
    record[5] = char(upperAngle >> 8);
    record[6] = char(lowerAngle & 0xFF);
    record[7] = char(lowerAngle >> 8);
    record[12] = char(upperBalance);
    record[13] = char(lowerBalance);
    // The length byte 0x20 = 32 makes the whole frame 32 + 4 = 36 bytes.
    return QByteArray("\xBA\x20\x00", 3) + record + QByteArray("\x00\xDC", 2);
}

// The expected text of a data message. Numbers come in as text so the output can be matched
// exactly, including the digits a float shows when widened, such as 2.0999999046325684 for 2.1.
// Keys stand in alphabetical order, calories and steps are 5 and 30, and the user name is empty.
QByteArray dataJson(int angle, const char *left, const char *right, const char *speed)
{
    return QStringLiteral("{\"ID\":%1,\"MsgID\":1,\"angle\":%2,\"calories\":5,\"forceLeft\":%3,"
                          "\"forceRight\":%4,\"speed\":%5,\"steps\":30,\"userName\":\"\"}")
        .arg(PatientID)
        .arg(angle)
        .arg(QLatin1String(left), QLatin1String(right), QLatin1String(speed))
        .toUtf8();
}

// Collects the lines the link writes to the debug log while it lives.
class LogCatcher
{
public:
    // The line list is static and cleared here, so a second catcher would share and reset it.
    // While a catcher lives, messages reach only the list, not the handler it replaced, which the
    // destructor puts back.
    LogCatcher()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCatcher::collect);
    }
    ~LogCatcher() { qInstallMessageHandler(m_previous); }
    static int count(const QString &line) { return s_lines.count(line); }
    // Counts lines that merely contain the text, for messages with variable parts such as a port
    // or an error code.
    static int countContaining(const QString &text)
    {
        int n = 0;
        for (const QString &line : qAsConst(s_lines))
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }

    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList LogCatcher::s_lines;

// The link on a free console port, with the test playing the game on a
// socket of its own; unless told otherwise, the console has launched the game
// and waits for it to say that it runs.
struct GameFixture
{
    enum Start { Launched, NotLaunched };

    // The default console port is chosen anew for each fixture. Members are built in declaration
    // order, so the install directory exists before the link and is removed only after it.
    explicit GameFixture(Start start = Launched, quint16 consolePort = freeUdpPort())
        : consolePort(consolePort)
    {
        // The console's port was free a moment ago; the game's own socket
        // must not be handed that same port.
        do {
            game.close();
            game.bind(QHostAddress(QHostAddress::LocalHost), 0);
        } while (game.localPort() == consolePort);
        // The link listens on the console port and sends to the game socket's port.
        link = std::make_unique<GameDataLink>(consolePort, game.localPort());
        // The spy records every state change from construction on, so stateChanges lists them all
        // in order.
        states = std::make_unique<QSignalSpy>(link.get(), &GameDataLink::signalGameStateChanged);
        if (start == Launched)
            launch();
    }

    // The console launches the game (again).
    void launch() { link->setAwaitingLaunchedGame(true); }

    void tell(const QByteArray &datagram)
    {
        game.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), consolePort);
    }

    // Everything the game has received so far.
    const QList<QByteArray> &received()
    {
        // Drains what has arrived into messages, which keeps everything received earlier, so its
        // size only grows.
        while (game.hasPendingDatagrams())
            messages << game.receiveDatagram().data();
        return messages;
    }

    bool hasReceived(int count) { return received().size() >= count; }

    QList<int> stateChanges() const
    {
        QList<int> values;
        for (const QList<QVariant> &arguments : *states)
            values << arguments.at(0).toInt();
        return values;
    }

    TestInstallDir dir;
    const quint16 consolePort;
    QUdpSocket game;
    QList<QByteArray> messages;
    std::unique_ptr<GameDataLink> link;
    std::unique_ptr<QSignalSpy> states;
};

const QByteArray StopMessage("{\"GameState\":0,\"MsgID\":2}");
// The game's reports carry MsgID as a string; a numeric 3 or 4 is ignored, as ignoredReports
// shows.
const QByteArray GameRunning("{\"MsgID\":\"3\"}");
const QByteArray GameEnded("{\"MsgID\":\"4\"}");

} // namespace

class TestGameDataLink : public QObject
{
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
    void ignoredReports_data();
    void ignoredReports();
    void exactReports_data();
    void exactReports();
    void gameStartAndEndThroughTheSocket();
    void onlyTheLocalHostIsHeard();
    void foreignFloodLoggedSparingly();
    void endStillReportedWhenGameRestartsWithinDelay();
    void endWithoutStopLeftToThePage();
    void endWhileNoGameRunsIgnored();
    void runningOnlyFromTheLaunchedGame_data();
    void runningOnlyFromTheLaunchedGame();
    void goneGameEndsOrVanishes();
    void unparsableDatagramLoggedAndIgnored();
    void stopSentOnceWithoutGame();
    void stopRepeatedUntilGameEnds();
    void unansweredStopTakenAsEnded();
    void answeredStopNotTakenAsEndedLater();
    void bindFailureLoggedAndSendingStillWorks();
    void defaultPorts();
};

void TestGameDataLink::messages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("gameID");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray none;
    // Commands carry GameState 1 for start, 2 for pause and 0 for stop, each with MsgID 2.
    QTest::newRow("start") << "start" << none << 0 << true << 1 << QByteArray("{\"GameState\":1,\"MsgID\":2}");
    QTest::newRow("pause") << "pause" << none << 0 << true << 1 << QByteArray("{\"GameState\":2,\"MsgID\":2}");
    QTest::newRow("stop") << "stop" << none << 0 << true << 1 << StopMessage;
    // Stop-button data is the neutral record: angle 0, both forces 35, speed 0.
    QTest::newRow("stop button data") << "stopData" << none << 0 << true << 1 << dataJson(0, "35", "35", "0");

    // Upper limb: forceLeft is balance × 0.7, forceRight is (100 − balance) × 0.7 and speed is
    // speed × 0.3. Balance 30 gives 21 and 49, speed 7 gives 2.1, and the angle is the upper 123.
    QTest::newRow("upper limb, speed 7") << "data" << realTimeFrame(7, 40, 30, 90) << 0 << true << 3
                                         << dataJson(123, "21", "49", "2.0999999046325684");
    // 3 × 0.3 = 0.9 is sent as 1.1, while speed 0 stays 0. Balance 45 gives 31.5 and 38.5.
    QTest::newRow("speed 3 raised to 1.1") << "data" << realTimeFrame(3, 0, 45, 0) << 0 << true << 3
                                           << dataJson(123, "31.499999999999996", "38.5", "1.100000023841858");
    QTest::newRow("speed 0") << "data" << realTimeFrame(0, 0, 50, 0, 0) << 0 << true << 3
                             << dataJson(0, "35", "35", "0");
    // Part 3 follows the upper rule too. A speed of 150 is taken as 100, giving 30, and balance
    // 100 gives 70 and 0, which game 3 keeps.
    QTest::newRow("vertical upper limb, speed over 100") << "data" << realTimeFrame(150, 0, 100, 0, 359) << 3
                                                          << true << 3 << dataJson(359, "70", "0", "30");
    // Games 1 and 2 cap a force at 60: here 70 on the left, and in the next row 70 on the right.
    // Game 4, like game 3, keeps 70.
    QTest::newRow("game 1 caps at 60") << "data" << realTimeFrame(20, 0, 100, 0) << 0 << true << 1
                                       << dataJson(123, "60", "0", "6");
    QTest::newRow("game 2 caps at 60") << "data" << realTimeFrame(20, 0, 0, 0) << 0 << true << 2
                                       << dataJson(123, "0", "60", "6");
    QTest::newRow("game 4 not capped") << "data" << realTimeFrame(20, 0, 0, 0) << 0 << true << 4
                                       << dataJson(123, "0", "70", "6");
    // Before the first start both forces are 35 whatever the balance, but speed and angle still
    // follow the record.
    QTest::newRow("before the first start") << "data" << realTimeFrame(7, 0, 100, 0) << 0 << false << 3
                                            << dataJson(123, "35", "35", "2.0999999046325684");
    // The lower limb reverses the sides: lower balance 80 gives forceLeft 20 × 0.7 = 14 and
    // forceRight 56, with speed 20 × 0.3 = 6 and the lower angle 300.
    QTest::newRow("lower limb") << "data" << realTimeFrame(50, 20, 90, 80) << 1 << true << 3
                                << dataJson(300, "14", "56", "6");
    // Combined training follows the upper rule unless the lower speed is higher. Speeds 20 and 20
    // use upper balance 25 (17.5 and 52.5), while 20 and 30 use the lower rule with speed 9.
    QTest::newRow("combined, equal speeds: upper rule") << "data" << realTimeFrame(20, 20, 25, 80) << 2 << true << 3
                                                        << dataJson(123, "17.5", "52.5", "6");
    QTest::newRow("combined, lower faster: lower rule") << "data" << realTimeFrame(20, 30, 25, 80) << 2 << true << 3
                                                        << dataJson(300, "14", "56", "9");
}

void TestGameDataLink::messages()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, frame);
    QFETCH(int, part);
    QFETCH(bool, started);
    QFETCH(int, gameID);
    QFETCH(QByteArray, expected);

    GameFixture fixture;
    // The singleton's current game ID decides the force cap.
    GameControl::getInstance()->setCurrentGameID(gameID);
    ST_GameData data;
    data.MsgID = 0;
    if (kind == QLatin1String("start")) {
        fixture.link->sendGameStart();
    } else if (kind == QLatin1String("pause")) {
        fixture.link->sendGamePause();
    } else if (kind == QLatin1String("stop")) {
        fixture.link->sendGameStop();
    } else {
        data = kind == QLatin1String("stopData") ? GameDataLink::makeStopGameData(PatientID)
                                                 : GameDataLink::makeGameData(RealTimeRecord::fromFrame(frame), part, started, PatientID);
        // Zeroed here so the check after the send shows that sendGameData itself stamps MsgID 1
        // into the struct.
        data.MsgID = 0;
        fixture.link->sendGameData(data);
        QCOMPARE(data.MsgID, 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(fixture.hasReceived(1), WaitMs);
    // The first datagram the game received must match byte for byte.
    QCOMPARE(fixture.received().first(), expected);
}

void TestGameDataLink::ignoredReports_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("numeric 3") << QByteArray("{\"MsgID\":3}");
    QTest::newRow("numeric 4") << QByteArray("{\"MsgID\":4}");
    QTest::newRow("other id") << QByteArray("{\"MsgID\":\"5\"}");
    QTest::newRow("no id") << QByteArray("{\"GameState\":\"3\"}");
    QTest::newRow("array") << QByteArray("[\"3\"]");
}

void TestGameDataLink::ignoredReports()
{
    QFETCH(QByteArray, datagram);
    GameFixture fixture;
    fixture.link->parseGameData(GameRunning);
    // The game already runs, so a taken datagram would add a 0 or clear the running flag; the list
    // must stay at the single 1.
    fixture.link->parseGameData(datagram);
    QCOMPARE(fixture.stateChanges(), QList<int>{1});
    QVERIFY(fixture.link->isGameRunning());
}

// The game's reports are taken only as the game sends them: the key once, the
// string exactly "3" or "4".
void TestGameDataLink::exactReports_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("report");
    QTest::newRow("3") << QByteArray("{\"MsgID\":\"3\"}") << 3;
    QTest::newRow("4") << GameEnded << 4;
    QTest::newRow("other keys around") << QByteArray("{\"userName\":\"x\",\"MsgID\":\"4\",\"ID\":2}") << 4;
    QTest::newRow("the key in an inner object too")
        << QByteArray("{\"MsgID\":\"4\",\"inner\":{\"MsgID\":\"1\"},\"list\":[{\"MsgID\":\"3\"}]}") << 4;
    QTest::newRow("key-like text in a value") << QByteArray("{\"note\":\"\\\"MsgID\\\":\",\"MsgID\":\"3\"}") << 3;
    QTest::newRow("JSON white space") << QByteArray(" {\n\t\"MsgID\" : \"4\" }\r\n") << 4;

    QTest::newRow("leading space") << QByteArray("{\"MsgID\":\" 4\"}") << 0;
    QTest::newRow("trailing space") << QByteArray("{\"MsgID\":\"4 \"}") << 0;
    QTest::newRow("leading zero") << QByteArray("{\"MsgID\":\"04\"}") << 0;
    QTest::newRow("plus sign") << QByteArray("{\"MsgID\":\"+4\"}") << 0;
    QTest::newRow("decimal") << QByteArray("{\"MsgID\":\"4.0\"}") << 0;
    QTest::newRow("numeric 4") << QByteArray("{\"MsgID\":4}") << 0;
    QTest::newRow("null") << QByteArray("{\"MsgID\":null}") << 0;
    // A repeated key is refused even when both values are the same.
    QTest::newRow("key twice, same value") << QByteArray("{\"MsgID\":\"4\",\"MsgID\":\"4\"}") << 0;
    QTest::newRow("key twice, last 4") << QByteArray("{\"MsgID\":\"1\",\"MsgID\":\"4\"}") << 0;
    QTest::newRow("key twice, once escaped") << QByteArray("{\"MsgID\":\"5\",\"Msg\\u0049D\":\"4\"}") << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"MsgID\":\"4\"}") << 0;
    QTest::newRow("only in an inner object") << QByteArray("{\"inner\":{\"MsgID\":\"4\"}}") << 0;
    QTest::newRow("array") << QByteArray("[{\"MsgID\":\"4\"}]") << 0;
    // Raw control characters are no JSON inside a string or between tokens.
    QTest::newRow("control character in another key") << QByteArray("{\"MsgID\":\"4\",\"S\x01te\":0}") << 0;
    QTest::newRow("control character between tokens") << QByteArray("{\"MsgID\":\"4\"\x0b}") << 0;
    QTest::newRow("unknown escape in another key") << QByteArray("{\"MsgID\":\"4\",\"M\\e\":0}") << 0;
    QTest::newRow("short unicode escape") << QByteArray("{\"MsgID\":\"4\",\"M\\u12\":0}") << 0;
}

void TestGameDataLink::exactReports()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, report);
    // reportID returns 3 or 4 for an exact report and 0 for everything else.
    QCOMPARE(GameDataLink::reportID(datagram), report);

    // A running game that sends it without being asked to stop.
    GameFixture fixture;
    QSignalSpy unasked(fixture.link.get(), &GameDataLink::signalGameEndedUnasked);
    fixture.link->parseGameData(GameRunning);
    fixture.link->parseGameData(datagram);
    // Only a 4 ends the game unasked; every other row leaves it running.
    QCOMPARE(unasked.size(), report == 4 ? 1 : 0);
    QCOMPARE(fixture.link->isGameRunning(), report != 4);
}

void TestGameDataLink::gameStartAndEndThroughTheSocket()
{
    GameFixture fixture;
    QVERIFY(!fixture.link->isGameRunning());
    fixture.tell(GameRunning);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), QList<int>{1}, WaitMs);
    QVERIFY(fixture.link->isGameRunning());

    fixture.link->sendGameStop();
    fixture.tell(QByteArray("{\"userName\":\"x\",\"MsgID\":\"4\"}"));
    // isGameRunning turns false as soon as the 4 is read.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.link->isGameRunning(), WaitMs);
    QCOMPARE(fixture.stateChanges(), QList<int>{1}); // the end is reported after a delay
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
}

// Anyone on the computer can send to 127.0.0.1:2100 from another loopback
// address; the game sends from 127.0.0.1.
void TestGameDataLink::onlyTheLocalHostIsHeard()
{
    GameFixture fixture;
    QSignalSpy unasked(fixture.link.get(), &GameDataLink::signalGameEndedUnasked);
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    auto strangerTells = [&](const QByteArray &datagram) {
        stranger.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), fixture.consolePort);
    };

    strangerTells(GameRunning);
    fixture.tell(QByteArray("{\"MsgID\":\"5\"}")); // read after the stranger's
    QTest::qWait(300);
    QVERIFY(!fixture.link->isGameRunning());
    QVERIFY(fixture.stateChanges().isEmpty());

    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
    strangerTells(GameEnded);
    fixture.tell(QByteArray("{\"MsgID\":\"5\"}"));
    // Had the stranger's 4 been taken, its delayed 0 would have arrived within this wait.
    QTest::qWait(GameDataLink::GameEndDelayMs + 300);
    QVERIFY(fixture.link->isGameRunning());
    QVERIFY(unasked.isEmpty());
    QCOMPARE(fixture.stateChanges(), QList<int>{1});

    fixture.tell(GameEnded);
    QTRY_COMPARE_WITH_TIMEOUT(unasked.size(), 1, WaitMs);
}

// A flood from a stranger is dropped with one warning line, not one per datagram.
void TestGameDataLink::foreignFloodLoggedSparingly()
{
    GameFixture fixture;
    LogCatcher log;
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    constexpr int Flood = 300;
    for (int i = 0; i < Flood; ++i) {
        // The stranger alternates 4 and 3, and none of them may change the state.
        stranger.writeDatagram(i % 2 ? GameRunning : GameEnded, QHostAddress(QHostAddress::LocalHost),
                               fixture.consolePort);
        // The link reads as it goes, as it would under a real flood.
        if (i % 20 == 0)
            QCoreApplication::processEvents();
    }
    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
    QCOMPARE(fixture.stateChanges(), QList<int>{1});
    // Exactly one warning for all 300 dropped datagrams.
    QCOMPARE(LogCatcher::countContaining(QStringLiteral("not sent from 127.0.0.1")), 1);
}

// The ordinary road: the console's stop is answered with "4", and a "3" of a
// game launched again within the delay does not hold back the end.
void TestGameDataLink::endStillReportedWhenGameRestartsWithinDelay()
{
    GameFixture fixture;
    fixture.link->parseGameData(GameRunning);
    fixture.link->sendGameStop();
    fixture.link->parseGameData(GameEnded);
    fixture.launch();
    fixture.link->parseGameData(GameRunning);
    // The second 3 counts because the console launched again, so a second 1 comes before the first
    // game's delayed 0.
    QCOMPARE(fixture.stateChanges(), (QList<int>{1, 1}));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 1, 0}), WaitMs);
    // The delayed 0 does not stop the new game from counting as running.
    QVERIFY(fixture.link->isGameRunning());
}

// A game that ends without a stop is the run page's to handle: the link closes
// nothing until the page has stopped the training or let it go.
void TestGameDataLink::endWithoutStopLeftToThePage()
{
    for (const bool byStop : {true, false}) {
        GameFixture fixture;
        QSignalSpy unasked(fixture.link.get(), &GameDataLink::signalGameEndedUnasked);
        fixture.tell(GameRunning);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
        fixture.tell(GameEnded);
        QTRY_COMPARE_WITH_TIMEOUT(unasked.size(), 1, WaitMs);
        QVERIFY(!fixture.link->isGameRunning());
        QVERIFY(fixture.link->isEndedUnasked());
        // Past the end delay, the unasked end still has not produced its 0.
        QTest::qWait(GameDataLink::GameEndDelayMs + 300);
        QCOMPARE(fixture.stateChanges(), QList<int>{1});

        // The page's stop (or its word that it is done) closes it after the delay.
        if (byStop)
            fixture.link->sendGameStop();
        else
            fixture.link->finishEndedGame();
        QVERIFY(!fixture.link->isEndedUnasked());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
        // The game is gone: the stop is not repeated.
        const int sent = fixture.received().size();
        QTest::qWait(3 * GameDataLink::StopRetryMs + 50);
        QCOMPARE(fixture.received().size(), sent);
        // A second finishEndedGame finds nothing left to close.
        fixture.link->finishEndedGame();
        QTest::qWait(GameDataLink::GameEndDelayMs + 100);
        QCOMPARE(fixture.stateChanges(), (QList<int>{1, 0}));
    }
}

// Repeated answers to the repeated stop, or a "4" before any "3", end nothing
// more.
void TestGameDataLink::endWhileNoGameRunsIgnored()
{
    GameFixture fixture;
    QSignalSpy unasked(fixture.link.get(), &GameDataLink::signalGameEndedUnasked);
    // A 4 before any 3 is neither an end nor an unasked end.
    fixture.link->parseGameData(GameEnded);
    fixture.link->parseGameData(GameRunning);
    fixture.link->sendGameStop();
    fixture.link->parseGameData(GameEnded);
    fixture.link->parseGameData(GameEnded);
    fixture.link->parseGameData(GameEnded);
    QTest::qWait(GameDataLink::GameEndDelayMs + 300);
    // The three answers to one stop yield a single 0.
    QCOMPARE(fixture.stateChanges(), (QList<int>{1, 0}));
    QVERIFY(unasked.isEmpty());
}

// Any program on the computer can send "3"; it counts only while the console
// waits for the game it launched, from the launch until that game said it
// runs, was given up or ended. Ignored ones are logged once, however many come.
void TestGameDataLink::runningOnlyFromTheLaunchedGame_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("taken");
    const QString launch = QStringLiteral("launch");
    const QString played = QStringLiteral("played");
    QTest::newRow("nothing launched") << QStringList() << false;
    QTest::newRow("launched") << QStringList{launch} << true;
    QTest::newRow("launch given up") << QStringList{launch, QStringLiteral("give up")} << false;
    QTest::newRow("the game said it runs and ended") << QStringList{launch, played} << false;
    QTest::newRow("launched again") << QStringList{launch, played, launch} << true;
}

void TestGameDataLink::runningOnlyFromTheLaunchedGame()
{
    QFETCH(QStringList, before);
    QFETCH(bool, taken);
    // Starts without a launch, so each row builds the awaiting state from its steps alone.
    GameFixture fixture(GameFixture::NotLaunched);
    QList<int> states;
    for (const QString &step : before) {
        if (step == QLatin1String("launch")) {
            fixture.launch();
        } else if (step == QLatin1String("give up")) {
            fixture.link->setAwaitingLaunchedGame(false);
        } else {
            // The game says it runs, is stopped and answers.
            fixture.tell(GameRunning);
            QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
            fixture.link->sendGameStop();
            fixture.tell(GameEnded);
            // Each played step adds a 1 and, after the end delay, a 0, and the QTRY waits for
            // both.
            states << 1 << 0;
            QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), states, WaitMs);
        }
    }

    // The catcher is installed only now, so the counts below cover just the final datagrams.
    LogCatcher log;
    for (int i = 0; i < 3; ++i)
        fixture.tell(GameRunning);
    fixture.tell(QByteArray("not JSON")); // read after the three
    // Datagrams are read in order, so once the bad one is logged, the three 3s have been handled.
    QTRY_COMPARE_WITH_TIMEOUT(LogCatcher::countContaining(QStringLiteral("jsonError.error")), 1, WaitMs);
    QCOMPARE(fixture.link->isGameRunning(), taken);
    QCOMPARE(fixture.stateChanges(), states + (taken ? QList<int>{1} : QList<int>()));
    // One line in every row: when the launched game's first 3 is taken, awaiting ends, and the
    // other two are dropped under that same single line.
    QCOMPARE(LogCatcher::countContaining(QStringLiteral("none the console launched is awaited")), 1);
}

// The game host's word that the game's process or window went: the answer to
// a pending stop, or else a game that vanished under a training.
void TestGameDataLink::goneGameEndsOrVanishes()
{
    {
        GameFixture fixture;
        QSignalSpy vanished(fixture.link.get(), &GameDataLink::signalGameVanished);
        fixture.link->parseGameData(GameRunning);
        fixture.link->sendGameStop();
        // gameGone answers the pending stop like a 4: the 0 follows, and no vanish is signalled.
        fixture.link->gameGone();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
        QVERIFY(vanished.isEmpty());
    }
    {
        GameFixture fixture;
        QSignalSpy vanished(fixture.link.get(), &GameDataLink::signalGameVanished);
        fixture.link->gameGone(); // no game: nothing
        QVERIFY(vanished.isEmpty());
        fixture.link->parseGameData(GameRunning);
        QTest::ignoreMessage(QtWarningMsg, "the game's process or window is gone without a stop");
        // With no stop pending, the game counts as vanished. The warning is required, the signal
        // fires at once, and the end waits for the page's stop, as with an unasked 4.
        fixture.link->gameGone();
        QCOMPARE(vanished.size(), 1);
        QVERIFY(!fixture.link->isGameRunning());
        QVERIFY(fixture.link->isEndedUnasked());
        QTest::qWait(GameDataLink::GameEndDelayMs + 300);
        QCOMPARE(fixture.stateChanges(), QList<int>{1});
        fixture.link->sendGameStop();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
    }
}

void TestGameDataLink::unparsableDatagramLoggedAndIgnored()
{
    GameFixture fixture;
    // The truncated datagram must log its parse error at debug level, and the good datagram after
    // it is still taken.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^jsonError\\.error \\d+$"));
    fixture.tell(QByteArray("{\"MsgID\":\"3\""));
    fixture.tell(GameRunning);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), QList<int>{1}, WaitMs);
}

void TestGameDataLink::stopSentOnceWithoutGame()
{
    GameFixture fixture;
    LogCatcher log;
    fixture.link->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(fixture.hasReceived(1), WaitMs);
    // Three retry periods pass without a second stop, since no game runs.
    QTest::qWait(3 * GameDataLink::StopRetryMs + 50);
    QCOMPARE(fixture.received(), QList<QByteArray>{StopMessage});
    // The line logged on each resend, as stopRepeatedUntilGameEnds shows, must not appear.
    QCOMPARE(LogCatcher::count(QStringLiteral("再次发送关闭指令")), 0);
}

void TestGameDataLink::stopRepeatedUntilGameEnds()
{
    GameFixture fixture;
    LogCatcher log;
    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);

    fixture.link->sendGameStop();
    // Three datagrams received means the first stop and at least two resends.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.hasReceived(3), WaitMs);
    QVERIFY(LogCatcher::count(QStringLiteral("再次发送关闭指令")) >= 2);

    fixture.tell(GameEnded);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
    const int sent = fixture.received().size();
    QTest::qWait(3 * GameDataLink::StopRetryMs + 50);
    QCOMPARE(fixture.received().size(), sent);
    // Every datagram the game got is the same stop command.
    for (const QByteArray &message : fixture.received())
        QCOMPARE(message, StopMessage);
}

void TestGameDataLink::unansweredStopTakenAsEnded()
{
    GameFixture fixture;
    // Shortens the end watch to 300 ms so that the unanswered stop ends within the test.
    fixture.link->setGameEndTimeoutMs(EndTimeoutMs);
    QSignalSpy pending(fixture.link.get(), &GameDataLink::signalStopPending);
    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);

    fixture.link->sendGameStop();
    // The stop is pending from the moment it is sent until it is answered or times out.
    QVERIFY(fixture.link->isStopPending());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not answer the stop within %1 ms")
                                                              .arg(EndTimeoutMs)));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);
    QCOMPARE(pending.size(), 1);
    QVERIFY(!fixture.link->isGameRunning());
    QVERIFY(!fixture.link->isStopPending());
    // The stop is no longer repeated.
    const int sent = fixture.received().size();
    QTest::qWait(3 * GameDataLink::StopRetryMs + 50);
    QCOMPARE(fixture.received().size(), sent);
}

// The next game must not be closed by the watch on the previous one.
void TestGameDataLink::answeredStopNotTakenAsEndedLater()
{
    GameFixture fixture;
    fixture.link->setGameEndTimeoutMs(EndTimeoutMs);
    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
    fixture.link->sendGameStop();
    fixture.tell(GameEnded);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0}), WaitMs);

    fixture.launch();
    fixture.tell(GameRunning);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.link->isGameRunning(), WaitMs);
    // Waits past the end watch of the earlier stop; had that watch still been armed, a 0 would
    // have appeared.
    QTest::qWait(EndTimeoutMs + 500);
    QCOMPARE(fixture.stateChanges(), (QList<int>{1, 0, 1}));
    QVERIFY(fixture.link->isGameRunning());
    // Without a game, declaring its end does nothing either.
    fixture.link->sendGameStop();
    fixture.tell(GameEnded);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.stateChanges(), (QList<int>{1, 0, 1, 0}), WaitMs);
    fixture.link->declareGameEnded();
    QTest::qWait(GameDataLink::GameEndDelayMs + 100);
    QCOMPARE(fixture.stateChanges().size(), 4);
}

void TestGameDataLink::bindFailureLoggedAndSendingStillWorks()
{
    QUdpSocket holder;
    // DontShareAddress keeps the link from binding the same port, which forces the bind failure.
    QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0, QUdpSocket::DontShareAddress));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("游戏服务端口%1绑定失败").arg(holder.localPort())));
    GameFixture fixture(GameFixture::Launched, holder.localPort());
    QVERIFY(!fixture.link->isBound());
    // Sending needs no bound socket: the start still reaches the game.
    fixture.link->sendGameStart();
    QTRY_VERIFY_WITH_TIMEOUT(fixture.hasReceived(1), WaitMs);
}

void TestGameDataLink::defaultPorts()
{
    TestInstallDir dir;
    QUdpSocket game;
    // The default link sends to this fixed game port, so the test fails outright if another
    // program holds it.
    QVERIFY2(game.bind(QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultGamePort),
             "the game port 12000 is taken");
    QTest::ignoreMessage(QtDebugMsg, "游戏服务端口2100");
    GameDataLink link;
    link.setAwaitingLaunchedGame(true);
    QSignalSpy states(&link, &GameDataLink::signalGameStateChanged);
    QVERIFY(link.isBound());
    QCOMPARE(link.gameEndTimeoutMs(), 5000);

    link.sendGameStart();
    QTRY_VERIFY_WITH_TIMEOUT(game.hasPendingDatagrams(), WaitMs);
    QCOMPARE(game.receiveDatagram().data(), QByteArray("{\"GameState\":1,\"MsgID\":2}"));
    // The report goes to the default console port the link bound at construction.
    game.writeDatagram(GameRunning, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 1, WaitMs);
}

QTEST_MAIN(TestGameDataLink)
#include "tst_gamedatalink.moc"
