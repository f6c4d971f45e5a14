// The FES hub link through a real pseudo-terminal: the test plays the hub on
// the master end (frames built here, independently of the console's code), or
// fes-hub-sim does. Covers opening the link, discovery against the box table,
// the hub's reports, automatic and user connection, and switching every box off.

#include "app/languagemanager.h"
#include "comm/configreader.h"
#include "fes/bleitem.h"
#include "fes/fescontroldialog.h"
#include "ptypair.h"
#include "settings/noticedialog.h"
#include "rawdevice.h"
#include "simulatorprocess.h"
#include "testinstalldir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Drives FesControlDialog over a real pseudo-terminal pair. The test writes hub frames to the
// master end and reads back what the console wrote, cutting it into frames in m_sent. init builds,
// for each test, a fresh installation directory and database, the pty pair, a serial configuration
// pointing at it and a new dialog whose automatic connection interval is stretched to ten minutes.
// cleanup closes any shown notice and destroys the three in reverse order. Most tests start with
// openLink, which also checks the frames sent on opening. Log lines of the FES category are
// collected into g_fesLog by a handler installed once. Two tests run fes-hub-sim, and one also
// runs the startup harness, as separate processes.
const QByteArray BoxA = QByteArray::fromHex("0A0B0C0D0E01");
const QByteArray BoxB = QByteArray::fromHex("0A0B0C0D0E02");
const QByteArray BoxC = QByteArray::fromHex("0A0B0C0D0E03");
const QByteArray Unknown = QByteArray::fromHex("112233445566");

// Long enough that no automatic request disturbs a test that is not about it.
constexpr int QuietIntervalMs = 600000;

QByteArray frame(const QByteArray &payload)
{
    // The checksum is the low byte of the payload sum. For example, payload 7D 01 00 00 gives AA
    // 04 7D 01 00 00 7E 55.
    int sum = 0;
    for (const char byte : payload)
        sum += quint8(byte);
    return char(0xAA) + (char(payload.size()) + payload) + char(sum & 0xFF) + char(0x55);
}

QByteArray hubFrame(const char *hexPayload)
{
    return frame(QByteArray::fromHex(hexPayload));
}

QByteArray foundFrame(const QByteArray &address)
{
    // A "box found" report: 7C 00 00, then the box's six-byte address.
    return frame(QByteArray::fromHex("7C0000") + address);
}

QList<int> repeated(int count, int value)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values << value;
    return values;
}

QList<uint8_t> states(std::initializer_list<uint8_t> values)
{
    // Connection state of boxes 1 to 4 in order, 1 for connected.
    return QList<uint8_t>(values);
}

// Lines the FES link writes to the log, collected while a test runs.
QStringList g_fesLog;
// Kept so every message is still handed on to the handler that was there before.
QtMessageHandler g_previousHandler = nullptr;

void collectFesLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages whose category is exactly "velmorant.fes" are collected.
    if (context.category && QLatin1String(context.category) == QLatin1String("velmorant.fes"))
        g_fesLog.append(message);
    g_previousHandler(type, context, message);
}

QString buttonText(BLEItem *item)
{
    // The text of the connect button in one box's row.
    return item->findChild<QAbstractButton *>(QStringLiteral("connectBLE_Btn"))->text();
}

// The warning the link dialog shows the service engineer (a notice in the
// console's style, never a box that holds the link).
NoticeDialog *shownWarning()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<NoticeDialog *>(widget);
        if (notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

// What opening the link sends: every channel of every box off (a console
// that crashed may have left one on), then the scan.
QList<QByteArray> openingFrames()
{
    // Eight frames 72 box channel 00, for boxes 1 to 4 and channels 1 and 2. The scan follows,
    // whose sum is 7B + 01 = 0x7C.
    QList<QByteArray> frames;
    for (int box = 1; box <= 4; ++box)
        for (int channel = 1; channel <= 2; ++channel)
            frames << frame(QByteArray::fromHex("72") + char(box) + char(channel) + char(0));
    return frames << QByteArray::fromHex("AA047B0000017C55");
}

} // namespace

// Each test gets its own hub end, installation and dialog. The message handler is installed once
// for the whole run.
class TestFesLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingOffersTheConfiguredPort();
    void openingFailsWithoutAPort();
    void portButtonClosesAndReopens();
    void discoveryMakesOneRowPerKnownBox();
    void hubReportsChangeTheBoxState_data();
    void hubReportsChangeTheBoxState();
    void framesSplitAcrossReadsWait();
    void batteryReplies_data();
    void batteryReplies();
    void automaticConnectionTakesLowestUnconnected();
    void userConnectsAndDisconnects();
    void switchOffLogOnlyForEveryBox();
    void framesDroppedWhileClosed();
    void dialogInBothLanguages();
    void withSimulatedHub();
    void programEndSwitchesBoxesOff_data();
    void programEndSwitchesBoxesOff();

private:
    void openLink();
    void find(const QList<QByteArray> &addresses);
    QList<QByteArray> sentFrames(int timeoutMs);

    // Destroyed last in cleanup, after the dialog and the pty pair.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<PtyPair> m_hub;
    std::unique_ptr<FesControlDialog> m_link;
    // Bytes read from the hub end that takeFrames has not yet returned as frames.
    QByteArray m_sent;
};

void TestFesLink::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(collectFesLog);
    // Lets QSignalSpy store the state list that signalDeviceStateChanged carries, and lets value<>
    // read it back.
    qRegisterMetaType<QList<uint8_t>>("QList<uint8_t>");
}

void TestFesLink::init()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_dir->openDatabase());
    m_hub = std::make_unique<PtyPair>(m_dir->filePath(QStringLiteral("ttyFesLinkTest")));
    QVERIFY(m_hub->isOpen());
    // Points the FES serial link at the pty pair's link path; the empty string goes to the other
    // link.
    QVERIFY(m_dir->useSerialLinks(QString(), m_hub->linkPath()));
    m_link = std::make_unique<FesControlDialog>();
    m_link->setAutoConnectTiming(QuietIntervalMs, 0);
    // Clears the buffer and the log lines, so nothing carries over from an earlier test.
    m_sent.clear();
    g_fesLog.clear();
}

void TestFesLink::cleanup()
{
    if (NoticeDialog *notice = shownWarning())
        notice->close();
    m_link.reset();
    m_hub.reset();
    m_dir.reset();
}

void TestFesLink::openLink()
{
    QVERIFY(m_link->openFesLink());
    QVERIFY(m_link->isLinkOpen());
    // Opening switches every channel off and asks the hub for its boxes.
    QList<QByteArray> sent = sentFrames(2000);
    // The opening frames may arrive over several reads. Up to ten more 200 ms reads are tried
    // until the count is reached, then the whole list must match exactly.
    for (int i = 0; i < 10 && sent.size() < openingFrames().size(); ++i)
        sent += sentFrames(200);
    QCOMPARE(sent, openingFrames());
}

void TestFesLink::find(const QList<QByteArray> &addresses)
{
    QByteArray bytes;
    for (const QByteArray &address : addresses)
        bytes += foundFrame(address);
    // All reports go out in one write, so the console may read them in one piece.
    QVERIFY(m_hub->write(bytes));
}

// Frames the console wrote to the hub since the last call, waiting up to
// timeoutMs for the first.
QList<QByteArray> TestFesLink::sentFrames(int timeoutMs)
{
    // Waits up to timeoutMs for data. Whatever is left after the last whole frame stays in m_sent
    // for the next call.
    m_sent += m_hub->read(timeoutMs);
    return takeFrames(m_sent, '\xAA', '\x55');
}

void TestFesLink::openingOffersTheConfiguredPort()
{
    openLink();
    auto *ports = m_link->findChild<QComboBox *>(QStringLiteral("serial_ComboBox"));
    QCOMPARE(ports->currentText(), m_hub->linkPath());
    QVERIFY(m_link->isVisible());
    // While the link is open, the port button reads "close" (关闭). It reads "open" (打开) once
    // closed.
    QCOMPARE(m_link->findChild<QAbstractButton *>(QStringLiteral("openSerial_Btn"))->text(), QStringLiteral("关闭"));
    QVERIFY(m_link->findChild<QAbstractButton *>(QStringLiteral("queryDevice_Btn"))->isHidden());

    // Listing the ports again closes the link.
    QVERIFY(m_link->refreshSerialPorts());
    QVERIFY(!m_link->isLinkOpen());
    QCOMPARE(m_link->findChild<QAbstractButton *>(QStringLiteral("openSerial_Btn"))->text(), QStringLiteral("打开"));
}

void TestFesLink::openingFailsWithoutAPort()
{
    // No port configured: nothing is tried, nothing is shown.
    m_dir->writeConfig(QStringLiteral("<serialPortA portName=\"\" baud=\"115200\"/>"));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    QVERIFY(!m_link->openFesLink());
    QVERIFY(!shownWarning());

    // A configured port that is not there: whether the system lists other
    // ports decides which warning the therapist gets, never a silent failure.
    QVERIFY(m_dir->useSerialLinks(QString(), m_dir->filePath(QStringLiteral("noSuchPort"))));
    // The result of listing the ports decides which warning is expected below. Any notice the
    // listing itself showed is closed and waited out first.
    const bool otherPorts = m_link->refreshSerialPorts();
    if (NoticeDialog *notice = shownWarning())
        notice->close();
    QTRY_VERIFY(!shownWarning());
    QVERIFY(!m_link->openFesLink());
    NoticeDialog *notice = shownWarning();
    QVERIFY(notice);
    QCOMPARE(notice->title(), QStringLiteral("警告"));
    // "FES port failed to open" when other ports exist, "no FES port available" when none do.
    QCOMPARE(notice->text(), otherPorts ? QStringLiteral("FES串口打开失败") : QStringLiteral("FES无可用串口"));
    QVERIFY(!m_link->isLinkOpen());
}

void TestFesLink::portButtonClosesAndReopens()
{
    openLink();
    auto *button = m_link->findChild<QAbstractButton *>(QStringLiteral("openSerial_Btn"));
    auto *ports = m_link->findChild<QComboBox *>(QStringLiteral("serial_ComboBox"));
    button->click();
    QVERIFY(!m_link->isLinkOpen());
    QCOMPARE(button->text(), QStringLiteral("打开"));

    // The list offers the hub's port again, not whatever the system lists first.
    QCOMPARE(ports->currentText(), m_hub->linkPath());
    button->click();
    QVERIFY(m_link->isLinkOpen());
    QCOMPARE(button->text(), QStringLiteral("关闭"));
    // Reopening sends the same full opening sequence as the first open.
    QList<QByteArray> reopened = sentFrames(2000);
    for (int i = 0; i < 10 && reopened.size() < openingFrames().size(); ++i)
        reopened += sentFrames(200);
    QCOMPARE(reopened, openingFrames());
    m_link->findChild<QAbstractButton *>(QStringLiteral("scanDevice_Btn"))->click();
    // The scan button sends the scan frame alone.
    QCOMPARE(sentFrames(2000), QList<QByteArray>{QByteArray::fromHex("AA047B0000017C55")});

    // A port that cannot be opened gets the button's own warning.
    button->click();
    // The button opens whichever port the list now holds, here a path that does not exist.
    ports->clear();
    ports->addItem(m_dir->filePath(QStringLiteral("noSuchPort")));
    button->click();
    QVERIFY(!m_link->isLinkOpen());
    QVERIFY(shownWarning());
    QCOMPARE(shownWarning()->text(), QStringLiteral("串口打开失败"));
}

void TestFesLink::discoveryMakesOneRowPerKnownBox()
{
    openLink();
    auto *list = m_link->findChild<QListWidget *>(QStringLiteral("listWidget"));
    // Unknown is not in the box table and BoxB is reported twice, so only two rows may appear.
    find({Unknown, BoxB, BoxB, BoxA, Unknown});
    QTRY_COMPARE(list->count(), 2);
    // Waits a little longer in case a late duplicate would add a row.
    QTest::qWait(100);
    QCOMPARE(list->count(), 2);

    // Rows in the order the boxes were found, named by letter, not connected.
    const QStringList expected = {QStringLiteral("电刺激盒B"), QStringLiteral("电刺激盒A")};
    for (int row = 0; row < 2; ++row) {
        auto *item = qobject_cast<BLEItem *>(list->itemWidget(list->item(row)));
        QVERIFY(item);
        QCOMPARE(item->findChild<QLabel *>(QStringLiteral("BLEName_Label"))->text(), expected.at(row));
        QCOMPARE(buttonText(item), QStringLiteral("连接"));
        QCOMPARE(list->item(row)->sizeHint(), QSize(100, 65));
    }
    // Rows are looked up by box number: B is box 2, and box 3 was never found.
    QVERIFY(m_link->deviceItem(2));
    QVERIFY(!m_link->deviceItem(3));
}

void TestFesLink::hubReportsChangeTheBoxState_data()
{
    // Columns: the hub's report bytes, the expected states of boxes 1 to 4, box A's button text,
    // and how many state publications the reports cause.
    QTest::addColumn<QByteArray>("reports");
    QTest::addColumn<QList<uint8_t>>("expected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("publications");

    // A connected box's button reads "disconnect" (断开).
    QTest::newRow("box A connected") << hubFrame("7D010000") << states({1, 0, 0, 0}) << "断开" << 1;
    QTest::newRow("box C connected") << hubFrame("7D030000") << states({0, 0, 1, 0}) << "连接" << 1;
    QTest::newRow("connected, then gone")
        << hubFrame("7D010000") + hubFrame("7E010000") << states({0, 0, 0, 0}) << "连接" << 2;
    // Junk bytes in front of a valid 7E frame must not keep that frame from being read.
    QTest::newRow("junk before the disconnection")
        << hubFrame("7D010000") + QByteArray::fromHex("0011AA027E017F55") << states({0, 0, 0, 0}) << "连接" << 2;
    QTest::newRow("switched off") << hubFrame("7D010000") + hubFrame("7A010000") << states({0, 0, 0, 0}) << "连接"
                                  << 2;
    // The whole candidate frame is dropped, so box A never becomes connected and nothing is
    // published.
    QTest::newRow("wrong tail discarded whole")
        << QByteArray::fromHex("AA047D010000") + char(0x7E) + char(0x56) << states({0, 0, 0, 0}) << "连接" << 0;
    // Box 2 was not found and has no row, so its connection report changes nothing.
    QTest::newRow("box without a row") << hubFrame("7D020000") << states({0, 0, 0, 0}) << "连接" << 0;
    QTest::newRow("box 5") << hubFrame("7D050000") + hubFrame("7E050000") + hubFrame("7A050000")
                           << states({0, 0, 0, 0}) << "连接" << 0;
    QTest::newRow("other codes ignored") << hubFrame("79010000") + hubFrame("7B000001") << states({0, 0, 0, 0})
                                         << "连接" << 0;
}

void TestFesLink::hubReportsChangeTheBoxState()
{
    QFETCH(QByteArray, reports);
    QFETCH(QList<uint8_t>, expected);
    QFETCH(QString, button);
    QFETCH(int, publications);

    openLink();
    find({BoxA, BoxC});
    QTRY_VERIFY(m_link->deviceItem(1) && m_link->deviceItem(3));
    QSignalSpy published(m_link.get(), &FesControlDialog::signalDeviceStateChanged);
    // A marker frame after the reports tells when they have all been read.
    QVERIFY(m_hub->write(reports + foundFrame(Unknown) + hubFrame("7D030000")));
    QTRY_VERIFY(m_link->isDeviceConnected(3));
    // Takes off the marker's publication, so the count that remains belongs to the reports alone.
    const QList<uint8_t> last = published.takeLast().first().value<QList<uint8_t>>();
    QCOMPARE(published.count(), publications);
    if (publications > 0)
        QCOMPARE(published.last().first().value<QList<uint8_t>>().mid(0, 2), expected.mid(0, 2));
    QCOMPARE(last.mid(0, 2), expected.mid(0, 2));
    for (int box = 1; box <= 2; ++box)
        QCOMPARE(m_link->isDeviceConnected(box), expected.at(box - 1) == 1);
    QCOMPARE(m_link->isDeviceConnected(4), false);
    QCOMPARE(buttonText(m_link->deviceItem(1)), button);
}

void TestFesLink::framesSplitAcrossReadsWait()
{
    openLink();
    find({BoxA});
    QTRY_VERIFY(m_link->deviceItem(1));
    // A frame announcing five payload bytes with six bytes buffered waits.
    const QByteArray connected = frame(QByteArray::fromHex("7D01000000"));
    QVERIFY(m_hub->write(connected.left(6)));
    QTest::qWait(200);
    QVERIFY(!m_link->isDeviceConnected(1));
    // The rest, byte by byte.
    for (int i = 6; i < connected.size(); ++i) {
        QVERIFY(m_hub->write(connected.mid(i, 1)));
        // A pause after each byte, so the dialog reads the tail of the frame in separate pieces.
        QTest::qWait(20);
    }
    QTRY_VERIFY(m_link->isDeviceConnected(1));
}

void TestFesLink::batteryReplies_data()
{
    // Columns: the battery reply, the box expected in signalGetBattery (-1 for none), and the
    // percent.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("battery");

    // Box 2 with 0x57 = 87 percent at byte 7.
    QTest::newRow("percent at byte 7") << hubFrame("780200000057") << 2 << 0x57;
    // A frame of only seven bytes, shorter than the percent's position, is reported with 0
    // percent.
    QTest::newRow("seven bytes") << hubFrame("780300") << 3 << 0;
    QTest::newRow("box 4 full") << hubFrame("780400000064") << 4 << 100;
    QTest::newRow("box 5 not reported") << hubFrame("780500000050") << -1 << 0;
}

void TestFesLink::batteryReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, device);
    QFETCH(int, battery);

    openLink();
    QSignalSpy batteries(m_link.get(), &FesControlDialog::signalGetBattery);
    // A marker reply follows: box 1 at 0x21 = 33 percent. Once it is seen, the reply before it has
    // been handled.
    QVERIFY(m_hub->write(reply + hubFrame("780100000021")));
    QTRY_VERIFY(!batteries.isEmpty() && batteries.last().at(0).toInt() == 1);
    QCOMPARE(batteries.last(), (QList<QVariant>{1, 0x21}));
    // With the marker removed, whatever is left came from the reply under test.
    batteries.removeLast();
    if (device < 0) {
        QVERIFY(batteries.isEmpty());
    } else {
        QCOMPARE(batteries.count(), 1);
        QCOMPARE(batteries.first(), (QList<QVariant>{device, battery}));
    }
}

void TestFesLink::automaticConnectionTakesLowestUnconnected()
{
    // A 100 ms interval, so several automatic requests fall within each window below.
    m_link->setAutoConnectTiming(100, 20);
    openLink();
    // Collects the box number of every 7D request sent within ms milliseconds. Index 2 is the
    // code, 3 the box, and 5 to 10 the address. A -1 is added after any request with the wrong
    // address.
    auto connectsIn = [this](int ms) {
        QList<int> boxes;
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            for (const QByteArray &sent : sentFrames(50)) {
                if (quint8(sent.at(2)) == 0x7D) {
                    boxes << quint8(sent.at(3));
                    // The request carries the box's radio address.
                    if (sent.mid(5, 6) != (sent.at(3) == 1 ? BoxA : BoxC))
                        boxes << -1;
                }
            }
        }
        return boxes;
    };

    // With no box found, no connection is requested.
    QCOMPARE(connectsIn(300), QList<int>{});
    find({BoxC, BoxA});
    // C was reported before A, yet every request is for box 1, the lowest.
    QList<int> requests = connectsIn(600);
    QVERIFY2(requests.size() >= 3, qPrintable(QString::number(requests.size())));
    QCOMPARE(requests, repeated(requests.size(), 1));

    QVERIFY(m_hub->write(hubFrame("7D010000")));
    QTRY_VERIFY(m_link->isDeviceConnected(1));
    // Drops requests that may have been sent before box 1's connection was handled.
    connectsIn(150);
    requests = connectsIn(500);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests, repeated(requests.size(), 3));

    QVERIFY(m_hub->write(hubFrame("7D030000")));
    QTRY_VERIFY(m_link->isDeviceConnected(3));
    connectsIn(150);
    QCOMPARE(connectsIn(500), QList<int>{});

    // A box that lost its connection is asked again; one switched off is not.
    QVERIFY(m_hub->write(hubFrame("7A030000") + hubFrame("7E010000")));
    QTRY_VERIFY(!m_link->isDeviceConnected(1) && !m_link->isDeviceConnected(3));
    requests = connectsIn(500);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests, repeated(requests.size(), 1));
}

void TestFesLink::userConnectsAndDisconnects()
{
    openLink();
    find({BoxB});
    QTRY_VERIFY(m_link->deviceItem(2));
    auto *button = m_link->deviceItem(2)->findChild<QAbstractButton *>(QStringLiteral("connectBLE_Btn"));

    button->click();
    // One connect request with box 2's number and address.
    QCOMPARE(sentFrames(2000), QList<QByteArray>{frame(QByteArray::fromHex("7D0200") + BoxB)});
    QVERIFY(m_hub->write(hubFrame("7D020000")));
    QTRY_COMPARE(button->text(), QStringLiteral("断开"));
    QVERIFY(m_link->isDeviceConnected(2));

    // Disconnecting the box must clear its open muscle state.
    m_link->setMuscleOpen(2, true);
    QVERIFY(m_link->isMuscleOpen(2));
    button->click();
    // A single close, with last byte 0, not the close-all form.
    QCOMPARE(sentFrames(2000), QList<QByteArray>{hubFrame("7A020000")});
    QVERIFY(!m_link->isMuscleOpen(2));
    // The box stays shown connected until the hub reports it gone.
    QVERIFY(m_hub->write(hubFrame("7E020000")));
    QTRY_COMPARE(button->text(), QStringLiteral("连接"));
    // The log line for switching every box off (关闭所有设备) is not written for one box.
    QVERIFY(!g_fesLog.contains(QStringLiteral("关闭所有设备")));
}

void TestFesLink::switchOffLogOnlyForEveryBox()
{
    openLink();
    // Pairs of box number and flag. Only the call with flag 1 is the switch-off of every box.
    const QList<QPair<int, int>> calls = {{1, 0}, {2, 1}, {3, 0}, {1, 1}};
    for (const auto &call : calls)
        m_link->sendCloseDevice(uint8_t(call.first), uint8_t(call.second));
    QList<QByteArray> sent = sentFrames(2000);
    // Reads more until the four close frames have arrived.
    QTRY_VERIFY((sent += sentFrames(50)).size() == 4);
    QCOMPARE(sent.last(), hubFrame("7A010001"));
    // The switch-off line is logged once, for the flagged call only.
    QCOMPARE(g_fesLog.count(QStringLiteral("关闭所有设备")), 1);
    // Muscles outside boxes 1-4 are never open.
    m_link->setMuscleOpen(0, true);
    m_link->setMuscleOpen(5, true);
    QVERIFY(!m_link->isMuscleOpen(0) && !m_link->isMuscleOpen(5));
}

void TestFesLink::framesDroppedWhileClosed()
{
    // The link was never opened, so these frames must be dropped.
    m_link->sendScan();
    m_link->sendCloseDevice(1, 1);
    // Nothing reaches the hub end, even after the flush and a 200 ms wait.
    QVERIFY(m_link->flush(100));
    QCOMPARE(m_hub->read(200), QByteArray());
}

// The dialog's texts follow the interface language, rows keep their box and
// state, and every row shows its button whole. With VELMORANT_FES_RENDERS set
// the dialog is also written there as PNG in both languages.
void TestFesLink::dialogInBothLanguages()
{
    // The path is relative, so the test has to run from a directory that holds the console's style
    // files.
    QFile styleSheet(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    // Runs even when a check fails, so later tests get back an empty style sheet and language 0.
    const auto restore = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        LanguageManager::getInstance()->switchLanguage(0);
    });
    openLink();
    // The fifth address makes a fourth row, so all four boxes 1 to 4 have rows. Unknown gets no
    // row.
    find({BoxA, BoxB, BoxC, Unknown, QByteArray::fromHex("0A0B0C0D0E04")});
    QVERIFY(m_hub->write(hubFrame("7D010000") + hubFrame("7D030000")));
    QTRY_VERIFY(m_link->isDeviceConnected(3));
    QVERIFY(QTest::qWaitForWindowExposed(m_link.get()));

    struct Expected {
        const char *title, *open, *box, *connected, *other;
    };
    // Indexed by language number: 0 for the Chinese texts, 1 for the English texts.
    const Expected texts[] = {{"电刺激控制", "关闭", "电刺激盒C", "断开", "连接"},
                              {"FES control", "Close", "FES box C", "Disconnect", "Connect"}};
    // English first, so the loop ends back in language 0.
    for (int language : {1, 0}) {
        LanguageManager::getInstance()->switchLanguage(language);
        // Delivers the posted language change events now, before the texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const Expected &expected = texts[language];
        QCOMPARE(m_link->findChild<QLabel *>(QStringLiteral("label"))->text(), QString::fromUtf8(expected.title));
        QCOMPARE(m_link->findChild<QAbstractButton *>(QStringLiteral("openSerial_Btn"))->text(),
                 QString::fromUtf8(expected.open));
        BLEItem *boxC = m_link->deviceItem(3);
        QCOMPARE(boxC->findChild<QLabel *>(QStringLiteral("BLEName_Label"))->text(), QString::fromUtf8(expected.box));
        QCOMPARE(buttonText(boxC), QString::fromUtf8(expected.connected));
        QCOMPARE(buttonText(m_link->deviceItem(2)), QString::fromUtf8(expected.other));
        for (uint8_t box = 1; box <= 4; ++box) {
            BLEItem *item = m_link->deviceItem(box);
            auto *button = item->findChild<QAbstractButton *>(QStringLiteral("connectBLE_Btn"));
            // The button must end inside its row.
            QVERIFY2(item->width() > button->geometry().right(), qPrintable(QString::number(item->width())));
            // The console's buttons keep 18 px of padding on either side.
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(textWidth + 2 * 18 < button->width(),
                     qPrintable(QStringLiteral("%1: %2 px in %3 px").arg(button->text()).arg(textWidth).arg(button->width())));
        }
        // Renders are written only when the variable names a directory.
        const QString renders = qEnvironmentVariable("VELMORANT_FES_RENDERS");
        if (!renders.isEmpty()) {
            QTest::qWait(50);
            m_link->grab().save(QDir(renders).filePath(language ? QStringLiteral("fescontroldialog_en.png")
                                                              : QStringLiteral("fescontroldialog_zh.png")));
        }
    }
}

// The whole road against fes-hub-sim: the installation's four boxes are found
// and connected, a box that drops is connected again, and switching off at
// the program's end reaches the hub.
void TestFesLink::withSimulatedHub()
{
    // Frees this test's pty pair; the simulator makes its own link at hubPath.
    m_hub.reset();
    const QString hubPath = m_dir->filePath(QStringLiteral("ttyFesLinkSim"));
    SimulatorProcess hub(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(hub.start({QStringLiteral("--pty"), hubPath}));
    QVERIFY(m_dir->useSerialLinks(QString(), hubPath));

    // The shared instance, not m_link, is used here and deleted at the end.
    FesControlDialog *link = FesControlDialog::getInstance();
    link->setAutoConnectTiming(200, 50);
    QVERIFY(link->openFesLink());
    auto *list = link->findChild<QListWidget *>(QStringLiteral("listWidget"));
    // One row for each of the four boxes the simulator reports by default.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 4, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(link->isDeviceConnected(1) && link->isDeviceConnected(2) && link->isDeviceConnected(3)
                                 && link->isDeviceConnected(4),
                             10000);

    // Log searches below start at this offset, so earlier connects are not counted.
    const int beforeDrop = hub.logSize();
    hub.command(QStringLiteral("drop 2"));
    QTRY_VERIFY(!link->isDeviceConnected(2));
    // The same box is connected again automatically after the drop.
    QTRY_VERIFY_WITH_TIMEOUT(link->isDeviceConnected(2), 5000);
    QVERIFY2(hub.log().indexOf(QStringLiteral("EVENT connect box 2"), beforeDrop) > 0, qPrintable(hub.log()));

    // Closed by the user, a box stays closed until the user connects it again.
    auto *button = link->deviceItem(3)->findChild<QAbstractButton *>(QStringLiteral("connectBLE_Btn"));
    QCOMPARE(button->text(), QStringLiteral("断开"));
    const int beforeClose = hub.logSize();
    button->click();
    QTRY_COMPARE(button->text(), QStringLiteral("连接"));
    // 1.5 s is far longer than the 200 ms interval, so an automatic reconnect would have happened
    // by now.
    QTest::qWait(1500);
    QVERIFY(!link->isDeviceConnected(3));
    QVERIFY2(hub.log().indexOf(QStringLiteral("EVENT connect box 3"), beforeClose) < 0, qPrintable(hub.log()));
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(link->isDeviceConnected(3), 5000);
    QCOMPARE(button->text(), QStringLiteral("断开"));

    const int beforeQuit = hub.logSize();
    // The same switch-off of every box that the console does at its end.
    FesControlDialog::closeAllDevices();
    QVERIFY2(hub.waitForLog(QStringLiteral("EVENT closeall"), 5000, beforeQuit), qPrintable(hub.log()));
    QTRY_VERIFY(!link->isDeviceConnected(1) && !link->isDeviceConnected(4));
    delete link;
}

void TestFesLink::programEndSwitchesBoxesOff_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("switchOffs");

    // An empty end: the harness leaves after HARNESS_QUIT_MS with no other action.
    QTest::newRow("event loop ends") << QString() << 1;
    // The title bar's close switches off, and the event loop's end again.
    QTest::newRow("title bar close") << QStringLiteral("titleBar") << 2;
}

// The console itself (its start-up, login and main window) with the link
// opened a moment after the start, against fes-hub-sim.
void TestFesLink::programEndSwitchesBoxesOff()
{
    QFETCH(QString, end);
    QFETCH(int, switchOffs);

    m_hub.reset();
    const QString hubPath = m_dir->filePath(QStringLiteral("ttyFesLinkEnd"));
    SimulatorProcess hub(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(hub.start({QStringLiteral("--pty"), hubPath}));
    // The FES link is configured to the simulator's path.
    m_dir->writeConfig(QStringLiteral("<communicateType type=\"-1\"/><serialPortA portName=\"%1\" baud=\"115200\"/>")
                           .arg(hubPath));

    QProcess console;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The harness opens the FES link 300 ms after starting.
    env.insert(QStringLiteral("HARNESS_OPEN_FES_MS"), QStringLiteral("300"));
    // The event loop must be running by then, also on a busy machine.
    env.insert(QStringLiteral("HARNESS_QUIT_MS"), QStringLiteral("6000"));
    if (!end.isEmpty())
        env.insert(QStringLiteral("HARNESS_END"), end);
    console.setProcessEnvironment(env);
    console.start(QStringLiteral(STARTUP_HARNESS_PATH), QStringList());
    QVERIFY(console.waitForStarted());
    // A box gets connected before the console quits, so the switch-off has a live link to go
    // through.
    QVERIFY(hub.waitForLog(QStringLiteral("EVENT connect box 1"), 10000));
    QVERIFY(console.waitForFinished(20000));
    const QString out = QString::fromUtf8(console.readAllStandardOutput());
    QCOMPARE(console.exitCode(), 0);
    QVERIFY2(out.contains(QStringLiteral("FES opened")), qPrintable(out));
    QVERIFY2(hub.waitForLog(QStringLiteral("EVENT closeall"), 5000), qPrintable(hub.log()));
    // Gives a possible second closeall time to reach the log before the count.
    QTest::qWait(300);
    QCOMPARE(hub.log().count(QStringLiteral("EVENT closeall")), switchOffs);
}

QTEST_MAIN(TestFesLink)
#include "tst_feslink.moc"
