/*
 * Runs CTcpSocketInterface against real TCP peers, with configuration written into a temporary
 * install directory. In the first test a QTcpServer plays the controller. Bytes written to the
 * accepted socket in two pieces must come out of signalReadyRead as whole frames, and bytes given
 * to sendData must reach the peer unchanged. In the second test the link starts before anything
 * listens on a free port and reports ConnectionRefusedError through signalDisplayError. It then
 * keeps retrying until the simulator process listens, and again after the simulator's unplug and
 * replug. useTcp runs before each link is built, and the link then reaches the configured port.
 */
#include "comm/configreader.h"
#include "comm/ctcpsocketinterface.h"
#include "framehelpers.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

using TestFrames::hasFrame;
const QByteArray HeartBeat = TestFrames::heartBeat();
const QByteArray Alive = TestFrames::alive();

// Listens on port 0 so the system picks a free port, and returns that port. The probe closes on
// return, so nothing holds the port until the simulator binds it. A failed listen gives 0.
quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void useTcp(const TestInstallDir &dir, quint16 port)
{
    dir.writeConfig(QStringLiteral("<communicateType type=\"2\"/><tcpAddress IP=\"127.0.0.1\" port=\"%1\"/>")
                        .arg(port));
    // A failing QVERIFY here returns only from this helper. The failure is recorded, but the
    // calling test goes on.
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
}

} // namespace

class TestTcpTransport : public QObject
{
    Q_OBJECT
private slots:
    void cutsFramesFromTheStream();
    void reconnectsToSimulator();
};

void TestTcpTransport::cutsFramesFromTheStream()
{
    TestInstallDir dir;
    QTcpServer controller;
    QVERIFY(controller.listen(QHostAddress::LocalHost, 0));
    useTcp(dir, controller.serverPort());

    CTcpSocketInterface link;
    QSignalSpy spy(&link, &CCommunicationInterface::signalReadyRead);
    // Either condition means the handshake is done. The server may take the connection before the
    // link reports connected, or the other way round.
    QTRY_VERIFY_WITH_TIMEOUT(controller.hasPendingConnections() || link.isConnected(), 5000);
    // A connection the server has already taken in is not waited for again.
    QVERIFY(controller.hasPendingConnections() || controller.waitForNewConnection(5000));
    QTcpSocket *peer = controller.nextPendingConnection();
    QVERIFY(peer);
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 5000);

    // This write holds a stray 00 before one frame and the opening BA 04 of the next. Only the
    // whole frame may be signalled first. The held BA 04 then joins the second write's bytes to
    // make the frame compared with Alive.
    peer->write(QByteArray::fromHex("00BA0301020304DCBA04"));
    peer->flush();
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    peer->write(QByteArray::fromHex("0200000000DC"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 5000);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray::fromHex("BA0301020304DC"));
    QCOMPARE(spy.at(1).at(0).toByteArray(), Alive);

    link.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(peer->bytesAvailable() >= HeartBeat.size(), 5000);
    QCOMPARE(peer->readAll(), HeartBeat);
}

void TestTcpTransport::reconnectsToSimulator()
{
    TestInstallDir dir;
    const quint16 port = freeTcpPort();
    useTcp(dir, port);

    // The link comes up first and keeps trying until the controller listens.
    CTcpSocketInterface link;
    link.setReconnectInterval(100);
    QSignalSpy errors(&link, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&link, &CCommunicationInterface::signalReadyRead);
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 5000);
    QCOMPARE(errors.last().at(0).toString(), QStringLiteral("ConnectionRefusedError"));

    SimulatorProcess sim;
    QVERIFY(sim.start({"--tcp", QString::number(port), "--rate", "0"}));
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 5000);
    QCOMPARE(errors.last().at(0).toString(), QString());
    link.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);

    sim.command(QStringLiteral("unplug"));
    QTRY_VERIFY_WITH_TIMEOUT(!link.isConnected(), 5000);
    // A retry has found nobody listening before the controller comes back.
    QTRY_COMPARE_WITH_TIMEOUT(errors.last().at(0).toString(), QStringLiteral("ConnectionRefusedError"), 5000);
    sim.command(QStringLiteral("replug"));
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 5000);
    frames.clear();
    link.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
}

QTEST_GUILESS_MAIN(TestTcpTransport)
#include "tst_tcptransport.moc"
