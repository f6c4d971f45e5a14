#include "app/devicelinkbanner.h"
#include "comm/configreader.h"
#include "comm/cserialportinterface.h"
#include "framehelpers.h"
#include "modalanswerer.h"
#include "ptypair.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "xserver.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

using TestFrames::hasFrame;
const QByteArray HeartBeat = TestFrames::heartBeat();
const QByteArray Alive = TestFrames::alive();

QString uniqueLink(const TestInstallDir &dir, const char *name)
{
    // QSerialPort locks ports by their base name, so parallel tests need their own.
    return dir.filePath(QStringLiteral("tty%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
}

void useSerialPort(const TestInstallDir &dir, const QString &portName)
{
    dir.writeConfig(QStringLiteral("<communicateType type=\"0\"/>"
                                   "<serialPort portName=\"%1\" baud=\"115200\"/>").arg(portName));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
}

// The reconnect pause of the tests that do not watch the pace of the retries.
const int QuickRetryMs = 100;

// Each reopen attempt that finds no device reports it.
int failedAttempts(const QSignalSpy &errors)
{
    int n = 0;
    for (const QList<QVariant> &args : errors)
        n += args.at(0).toString() == QLatin1String("DeviceNotFoundError") ? 1 : 0;
    return n;
}

// The lines the link's errors cost in the console's log: every message of the
// link's logging category, and the line the console writes for each non-empty
// error text the transport reports.
class LinkLogLines
{
public:
    explicit LinkLogLines(CCommunicationInterface *transport)
    {
        s_lines = 0;
        s_lastText.clear();
        s_previous = qInstallMessageHandler(&LinkLogLines::count);
        // The console logs a link error text when it changes (see its start-up).
        QObject::connect(transport, &CCommunicationInterface::signalDisplayError, transport, [](const QString &text) {
            if (text != s_lastText && !text.isEmpty())
                ++s_lines;
            s_lastText = text;
        });
    }
    ~LinkLogLines() { qInstallMessageHandler(s_previous); }
    int count() const { return s_lines; }

private:
    static void count(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "velmorant.comm") == 0)
            ++s_lines;
        else
            s_previous(type, context, message);
    }

    static int s_lines;
    static QString s_lastText;
    static QtMessageHandler s_previous;
};

QString LinkLogLines::s_lastText;
int LinkLogLines::s_lines = 0;
QtMessageHandler LinkLogLines::s_previous = nullptr;

QMessageBox *visibleBox()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestSerialTransport : public QObject
{
    Q_OBJECT
private slots:
    void heartbeatAnsweredBySimulator();
    void streamedFramesAndGarbage();
    void reconnectsAfterSimulatorUnplug();
    void reconnectsAfterCablePulled();
    void deviceGoneCostsOneLine_data();
    void deviceGoneCostsOneLine();
    void nothingBlocksWhileTheDeviceIsAway();
    void troubleStripStaysAboveAndLetsTapsThrough();
    void openFailuresTold_data();
    void openFailuresTold();
    void writesDroppedWhileClosed();
};

void TestSerialTransport::heartbeatAnsweredBySimulator()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "hb");
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "0"}));
    useSerialPort(dir, link);

    CSerialportInterface port;
    QVERIFY(port.isOpen());
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
    QVERIFY(sim.waitForLog(QStringLiteral("RX AB 04 05 00 00 00 00 CD")));

    // The version query is answered with the simulator's version text.
    port.sendData(QByteArray::fromHex("AB040800000000CD"));
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, QByteArray::fromHex("BA0508") + "V1.0" + QByteArray::fromHex("00DC")), 5000);
}

void TestSerialTransport::streamedFramesAndGarbage()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "stream");
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "50"}));
    useSerialPort(dir, link);

    CSerialportInterface port;
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 10, 5000);
    for (const QList<QVariant> &args : frames) {
        const QByteArray frame = args.at(0).toByteArray();
        QCOMPARE(frame.size(), 36);
        QCOMPARE(quint8(frame.at(2)), quint8(0x00));
    }

    // Random bytes in the stream: a false head may swallow a few frames, then
    // the cutter finds its way back to whole frames.
    sim.command(QStringLiteral("garbage 500"));
    QVERIFY(sim.waitForLog(QStringLiteral("garbage")));
    frames.clear();
    for (int i = 0; i < 25 && !hasFrame(frames, Alive); ++i) {
        port.sendData(HeartBeat);
        QTest::qWait(200);
    }
    QVERIFY(hasFrame(frames, Alive));
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 20, 5000);
    for (const QList<QVariant> &args : frames) {
        const QByteArray frame = args.at(0).toByteArray();
        QCOMPARE(quint8(frame.at(0)), quint8(0xBA));
        QCOMPARE(quint8(frame.at(frame.size() - 1)), quint8(0xDC));
        QCOMPARE(frame.size(), quint8(frame.at(1)) + 4);
    }
}

void TestSerialTransport::reconnectsAfterSimulatorUnplug()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "unplug");
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "20"}));
    useSerialPort(dir, link);

    ModalAnswerer answerer;
    CSerialportInterface port;
    port.setReconnectInterval(QuickRetryMs);
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QSignalSpy troubles(&port, &CCommunicationInterface::signalOpenTrouble);
    QSignalSpy links(&port, &CCommunicationInterface::signalLinkChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 5000);

    sim.command(QStringLiteral("unplug"));
    QVERIFY(sim.waitForLog(QStringLiteral("EVENT unplugged")));
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(port.isReconnecting(), 5000);
    QCOMPARE(links.first().at(0).toBool(), false);

    // The loss is told once; the retries pass silently, and no box waits for
    // an answer. Then the device is plugged in again.
    QTRY_VERIFY_WITH_TIMEOUT(failedAttempts(errors) >= 5, 5000);
    QCOMPARE(troubles.size(), 1);
    QCOMPARE(troubles.first().at(0).toInt(), int(CCommunicationInterface::TroubleOpenFailed));
    QCOMPARE(answerer.seen().size(), 0);
    sim.command(QStringLiteral("replug"));
    QVERIFY(sim.waitForLog(QStringLiteral("EVENT replugged")));
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QVERIFY(port.isOpen());
    QCOMPARE(errors.last().at(0).toString(), QString());

    QCOMPARE(links.last().at(0).toBool(), true);

    frames.clear();
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
    QCOMPARE(answerer.seen().size(), 0);
    QCOMPARE(troubles.size(), 1);
}

void TestSerialTransport::reconnectsAfterCablePulled()
{
    TestInstallDir dir;
    PtyPair cable(uniqueLink(dir, "cable"));
    QVERIFY(cable.isOpen());
    useSerialPort(dir, cable.linkPath());

    ModalAnswerer answerer;
    CSerialportInterface port;
    port.setReconnectInterval(QuickRetryMs);
    QVERIFY(port.isOpen());
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QSignalSpy troubles(&port, &CCommunicationInterface::signalOpenTrouble);

    cable.write(QByteArray::fromHex("BA03010203"));
    cable.write(QByteArray::fromHex("04DC"));
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 1, 5000);

    // Pulling the cable must neither flood errors nor tell the loss twice.
    QTest::ignoreMessage(QtDebugMsg, "定时器开始运行");
    cable.unplug();
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(port.isReconnecting(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(failedAttempts(errors) >= 20, 10000);
    // Each retry clears the error and then finds no device; nothing else repeats.
    QVERIFY2(errors.size() <= 2 * failedAttempts(errors) + 4,
             qPrintable(QStringLiteral("%1 error signals for %2 retries").arg(errors.size()).arg(failedAttempts(errors))));
    QCOMPARE(troubles.size(), 1);
    QCOMPARE(answerer.seen().size(), 0);

    QVERIFY(cable.replug());
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QCOMPARE(errors.last().at(0).toString(), QString());
    port.sendData(HeartBeat);
    QCOMPARE(cable.readAtLeast(HeartBeat.size(), 5000), HeartBeat);
    QCOMPARE(troubles.size(), 1);
}

void TestSerialTransport::deviceGoneCostsOneLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("cycles");

    QTest::newRow("unplugged while streaming") << "unplug" << 1;
    QString fast;
    for (int i = 0; i < 20; ++i)
        fast += QStringLiteral("unplug\nwait 30\nreplug\nwait 120\n");
    QTest::newRow("twenty fast unplug and replug cycles") << QString(fast + "unplug") << 21;
}

// A device that goes away leaves the port readable with nothing to read: the
// port reports a read (or resource) error at every turn of the event loop. The
// transport closes it at the first and waits for the device in its reconnect
// cycle, so the log gets a line per attempt, not one per turn.
void TestSerialTransport::deviceGoneCostsOneLine()
{
    QFETCH(QString, script);
    QFETCH(int, cycles);
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "gone");
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "50"}));
    useSerialPort(dir, link);

    ModalAnswerer answerer;
    CSerialportInterface port;
    const int retryMs = 200;
    port.setReconnectInterval(retryMs);
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 5000);

    LinkLogLines lines(&port);
    for (const QString &line : script.split(QLatin1Char('\n')))
        sim.command(line);
    QTRY_COMPARE_WITH_TIMEOUT(sim.log().count(QStringLiteral("EVENT unplugged")), cycles, 10000);
    // The device stays away for many attempts: the loss costs a few lines,
    // whatever the number of attempts; nothing repeats in between.
    QTRY_VERIFY_WITH_TIMEOUT(failedAttempts(errors) >= 15, 25 * retryMs);
    const int attempts = failedAttempts(errors);
    QVERIFY2(lines.count() <= 8 * cycles,
             qPrintable(QStringLiteral("%1 log lines for %2 cycles and %3 attempts; %4 error signals")
                            .arg(lines.count()).arg(cycles).arg(attempts).arg(errors.size())));
    QVERIFY(!port.isOpen());
    QVERIFY(port.isReconnecting());

    // The device is back: the port opens at the next attempt, the error text is
    // cleared and records flow again.
    sim.command(QStringLiteral("replug"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.log().count(QStringLiteral("EVENT replugged")), cycles, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QVERIFY(port.isOpen());
    QCOMPARE(errors.last().at(0).toString(), QString());
    frames.clear();
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 10, 5000);
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
}

// The device goes away and comes back while nobody touches anything: the
// link never waits for an answer (no box holds the screen), the retries go on,
// and asking it to open again meanwhile only tells the trouble once more.
void TestSerialTransport::nothingBlocksWhileTheDeviceIsAway()
{
    TestInstallDir dir;
    PtyPair cable(uniqueLink(dir, "walkaway"));
    QVERIFY(cable.isOpen());
    useSerialPort(dir, cable.linkPath());

    ModalAnswerer answerer;
    CSerialportInterface port;
    const int retryMs = 500;
    port.setReconnectInterval(retryMs);
    QVERIFY(port.isOpen());
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QSignalSpy troubles(&port, &CCommunicationInterface::signalOpenTrouble);

    cable.unplug();
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(failedAttempts(errors) >= 4, 10 * retryMs);
    QVERIFY(!visibleBox());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(troubles.size(), 1);
    QVERIFY(!port.initCommunication());
    QCOMPARE(troubles.size(), 2);
    QVERIFY(port.isReconnecting());

    // The device comes back: the port opens at the next retry.
    QVERIFY(cable.replug());
    QTRY_VERIFY_WITH_TIMEOUT(port.isOpen(), 2 * retryMs + 500);
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QCOMPARE(errors.last().at(0).toString(), QString());
    QCOMPARE(answerer.seen().size(), 0);

    // Frames flow both ways again.
    const QByteArray frame = QByteArray::fromHex("BA0301020304DC");
    QVERIFY(cable.write(frame));
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, frame), 5000);
    port.sendData(HeartBeat);
    QCOMPARE(cable.readAtLeast(HeartBeat.size(), 5000), HeartBeat);
}

// The strip that tells a lost link comes above the windows shown after it
// (no window manager keeps it there), yet a tap on its place reaches the
// button under it: it can never keep the therapist from the stop button.
void TestSerialTransport::troubleStripStaysAboveAndLetsTapsThrough()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the stacking of windows needs a real X server");
    XServer x;
    QVERIFY(x.isValid());
    DeviceLinkBanner strip;
    strip.slotTrainerOpenTrouble(CCommunicationInterface::TroubleOpenFailed);
    QVERIFY(strip.isVisible());
    QVERIFY(strip.text().contains(QStringLiteral("串口打开失败")));
    QTRY_VERIFY_WITH_TIMEOUT(x.mappedStack().contains(strip.winId()), 5000);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget mainWindow;
    mainWindow.setGeometry(screen);
    auto *stop = new QPushButton(QStringLiteral("stop"), &mainWindow);
    stop->setGeometry(strip.geometry().adjusted(100, 10, -100, -10));
    int taps = 0;
    QObject::connect(stop, &QPushButton::clicked, [&taps] { ++taps; });
    mainWindow.show();
    QDialog later;
    later.setWindowFlags(later.windowFlags() | Qt::FramelessWindowHint);
    later.setGeometry(QRect(0, 0, screen.width(), strip.geometry().top() - 10));
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QTRY_VERIFY_WITH_TIMEOUT(x.topmost() == strip.winId(), 5000);

    x.tap(strip.geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(taps, 1, 5000);

    // The link is back: the strip goes.
    strip.slotTrainerLinkChanged(true);
    QVERIFY(!strip.isVisible());
    // Lost again: the attempts to reopen that fail do not hide that it was lost.
    strip.slotTrainerLinkChanged(false);
    strip.slotTrainerOpenTrouble(CCommunicationInterface::TroubleOpenFailed);
    QVERIFY(strip.isVisible());
    QVERIFY(strip.text().contains(QStringLiteral("连接中断")));
    strip.slotTrainerLinkChanged(true);
    QVERIFY(!strip.isVisible());
}

void TestSerialTransport::openFailuresTold_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("trouble");
    QTest::addColumn<QString>("errorText");

    QTest::newRow("no such device") << "missing-port" << "115200" << int(CCommunicationInterface::TroubleOpenFailed)
                                    << "DeviceNotFoundError";
    QTest::newRow("empty port name") << "" << "115200" << int(CCommunicationInterface::TroubleConfigInvalid) << "";
    QTest::newRow("baud 0") << "missing-port" << "0" << int(CCommunicationInterface::TroubleConfigInvalid) << "";
}

// A port that cannot be opened is told (what to check depends on why), and
// told again at each further attempt made on purpose; no box waits for an
// answer. A port that is missing is looked for again every second.
void TestSerialTransport::openFailuresTold()
{
    QFETCH(QString, portName);
    QFETCH(QString, baud);
    QFETCH(int, trouble);
    QFETCH(QString, errorText);

    TestInstallDir dir;
    const QString path = portName.isEmpty() ? QString() : dir.filePath(portName);
    dir.writeConfig(QStringLiteral("<serialPort portName=\"%1\" baud=\"%2\"/>").arg(path, baud));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());

    ModalAnswerer answerer;
    CSerialportInterface port;
    QVERIFY(!port.isOpen());
    QCOMPARE(port.isReconnecting(), trouble == CCommunicationInterface::TroubleOpenFailed);
    QSignalSpy troubles(&port, &CCommunicationInterface::signalOpenTrouble);
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QVERIFY(!port.initCommunication());
    QCOMPARE(troubles.size(), 1);
    QCOMPARE(troubles.first().at(0).toInt(), trouble);
    QStringList texts;
    for (const QList<QVariant> &args : errors)
        texts << args.at(0).toString();
    if (!errorText.isEmpty())
        QVERIFY2(texts.contains(errorText), qPrintable(texts.join(',')));
    QTest::qWait(300);
    QCOMPARE(answerer.seen().size(), 0);
}

void TestSerialTransport::writesDroppedWhileClosed()
{
    TestInstallDir dir;
    dir.writeConfig(QStringLiteral("<serialPort portName=\"%1\" baud=\"9600\"/>").arg(dir.filePath("none")));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    ModalAnswerer answerer;
    CSerialportInterface port;
    port.setReconnectInterval(60000);
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    port.sendData(HeartBeat);
    QTest::qWait(100);
    QVERIFY(errors.isEmpty());
    QVERIFY(!port.isOpen());
}

QTEST_MAIN(TestSerialTransport)
#include "tst_serialtransport.moc"
