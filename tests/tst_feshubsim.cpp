// Tests of fes-hub-sim, the simulator of the FES radio hub and its stimulator
// boxes: its frame cutter directly, and the built program as a black box over
// a pseudo-terminal (answers, scripted events and log lines).

#include "fesframe.h"
#include "fesframecutter.h"
#include "garbage.h"
#include "rawdevice.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Checks the FES hub simulator in two ways. FesFrameCutter is fed byte chunks directly, and the
// pieces it returns are compared as short text. The built simulator is started on a
// pseudo-terminal: the test writes frames to the linked device, sends events on the simulator's
// standard input, then reads answers back or searches its log file. Every black-box test calls
// startSim first. Bytes read from the link pile up in m_received across readBytes, readFrames and
// framesWithin, so bytes left over from one read stay for the next. cleanup closes the link, stops
// the process and removes hub.log, so each test starts with an empty log.
constexpr int WaitMs = 10000;

// AA N payload sum 55, built here independently of the simulator's code.
QByteArray frame(const QByteArray &payload)
{
    // The checksum is the low byte of the unsigned sum of the payload bytes. For example, payload
    // 7b 00 00 01 sums to 0x7c, which gives aa 04 7b 00 00 01 7c 55, as in the first cutter row.
    int sum = 0;
    for (const char byte : payload)
        sum += quint8(byte);
    // The parentheses turn the length char plus payload into a QByteArray first. Without them,
    // char(0xAA) + char(size) would be integer addition, not byte concatenation.
    return char(0xAA) + (char(payload.size()) + payload) + char(sum & 0xFF) + char(0x55);
}

QByteArray hex(const char *text)
{
    // Every literal frame, payload and address in the tables is written as hex text through this
    // helper.
    return QByteArray::fromHex(text);
}

QByteArrayList frames(const QList<QByteArray> &payloads)
{
    // Lets the expected answers be written as payloads, each wrapped in head, length, sum and
    // tail.
    QByteArrayList out;
    for (const QByteArray &payload : payloads)
        out << frame(payload);
    return out;
}

QString describe(const QVector<FesFrameCutter::Piece> &pieces)
{
    // Indexed by the integer value of each piece's kind. The rows read F for a frame, J for junk,
    // T for a wrong tail and S for a wrong checksum, so a result reads like "J:0011
    // F:aa027e017f55".
    static const char *const kinds[] = {"F", "J", "T", "S"};
    QStringList out;
    for (const FesFrameCutter::Piece &piece : pieces)
        out << QLatin1String(kinds[int(piece.kind)]) + QLatin1Char(':') + QString::fromLatin1(piece.bytes.toHex());
    return out.join(QLatin1Char(' '));
}

} // namespace

// One simulator process and one link descriptor per test. The temporary directory is shared by all
// tests of the run.
class TestFesHubSim : public QObject
{
    Q_OBJECT

private slots:
    void cutter_data();
    void cutter();

    void answers_data();
    void answers();
    void logsCommands_data();
    void logsCommands();
    void singleCloseKeepsBoxClosed();
    void garbageEventSendsBytes_data();
    void garbageEventSendsBytes();

    void cleanup();

private:
    bool startSim(const QStringList &arguments, const QStringList &script = {});
    void tellSim(const QString &line);
    QByteArray readBytes(int atLeast);
    QByteArrayList readFrames(int count);
    QByteArrayList framesWithin(int ms);
    bool send(const QByteArray &bytes);
    bool logSays(const QString &text) const;

    // Holds the pseudo-terminal link "fes", hub.log and script.txt. The same directory serves
    // every test, which is why cleanup removes the log.
    QTemporaryDir m_dir;
    // Null until startSim; reset in cleanup after the process has ended.
    std::unique_ptr<QProcess> m_sim;
    // Descriptor of the linked device, or -1 when no link is open.
    int m_fd = -1;
    // Bytes read from the link but not yet taken as frames. Cleared in cleanup.
    QByteArray m_received;
};

void TestFesHubSim::cutter_data()
{
    // Each row gives the chunks fed to the cutter in order and every piece expected from them, in
    // order.
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QString>("pieces");

    QTest::newRow("frame") << QByteArrayList{hex("aa047b0000017c55")} << "F:aa047b0000017c55";
    QTest::newRow("junk before a frame") << QByteArrayList{hex("0011aa027e017f55")} << "J:0011 F:aa027e017f55";
    // The frame arrives in three reads and must come out once, whole. The expected string is two
    // literals joined: aa 05 73 01 02 03 04 7d 55, where 73+01+02+03+04 = 0x7d.
    QTest::newRow("split frame waits") << QByteArrayList{hex("aa0573010203"), hex("047d"), hex("55")}
                                       << "F:aa05730102030" "47d55";
    // The first candidate ends in 56, not 55, so its six bytes are dropped as one piece. Cutting
    // resumes at the next aa.
    QTest::newRow("wrong tail dropped whole") << QByteArrayList{hex("aa027e017f56aa027e017f55")}
                                              << "T:aa027e017f56 F:aa027e017f55";
    // 7e + 01 = 0x7f, but the frame carries 00, so the whole frame is reported as a bad sum.
    QTest::newRow("wrong checksum") << QByteArrayList{hex("aa027e010055")} << "S:aa027e010055";
}

void TestFesHubSim::cutter()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QString, pieces);
    FesFrameCutter cutter;
    QVector<FesFrameCutter::Piece> all;
    for (const QByteArray &chunk : chunks)
        all += cutter.feed(chunk);
    QCOMPARE(describe(all), pieces);
    // Nothing may stay pending after the last chunk, so every fed byte must have landed in a
    // piece.
    QVERIFY(cutter.takePending().isEmpty());
}

void TestFesHubSim::answers_data()
{
    // The columns are: simulator arguments, script lines, frames written to the link, events sent
    // on standard input, and the frames expected back in order.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArrayList>("expected");

    // Connect request: code 7d, box 1, a zero byte, then the box's six-byte radio address.
    const QByteArray connect1 = hex("7d01000a0b0c0d0e01");
    // The scan frame is echoed back, then one 7c report per box. For box 1, 7c+0a+0b+0c+0d+0e+01 =
    // 0xb9, the sum byte in the second frame.
    QTest::newRow("scan reports the four provisioned boxes")
        << QStringList() << QStringList() << frames({hex("7b000001")}) << QStringList()
        << QByteArrayList{hex("aa047b0000017c55"), hex("aa097c00000a0b0c0d0e01b955"), hex("aa097c00000a0b0c0d0e02ba55"),
                          hex("aa097c00000a0b0c0d0e03bb55"), hex("aa097c00000a0b0c0d0e04bc55")};
    // Only two frames are read here, so the row checks that the first report after the echo
    // carries the address given with --box.
    QTest::newRow("scan reports a box given on the command line")
        << QStringList{"--box", "3=A1B2C3D4E5F6"} << QStringList() << frames({hex("7b000001")}) << QStringList()
        << frames({hex("7b000001"), hex("7c0000a1b2c3d4e5f6")});
    QTest::newRow("connect with the box's address")
        << QStringList() << QStringList() << frames({connect1}) << QStringList() << frames({hex("7d010000")});
    // The request with box 1's address under box 2 gets no answer before the answer to the correct
    // request that follows it.
    QTest::newRow("connect with another box's address is refused")
        << QStringList() << QStringList() << frames({hex("7d02000a0b0c0d0e01"), connect1}) << QStringList()
        << frames({hex("7d010000")});
    // The script sets box 1 to 42 = 0x2a. Counting from the head, the frame bytes are aa, length,
    // 78, 01, 00, 00, 00, 2a, which puts the percent at index 7.
    QTest::newRow("battery reply carries the percent at byte 7")
        << QStringList() << QStringList{"battery 1 42"} << frames({connect1, hex("78010000")}) << QStringList()
        << frames({hex("7d010000"), hex("78010000002a")});
    QTest::newRow("drop event disconnects the box") << QStringList() << QStringList() << QByteArrayList()
                                                    << QStringList{"drop 2"} << frames({hex("7e020000")});
    QTest::newRow("off event switches the box off") << QStringList() << QStringList() << QByteArrayList()
                                                    << QStringList{"off 4"} << frames({hex("7a040000")});
    QTest::newRow("user disconnect answers closed") << QStringList() << QStringList() << frames({hex("7a020000")})
                                                    << QStringList() << frames({hex("7a020000")});
    // A 7a request whose last byte is 1 is answered with one 7a per box, 1 to 4, each ending in 0.
    QTest::newRow("close all switches every box off")
        << QStringList() << QStringList() << frames({hex("7a010001")}) << QStringList()
        << frames({hex("7a010000"), hex("7a020000"), hex("7a030000"), hex("7a040000")});
    // The scripted switch-off runs before the link is opened: its 0x7A waits in the line.
    QTest::newRow("a switched-off box is not found")
        << QStringList() << QStringList{"off 2"} << frames({hex("7b000001")}) << QStringList()
        << frames({hex("7a020000"), hex("7b000001"), hex("7c00000a0b0c0d0e01"), hex("7c00000a0b0c0d0e03"),
                   hex("7c00000a0b0c0d0e04")});
}

void TestFesHubSim::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, script);
    QFETCH(QByteArrayList, sent);
    QFETCH(QStringList, events);
    QFETCH(QByteArrayList, expected);

    QVERIFY(startSim(arguments, script));
    // Written raw, not through send, so a short write shows both byte counts in the failure.
    for (const QByteArray &bytes : sent)
        QCOMPARE(::write(m_fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    for (const QString &event : events)
        tellSim(event);
    const QByteArrayList received = readFrames(expected.size());
    // Compared as hex text so a failure prints readable bytes. The joining space shows up as 20
    // between frames, which marks the frame boundaries.
    QCOMPARE(QString::fromLatin1(received.join(' ').toHex(' ')), QString::fromLatin1(expected.join(' ').toHex(' ')));
}

void TestFesHubSim::logsCommands_data()
{
    // Each row writes one frame, or raw bytes, and expects one line to appear in hub.log.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");

    QTest::newRow("received frame") << frame(hex("7301020c")) << "RX AA 04 73 01 02 0C 82 55";
    // Code 73, box 1, channel 2, then 0x0c = 12 mA.
    QTest::newRow("current") << frame(hex("7301020c")) << "EVENT current box 1 channel 2 mA 12";
    // The frequency is a two-byte field, high byte first: 00 28 = 40 Hz.
    QTest::newRow("frequency") << frame(hex("7f01010028")) << "EVENT frequency box 1 channel 1 Hz 40";
    QTest::newRow("pulse width") << frame(hex("7003020190")) << "EVENT pulsewidth box 3 channel 2 us 400";
    QTest::newRow("switch") << frame(hex("72020101")) << "EVENT switch box 2 channel 1 on";
    QTest::newRow("adjust") << frame(hex("76040200")) << "EVENT adjust box 4 channel 2 off";
    // The six trailing 16-bit fields are high byte first: 0028 = 40, 00c8 = 200, 01f4 = 500, 0bb8
    // = 3000, 0258 = 600, 0fa0 = 4000.
    QTest::newRow("channel parameters")
        << frame(hex("710101020001" "0028" "00c8" "01f4" "0bb8" "0258" "0fa0"))
        << "EVENT param box 1 channel 1 Hz 40 us 200 rise 500 open 3000 fall 600 close 4000";
    // The 16-bit fields 001e, 012c, 000a, 005a, 00b4 and 010e read as 30, 300, 10, 90, 180 and
    // 270. The last four single bytes are 5, 30, 2 and 1.
    QTest::newRow("crank parameters")
        << frame(hex("810202020101" "001e" "012c" "000a" "005a" "00b4" "010e" "05" "1e" "02" "01"))
        << "EVENT crank box 2 ch 2 Hz 30 us 300 fwd start 10 stop 90 rev start 180 stop 270 min 5 max 30 limb 2 side 1";
    // A is 0x0102 = 258 and B is 0x0304 = 772. The single bytes are logged as b0, b1 and b6.
    QTest::newRow("real-time data") << frame(hex("800100" "03" "01" "0102" "0304" "07"))
                                    << "EVENT realtime box 1 b0 3 b1 1 A 258 B 772 b6 7";
    QTest::newRow("scan") << frame(hex("7b000001")) << "EVENT scan";
    QTest::newRow("connect") << frame(hex("7d03000a0b0c0d0e03")) << "EVENT connect box 3 address 0A0B0C0D0E03";
    QTest::newRow("close all") << frame(hex("7a010001")) << "EVENT closeall";
    // Same frame as "received frame", but with sum byte 00 instead of 0x82.
    QTest::newRow("wrong checksum") << hex("aa047301020c0055") << "RX-BADSUM AA 04 73 01 02 0C 00 55";
    QTest::newRow("wrong tail") << hex("aa047301020c8256") << "RX-BADTAIL AA 04 73 01 02 0C 82 56";
    // A frequency frame carrying only box and channel, without its value, gets its own log line.
    QTest::newRow("short stimulation frame") << frame(hex("7f0101")) << "EVENT short frequency frame";
}

void TestFesHubSim::logsCommands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);

    QVERIFY(startSim({}));
    QCOMPARE(::write(m_fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    // The simulator writes its log on its own schedule, so the file is polled for up to WaitMs.
    QTRY_VERIFY_WITH_TIMEOUT(logSays(line), WaitMs);
}

// The user's disconnect of one box: the hub answers 7A as for a box switched
// off, never the 7E of a lost link, which would make the console reconnect it.
// Nothing more comes about the box, yet it is still on: a scan finds it and a
// connect takes it back.
void TestFesHubSim::singleCloseKeepsBoxClosed()
{
    // Box 2's connect request: box 2 with box 2's own address.
    const QByteArray connect2 = frame(hex("7d02000a0b0c0d0e02"));
    QVERIFY(startSim({}));
    QVERIFY(send(connect2));
    QCOMPARE(readFrames(1), frames({hex("7d020000")}));

    QVERIFY(send(frame(hex("7a020000"))));
    QCOMPARE(readFrames(1), frames({hex("7a020000")}));
    // Waits 1.5 s to show that no 7e or any other frame follows the close.
    QCOMPARE(framesWithin(1500), QByteArrayList());
    // Not even a partial frame arrived.
    QVERIFY(m_received.isEmpty());
    QVERIFY(logSays(QStringLiteral("EVENT close box 2")));

    // A switch for the closed box is still logged, marked as for a box that is not connected.
    QVERIFY(send(frame(hex("72020101"))));
    QTRY_VERIFY_WITH_TIMEOUT(logSays(QStringLiteral("EVENT switch box 2 channel 1 on (box not connected)")), WaitMs);

    // The scan still lists box 2, so the single close left it switched on.
    QVERIFY(send(frame(hex("7b000001"))));
    QCOMPARE(readFrames(5), frames({hex("7b000001"), hex("7c00000a0b0c0d0e01"), hex("7c00000a0b0c0d0e02"),
                                    hex("7c00000a0b0c0d0e03"), hex("7c00000a0b0c0d0e04")}));

    QVERIFY(send(connect2));
    QCOMPARE(readFrames(1), frames({hex("7d020000")}));
}

void TestFesHubSim::garbageEventSendsBytes_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("logged");
    // Each row gives the event line, the byte count expected on the link, the log text, and
    // whether the bytes must be frameless.
    QTest::addColumn<bool>("frameless"); // no frame can be cut from the bytes
    // The expected size comes from the same Garbage helper with the frame's head and tail bytes,
    // so the row follows whatever that list holds.
    const int broken = Garbage::brokenFrames(FesFrame::Head, FesFrame::Tail).size();
    QTest::newRow("random bytes") << "garbage 16" << 16 << "garbage 16 bytes" << false;
    // With no count given, the event sends 64 bytes.
    QTest::newRow("default count") << "garbage" << 64 << "garbage 64 bytes" << false;
    QTest::newRow("without heads") << "garbage 2000 nohead" << 2000 << "garbage 2000 bytes without heads" << true;
    QTest::newRow("broken frames") << "garbage broken" << broken
                                   << QStringLiteral("garbage broken frames (%1 bytes)").arg(broken) << true;
}

// Random junk may hold anything; from junk without heads and from the broken
// frames no frame can be cut: nothing starts one, or every candidate ends in a
// wrong tail byte inside the run.
void TestFesHubSim::garbageEventSendsBytes()
{
    QFETCH(QString, event);
    QFETCH(int, size);
    QFETCH(QString, logged);
    QFETCH(bool, frameless);
    QVERIFY(startSim({}));
    tellSim(event);
    // readBytes stops once at least size bytes are in. The comparison then also fails if more than
    // size arrived by that time.
    const QByteArray bytes = readBytes(size);
    QCOMPARE(bytes.size(), size);
    QTRY_VERIFY_WITH_TIMEOUT(logSays(QStringLiteral("EVENT ") + logged), WaitMs);
    // Random junk can hold a valid frame by chance, so only the frameless rows are cut.
    if (!frameless)
        return;
    FesFrameCutter cutter;
    for (const FesFrameCutter::Piece &piece : cutter.feed(bytes))
        QVERIFY2(piece.kind == FesFrameCutter::Kind::Junk || piece.kind == FesFrameCutter::Kind::BadTail,
                 piece.bytes.toHex(' ').constData());
    // No partial frame may remain waiting for more bytes either.
    QCOMPARE(cutter.takePending(), QByteArray());
}

void TestFesHubSim::cleanup()
{
    // The link is closed before the process is stopped.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_received.clear();
    if (m_sim && m_sim->state() != QProcess::NotRunning) {
        // Asks the simulator to end through its standard input. It is killed if it has not
        // finished after WaitMs, and the second wait collects the killed process.
        m_sim->write("quit\n");
        if (!m_sim->waitForFinished(WaitMs))
            m_sim->kill();
        m_sim->waitForFinished(WaitMs);
    }
    m_sim.reset();
    // The directory outlives the test, so without this logSays would find the previous test's
    // lines.
    QFile::remove(m_dir.filePath(QStringLiteral("hub.log")));
}

// Starts the simulator on a pseudo-terminal (with a script of the given lines
// when there are any), waits for its "ready" line and opens the linked path.
bool TestFesHubSim::startSim(const QStringList &arguments, const QStringList &script)
{
    // The simulator creates its pseudo-terminal and makes this path a link to it.
    const QString link = m_dir.filePath(QStringLiteral("fes"));
    QStringList all{"--pty", link, "--log", m_dir.filePath(QStringLiteral("hub.log"))};
    if (!script.isEmpty()) {
        QFile file(m_dir.filePath(QStringLiteral("script.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Each script line ends with a newline, including the last one.
        file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        all << "--script" << file.fileName();
    }
    m_sim = std::make_unique<QProcess>();
    // Standard error goes to the test's own error output, so standard output carries only the
    // simulator's lines, starting with "ready".
    m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sim->start(QStringLiteral(FES_HUB_SIM_PATH), all + arguments);
    if (!m_sim->waitForStarted(WaitMs) || !m_sim->waitForReadyRead(WaitMs))
        return false;
    // The first line must be "ready" followed by the link path; only then is the link opened.
    if (m_sim->readLine().trimmed() != "ready " + link.toUtf8())
        return false;
    m_fd = openRawDevice(link);
    return m_fd >= 0;
}

void TestFesHubSim::tellSim(const QString &line)
{
    m_sim->write(line.toUtf8() + '\n');
    // Waits so the event has reached the process before the test reads answers.
    m_sim->waitForBytesWritten(WaitMs);
}

// Reads from the link until at least atLeast bytes are buffered or the wait runs out.
QByteArray TestFesHubSim::readBytes(int atLeast)
{
    QDeadlineTimer deadline(WaitMs);
    // Polls in 100 ms steps, so the deadline is checked even when nothing arrives. A failed read
    // is skipped and retried.
    while (m_received.size() < atLeast && !deadline.hasExpired()) {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char chunk[512];
        const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
        if (count > 0)
            m_received.append(chunk, int(count));
    }
    return m_received;
}

QByteArrayList TestFesHubSim::readFrames(int count)
{
    QByteArrayList out;
    QDeadlineTimer deadline(WaitMs);
    while (out.size() < count && !deadline.hasExpired()) {
        // Asks for one byte more than is buffered, so each pass waits for new data. The frames
        // takeFrames returns from the buffer, given the head and tail bytes, are added until count
        // is reached or WaitMs runs out.
        readBytes(m_received.size() + 1);
        out += takeFrames(m_received, char(0xAA), char(0x55));
    }
    return out;
}

// Every frame that arrives within ms milliseconds, however few.
QByteArrayList TestFesHubSim::framesWithin(int ms)
{
    QByteArrayList out;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        pollfd ready{m_fd, POLLIN, 0};
        // The poll waits for the time left, but at least 1 ms, so a nearly expired deadline does
        // not turn into a zero wait that returns at once.
        if (::poll(&ready, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char chunk[512];
        const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
        if (count > 0)
            m_received.append(chunk, int(count));
        out += takeFrames(m_received, char(0xAA), char(0x55));
    }
    return out;
}

bool TestFesHubSim::send(const QByteArray &bytes)
{
    // False on a failed or short write.
    return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
}

bool TestFesHubSim::logSays(const QString &text) const
{
    QFile file(m_dir.filePath(QStringLiteral("hub.log")));
    // Reads the whole log on every call. Callers retry with QTRY while the simulator is still
    // writing.
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
}

QTEST_GUILESS_MAIN(TestFesHubSim)
#include "tst_feshubsim.moc"
