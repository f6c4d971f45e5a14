/*
 * Exercises the UDP link with the test playing the controller on a loopback socket of its own.
 * Each case writes a private configuration naming the console's server port and the controller's
 * client port, rereads it through the ConfigReader singleton and only then builds a CUdpInterface.
 * Datagrams sent to the server port are checked through a QSignalSpy on signalReadyRead. Sends
 * from the link are read back on the controller socket or by a simulator process.
 */
#include "comm/configreader.h"
#include "comm/cudpinterface.h"
#include "framehelpers.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

using TestFrames::hex;

// Binding to port 0 lets the system pick an unused loopback port. The probe closes on return,
// which leaves the number free for the link to bind.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// The console binds serverPort and talks to the controller at clientPort.
void useUdp(const TestInstallDir &dir, quint16 serverPort, quint16 clientPort)
{
    dir.writeConfig(QStringLiteral("<communicateType type=\"1\"/>"
                                   "<udpServerAddress IP=\"127.0.0.1\" port=\"%1\"/>"
                                   "<udpClientAddress IP=\"127.0.0.1\" port=\"%2\"/>")
                        .arg(serverPort)
                        .arg(clientPort));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
}

QList<QByteArray> frames(const QSignalSpy &spy)
{
    return TestFrames::seen(spy);
}

// A UDP link in its own installation directory, with the test playing the
// controller on a socket of its own.
struct UdpFixture
{
    // Members are set in declaration order, so serverPort and the controller already exist when
    // the body runs. The controller is bound first so that its port can go into the configuration
    // the link reads.
    UdpFixture()
    {
        controller.bind(QHostAddress(QHostAddress::LocalHost), 0);
        useUdp(dir, serverPort, controller.localPort());
        link = std::make_unique<CUdpInterface>();
        spy = std::make_unique<QSignalSpy>(link.get(), &CCommunicationInterface::signalReadyRead);
    }

    void send(const QByteArray &datagram)
    {
        controller.writeDatagram(datagram, QHostAddress::LocalHost, serverPort);
    }

    TestInstallDir dir;
    QUdpSocket controller;
    const quint16 serverPort = freeUdpPort();
    std::unique_ptr<CUdpInterface> link;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

class TestUdpTransport : public QObject
{
    Q_OBJECT
private slots:
    void datagramRules_data();
    void datagramRules();
    void badDatagramDoesNotLoseTheNext();
    void foreignSenderDropped();
    void sendsToClientEndpoint();
    void heartbeatAnsweredBySimulator();
};

void TestUdpTransport::datagramRules_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<QByteArray>>("expected");

    // Each row pairs one datagram with the frames the link must emit. Byte 1 is a length L. A
    // frame starts with 0xAB, takes L + 8 bytes, and its bytes at L + 6 and L + 7 are zero. Here L
    // = 1, so all 9 bytes are kept.
    QTest::newRow("nine bytes, L = 1") << hex("AB 01 02 00 00 00 00 00 00")
                                       << QList<QByteArray>{hex("AB 01 02 00 00 00 00 00 00")};
    QTest::newRow("longer datagram is cut to L + 8")
        << hex("AB 01 02 00 00 00 00 00 00 77 88") << QList<QByteArray>{hex("AB 01 02 00 00 00 00 00 00")};
    QTest::newRow("alive reply of the simulator")
        << hex("AB 04 02 00 00 00 00 CD 00 00 00 00") << QList<QByteArray>{hex("AB 04 02 00 00 00 00 CD 00 00 00 00")};
    QTest::newRow("no more than L + 7 bytes is discarded") << hex("AB 01 02 00 00 00 00 00")
                                                           << QList<QByteArray>{};
    QTest::newRow("non-zero byte at L + 7") << hex("AB 01 02 00 00 00 00 00 01") << QList<QByteArray>{};
    QTest::newRow("non-zero byte at L + 6") << hex("AB 01 02 00 00 00 00 01 00") << QList<QByteArray>{};
    QTest::newRow("wrong first byte") << hex("BA 01 02 00 00 00 00 00 00") << QList<QByteArray>{};
    QTest::newRow("head byte alone") << hex("AB") << QList<QByteArray>{};
    // L = 0xFF = 255, so a frame is 263 bytes: the two header bytes and 261 zeros. The other 39
    // bytes of the 302-byte datagram are dropped.
    QTest::newRow("huge length") << (hex("AB FF") + QByteArray(300, '\0')) << QList<QByteArray>{hex("AB FF") + QByteArray(261, '\0')};
}

void TestUdpTransport::datagramRules()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<QByteArray>, expected);

    UdpFixture udp;
    // A good datagram after the one under test shows that it was handled.
    const QByteArray marker = hex("AB 00 09 00 00 00 00 00");
    udp.send(datagram);
    // The wait lets the link read the datagram under test in a round of its own, before the marker
    // arrives.
    QTest::qWait(50);
    udp.send(marker);
    QTRY_VERIFY_WITH_TIMEOUT(frames(*udp.spy).contains(marker), 5000);
    // Any frame other than the expected ones, or anything after the marker, fails the row.
    QCOMPARE(frames(*udp.spy), expected + QList<QByteArray>{marker});
}

void TestUdpTransport::badDatagramDoesNotLoseTheNext()
{
    UdpFixture udp;
    // Both are queued before the link reads: the bad one ends the round, and
    // the good one is taken in the next.
    const QByteArray good = hex("AB 01 02 00 00 00 00 00 00");
    // L = 1 but the byte at L + 7 is 05, so this datagram is rejected.
    udp.send(hex("AB 01 02 00 00 00 00 00 05"));
    udp.send(good);
    QTRY_COMPARE_WITH_TIMEOUT(udp.spy->size(), 1, 5000);
    QCOMPARE(frames(*udp.spy), QList<QByteArray>{good});
}

// Counts the warnings about unexpected senders, and passes every message on.
struct ForeignSenderWarnings
{
    // qInstallMessageHandler takes a plain function, so the handler and its state are static. Each
    // message still reaches the handler installed before, and the destructor puts that one back.
    ForeignSenderWarnings() { previous = qInstallMessageHandler(handler); }
    ~ForeignSenderWarnings() { qInstallMessageHandler(previous); }

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.contains(QLatin1String("unexpected sender")))
            senders << message;
        previous(type, context, message);
    }

    static inline QtMessageHandler previous = nullptr;
    static inline QStringList senders;
};

void TestUdpTransport::foreignSenderDropped()
{
    UdpFixture udp;
    QUdpSocket intruder;
    QVERIFY(intruder.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QUdpSocket second;
    QVERIFY(second.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    ForeignSenderWarnings::senders.clear();
    ForeignSenderWarnings warnings;

    // False emergency frames from other addresses are dropped; each sender is
    // warned about once, however many datagrams it sends.
    const QByteArray frame = hex("AB 01 02 00 00 00 00 00 00");
    for (int i = 0; i < 5; ++i)
        intruder.writeDatagram(frame, QHostAddress::LocalHost, udp.serverPort);
    second.writeDatagram(frame, QHostAddress::LocalHost, udp.serverPort);
    udp.send(frame);
    QTRY_COMPARE_WITH_TIMEOUT(udp.spy->size(), 1, 5000);
    // Six foreign datagrams give two warnings: one per address, in the order the senders first
    // wrote.
    QTRY_COMPARE_WITH_TIMEOUT(ForeignSenderWarnings::senders.size(), 2, 5000);
    QVERIFY(ForeignSenderWarnings::senders.at(0).contains(QLatin1String("127.0.0.2")));
    QVERIFY(ForeignSenderWarnings::senders.at(1).contains(QLatin1String("127.0.0.3")));
}

void TestUdpTransport::sendsToClientEndpoint()
{
    TestInstallDir dir;
    QUdpSocket controller;
    QVERIFY(controller.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // The server port is only reserved, and nothing here sends to it. The controller plays the
    // configured client endpoint.
    useUdp(dir, freeUdpPort(), controller.localPort());
    CUdpInterface link;
    const QByteArray heartbeat = hex("AB 04 05 00 00 00 00 CD");
    link.sendData(heartbeat);
    QTRY_VERIFY_WITH_TIMEOUT(controller.hasPendingDatagrams(), 5000);
    QCOMPARE(controller.receiveDatagram().data(), heartbeat);

    // Without a valid client endpoint sends are dropped.
    dir.writeConfig(QStringLiteral("<udpClientAddress IP=\"\" port=\"0\"/>"));
    // The link is not rebuilt. The reread configuration, with an empty address and port 0, governs
    // its next send.
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    link.sendData(heartbeat);
    QTest::qWait(200);
    QVERIFY(!controller.hasPendingDatagrams());
}

void TestUdpTransport::heartbeatAnsweredBySimulator()
{
    TestInstallDir dir;
    const quint16 simPort = freeUdpPort();
    const quint16 serverPort = freeUdpPort();
    SimulatorProcess sim;
    QVERIFY(sim.start({"--udp", QString::number(simPort), "--peer",
                       QStringLiteral("127.0.0.1:%1").arg(serverPort), "--rate", "0"}));
    useUdp(dir, serverPort, simPort);
    CUdpInterface link;
    QSignalSpy spy(&link, &CCommunicationInterface::signalReadyRead);
    link.sendData(hex("AB 04 05 00 00 00 00 CD"));
    QTRY_VERIFY_WITH_TIMEOUT(frames(spy).contains(hex("AB 04 02 00 00 00 00 CD 00 00 00 00")), 5000);
    QVERIFY(sim.waitForLog(QStringLiteral("RX AB 04 05 00 00 00 00 CD")));
}

QTEST_GUILESS_MAIN(TestUdpTransport)
#include "tst_udptransport.moc"
