// The BCI training's console side: the scene's TCP socket element against a
// local server, and the BCI manager's records on the simulated trainer and its
// command file.

#include "app/devices.h"
#include "bci/bcimanager.h"
#include "bci/qintptr.h"
#include "bci/tcpserver.h"
#include "bci/tcpsocket.h"
#include "bci/tcpsocketfactory.h"
#include "comm/ccommunicateapi.h"
#include "manualclock.h"
#include "simulatorprocess.h"
#include "testinstalldir.h"
#include "training/motionowner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>

using QMLTcpSockets::QIntPtr;
using QMLTcpSockets::TcpServer;
using QMLTcpSockets::TcpSocket;
using QMLTcpSockets::TcpSocketFactory;

namespace {

// A client element connected to a local server; the server's end is kept.
struct Connected
{
    // Declared before the client, so the client element is destroyed first and the server, which
    // parents serverEnd, last.
    QTcpServer server;
    TcpSocket client;
    // Null until connect() has accepted the connection.
    QTcpSocket *serverEnd = nullptr;

    // Returns false at the first step that fails: listening, the server seeing the connection
    // within 5 s, or the client element reaching ConnectedState within 5 s. Port 0 lets the system
    // pick a free port, which is then given to the client, so runs never clash over a fixed port.
    bool connect()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        client.setPeer(QStringLiteral("127.0.0.1"));
        client.setPort(server.serverPort());
        client.connectToHost();
        if (!server.waitForNewConnection(5000))
            return false;
        serverEnd = server.nextPendingConnection();
        return QTest::qWaitFor([this] { return client.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
};

// A QVERIFY in this helper records the failure and returns from the helper only, and the calling
// test keeps running. Truncate makes shorter content fully replace longer content.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class TestBci : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void socketPort_data();
    void socketPort();
    void peerFixedWhileConnected();
    void writeBytes_data();
    void writeBytes();
    void receivedBytesAreUnsigned();
    void floodHandedOnInPieces();
    void serverHandsConnectionsOver();

    void commandFile_data();
    void commandFile();
    void trainingRecords();
    void pauseAndContinueRunTheWholeTime();
    void deviceStatusReachesTheTitleBarAfterInit();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    // The simulated trainer. Its log is what the manager tests read, always from a remembered
    // logSize() so that lines from earlier tests never match.
    std::unique_ptr<SimulatorProcess> m_sim;
    // The movements' time, moved by hand; it lives as long as the device side.
    ManualClock *m_clock = nullptr;
};

void TestBci::initTestCase()
{
    // Registered under the full namespaced name so that QSignalSpy can store the QIntPtr* argument
    // of TcpServer::newConnection. serverHandsConnectionsOver reads it back with value<QIntPtr
    // *>().
    qRegisterMetaType<QIntPtr *>("QMLTcpSockets::QIntPtr*");
    m_dir = std::make_unique<TestInstallDir>();
    const QString link = m_dir->filePath(QStringLiteral("ttyBci"));
    m_sim = std::make_unique<SimulatorProcess>();
    // The simulator is given a link path inside the install dir, and the console is then pointed
    // at that same path.
    QVERIFY(m_sim->start({QStringLiteral("--pty"), link, QStringLiteral("--rate"), QStringLiteral("5")}));
    QVERIFY(m_dir->useSerialController(link));
    // Handed to Devices::configure and not freed here. trainingRecords and
    // pauseAndContinueRunTheWholeTime advance it to end movements.
    m_clock = new ManualClock;
    Devices::configure({m_clock, false});
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
    // The scene is on screen: its targets may move the trainer.
    Devices::instance()->owner()->pageShown(MotionDriver::Bci, true);
}

void TestBci::cleanupTestCase()
{
    // The reverse of setup: the simulator, whose link lies in the install dir, goes before the
    // dir.
    m_sim.reset();
    m_dir.reset();
}

// ---------------------------------------------------------------- socket

void TestBci::socketPort_data()
{
    // Each row gives the port passed, the port the element keeps, and the exact warning expected
    // (empty when there is none). For example, 70000 is clamped to 65535 and -5 to 0.
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("warning");
    QTest::newRow("negative") << -5 << 0 << "TcpSocket::setPort(): port given was negative, setting to 0.";
    QTest::newRow("too large") << 70000 << 65535
                               << "TcpSocket::setPort(): port given was larger than 65535, setting to 65535.";
    QTest::newRow("ordinary") << 8099 << 8099 << QString();
}

void TestBci::socketPort()
{
    QFETCH(int, given);
    QFETCH(int, kept);
    QFETCH(QString, warning);

    TcpSocket socket;
    // Starting from 1 makes every row a real change, so exactly one portChanged is expected even
    // for 0 or 8099. Setting the kept value again must emit nothing.
    socket.setPort(1);
    QSignalSpy changes(&socket, &TcpSocket::portChanged);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    socket.setPort(given);
    QCOMPARE(socket.getPort(), kept);
    QCOMPARE(changes.count(), 1);
    socket.setPort(kept);
    QCOMPARE(changes.count(), 1);
}

void TestBci::peerFixedWhileConnected()
{
    Connected link;
    QVERIFY(link.connect());
    QSignalSpy peers(&link.client, &TcpSocket::peerChanged);
    QSignalSpy ports(&link.client, &TcpSocket::portChanged);
    // While connected, both setters only warn. Peer and port keep the values connect() gave them,
    // and neither change signal fires.
    QTest::ignoreMessage(QtWarningMsg, "TcpSocket::setPeer(): Can only set peer while disconnected.");
    link.client.setPeer(QStringLiteral("10.0.0.1"));
    QTest::ignoreMessage(QtWarningMsg, "TcpSocket::setPort(): Can only set port while disconnected.");
    link.client.setPort(1234);
    QCOMPARE(link.client.getPeer(), QStringLiteral("127.0.0.1"));
    QCOMPARE(link.client.getPort(), int(link.server.serverPort()));
    QVERIFY(peers.isEmpty() && ports.isEmpty());
}

void TestBci::writeBytes_data()
{
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("arrived");
    // Each int stands for one byte, and 0 and 255 are the bounds. A single value outside [0,255]
    // rejects the whole list, so not even the valid 72 arrives. An empty list counts as written.
    QTest::newRow("Hi") << QList<int>{72, 105} << true << QByteArray("Hi");
    QTest::newRow("0 and 255") << QList<int>{0, 255} << true << QByteArray("\x00\xff", 2);
    QTest::newRow("256 among them") << QList<int>{72, 256} << false << QByteArray();
    QTest::newRow("negative") << QList<int>{-1} << false << QByteArray();
    QTest::newRow("nothing") << QList<int>{} << true << QByteArray();
}

void TestBci::writeBytes()
{
    QFETCH(QList<int>, bytes);
    QFETCH(bool, written);
    QFETCH(QByteArray, arrived);

    Connected link;
    QVERIFY(link.connect());
    if (!written)
        QTest::ignoreMessage(QtWarningMsg,
                             "TcpSocket::writeBytes(): bytes contain integer not in [0x00,0xFF], not writing");
    QCOMPARE(link.client.writeBytes(bytes), written);
    // A marker after the bytes tells when everything has arrived.
    QVERIFY(link.client.writeBytes({0x21}));
    // Reads build up across event-loop turns, because the bytes may arrive in several chunks.
    QByteArray received;
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += link.serverEnd->readAll();
            return received.endsWith('!');
        },
        5000));
    // chopped(1) drops the 0x21 marker, so "Hi!" becomes "Hi". A rejected row leaves only "!",
    // which gives an empty array.
    QCOMPARE(received.chopped(1), arrived);
}

void TestBci::receivedBytesAreUnsigned()
{
    Connected link;
    QVERIFY(link.connect());
    QSignalSpy received(&link.client, &TcpSocket::bytesReceived);
    // As signed chars, 0xff and 0x80 would be -1 and -128. The element must report 255 and 128.
    link.serverEnd->write(QByteArray("\xff\x80\x01", 3));
    QTRY_VERIFY(!received.isEmpty());
    QCOMPARE(received.first().first().value<QList<int>>(), (QList<int>{255, 128, 1}));
}

// A flood from the link program is handed on in pieces of at most 4 KiB, one
// per turn of the event loop: what else waits (a safety record, a tap) runs
// between them, and nothing is lost.
void TestBci::floodHandedOnInPieces()
{
    Connected link;
    QVERIFY(link.connect());
    QList<int> pieces;
    int piecesBeforeOther = -1;
    connect(&link.client, &TcpSocket::bytesReceived, this, [&](const QList<int> &bytes) {
        pieces << bytes.size();
        if (pieces.size() == 1)
            QTimer::singleShot(0, this, [&] { piecesBeforeOther = pieces.size(); });
    });
    QByteArray flood;
    // 10000 lines of 9 bytes make 90000 bytes, so at least 22 pieces of 4096.
    for (int i = 0; i < 10000; ++i)
        flood += "TARGET 1\n";
    link.serverEnd->write(flood);
    const auto total = [&pieces] { return std::accumulate(pieces.begin(), pieces.end(), 0); };
    QTRY_COMPARE_WITH_TIMEOUT(total(), flood.size(), 10000);
    QVERIFY2(*std::max_element(pieces.begin(), pieces.end()) <= 4096, qPrintable(QString::number(pieces.size())));
    // At least one piece before the timer and more after it show that the flood was split across
    // turns.
    QVERIFY(piecesBeforeOther >= 1 && piecesBeforeOther < pieces.size());
}

void TestBci::serverHandsConnectionsOver()
{
    TcpServer server;
    server.setHost(QStringLiteral("127.0.0.1"));
    QSignalSpy listening(&server, &TcpServer::listeningChanged);
    server.setListening(true);
    QVERIFY(server.isListening());
    QCOMPARE(listening.count(), 1);
    // The same port again does not restart the server.
    server.setPort(server.getPort());
    QCOMPARE(listening.count(), 1);

    // Port 0 listens on any free port; the accepted connection becomes a socket element.
    QTcpServer probe;
    // A free port is found by listening briefly on port 0 and then closing.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    server.setPort(port);
    // The element must still be listening after moving to the new port.
    QVERIFY(server.isListening());
    QSignalSpy connections(&server, &TcpServer::newConnection);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(connections.count(), 1);
    auto *descriptor = connections.first().first().value<QIntPtr *>();
    QVERIFY(descriptor);
    TcpSocketFactory factory;
    // Created without a parent, so the unique_ptr owns the socket element.
    std::unique_ptr<TcpSocket> accepted(factory.fromDescriptor(descriptor, nullptr));
    QCOMPARE(accepted->state(), QAbstractSocket::ConnectedState);
    // The accepted element's port is the peer's local port, its remote end.
    QCOMPARE(accepted->getPort(), int(peer.localPort()));
    QVERIFY(accepted->writeBytes({111, 107}));
    QByteArray got;
    // The bytes 111 and 107 are "ok". readAll results build up inside the retry until both bytes
    // have arrived.
    QTRY_COMPARE((got += peer.readAll()), QByteArray("ok"));
}

// ---------------------------------------------------------------- manager

void TestBci::commandFile_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" for no file
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("problem");
    // The program is the first word of the first non-empty line, with ./ put in front, and the
    // rest of that line is its arguments. Later lines are ignored, as "other" shows.
    QTest::newRow("program and arguments")
        << QByteArray("tools/eeg-link-sim --period 8\n") << QStringList{"./tools/eeg-link-sim", "--period", "8"}
        << QString();
    QTest::newRow("empty lines first") << QByteArray("\n\nlinker\nother\n") << QStringList{"./linker"} << QString();
    QTest::newRow("only empty lines") << QByteArray("\n\n\n") << QStringList() << "cmd is empty";
    QTest::newRow("empty file") << QByteArray() << QStringList() << "cmd is empty";
    // "-" only tells this test to skip writing, so the manager finds no file.
    QTest::newRow("no file") << QByteArray("-") << QStringList() << "No such file or directory";
}

void TestBci::commandFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, command);
    QFETCH(QString, problem);

    const QString path = m_dir->filePath(QStringLiteral("cmd.txt"));
    // Removed first, so no row sees the previous row's file.
    QFile::remove(path);
    if (content != "-")
        writeText(path, content);
    QString reported;
    QCOMPARE(BCIManager::commandOf(path, &reported), command);
    if (!problem.isEmpty())
        QVERIFY2(reported.contains(problem), qPrintable(reported));
}

// A new target while a training runs stops it first; both limbs go as mode 4.
void TestBci::trainingRecords()
{
    BCIManager bci;
    bci.armTraining(true);
    int from = m_sim->logSize();
    bci.startTrain(0, 30);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 0 part 0 speed 20"), 5000, from));

    from = m_sim->logSize();
    bci.startTrain(1, 30);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 0 part 1 speed 20"), 5000, from));
    // Only the log after the second start is examined. A stop must appear in it and come before
    // the new start.
    const QString log = m_sim->log().mid(from);
    QVERIFY2(log.indexOf(QStringLiteral("EVENT stop")) >= 0
                 && log.indexOf(QStringLiteral("EVENT stop")) < log.indexOf(QStringLiteral("EVENT start")),
             qPrintable(log));

    from = m_sim->logSize();
    // The second argument is the movement's time in seconds. Here it is 10, so the movement ends
    // at 10000 ms on the manual clock, not at 9999.
    bci.startTrain(2, 10);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 4 part 2 speed 20"), 5000, from));
    // The record sent carries 99, not the 10 s. The end comes from the manual clock, as the next
    // steps show.
    QCOMPARE(bci.controlRecord().trainTime, quint8(99));

    // The movement's time ends it.
    from = m_sim->logSize();
    m_clock->advance(9999);
    // The real 300 ms wait gives any stop sent too early time to reach the simulator log before
    // its absence is checked.
    QTest::qWait(300);
    QCOMPARE(m_sim->log().indexOf(QStringLiteral("EVENT stop"), from), -1);
    m_clock->advance(1);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, from));
    // The heart timer keeps running after the movement stops.
    QVERIFY(bci.heartTimer()->isActive());
}

void TestBci::pauseAndContinueRunTheWholeTime()
{
    BCIManager idle;
    // Nothing happens before a training was set up.
    const int before = m_sim->logSize();
    idle.pauseTrain();
    idle.continueTrain();
    idle.stopTrain();
    QTest::qWait(300);
    // Any record at all since before fails the test, counted by its "EVENT " prefix.
    QCOMPARE(m_sim->log().mid(before).count(QStringLiteral("EVENT ")), 0);

    BCIManager bci;
    bci.armTraining(true);
    bci.startTrain(1, 30);
    // 20 of the 30 s pass before the pause, yet the time left after continue is the full 30 s.
    m_clock->advance(20000);
    int from = m_sim->logSize();
    bci.pauseTrain();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT pause"), 5000, from));
    from = m_sim->logSize();
    bci.continueTrain();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT continue"), 5000, from));
    // The whole 30 s again after the pause.
    m_clock->advance(29999);
    QTest::qWait(300);
    QCOMPARE(m_sim->log().indexOf(QStringLiteral("EVENT stop"), from), -1);
    m_clock->advance(1);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, from));
    // Exactly one start between before and the continue, so neither pause nor continue is sent as
    // a new start.
    QCOMPARE(m_sim->log().mid(before, from - before).count(QStringLiteral("EVENT start")), 1);
}

void TestBci::deviceStatusReachesTheTitleBarAfterInit()
{
    BCIManager sceneElement;
    // The spy watches the shared instance, not the element created here.
    QSignalSpy shared(BCIManager::getInstance(), &BCIManager::signalDeviceStatus);
    sceneElement.deviceStatus(true);
    // Before initTrain, the element's status is not passed on to the shared instance.
    QVERIFY(shared.isEmpty());
    sceneElement.initTrain();
    sceneElement.deviceStatus(true);
    QCOMPARE(shared.count(), 1);
    QCOMPARE(shared.first().first().toBool(), true);
}

QTEST_MAIN(TestBci)
#include "tst_bci.moc"
