// Tests of eeg-link-sim, the simulator of the EEG link program: its line
// cutter directly, and the built program as a black box over real TCP with a
// client socket (messages, scripted events, log lines, one server per port).

#include "textlinecutter.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Ten seconds bounds every wait here: connecting, the simulator's start and "ready" line, each
// QTRY loop and the process exit.
constexpr int WaitMs = 10000;
// The impedance line expected when the simulator is started without --impedance; it is compared
// whole, so its spacing and decimals must match exactly.
const QString DefaultImpedance = QStringLiteral("IMPEDANCE 2.5 3.1 4.2 5.5 6.8 2.9 3.7 4.9 7.5 3.3");

// A client of the simulator that collects the lines it receives.
class LinkClient
{
public:
    // Connects over loopback. LowDelayOption asks the socket to send small writes at once instead
    // of merging them, which the split-packet rows of messages() rely on. Returns false if not
    // connected within WaitMs.
    bool connectTo(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return m_socket.waitForConnected(WaitMs);
    }

    // Flushing pushes the bytes to the socket now, so each call goes out as its own TCP write and
    // is not merged with the next one.
    void write(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Returns every line received so far, not only new ones. A trailing part without a newline
    // waits in m_buffer: "STATUS 1\nTAR" yields "STATUS 1" and keeps "TAR" for the next call.
    // Carriage returns are not removed.
    QStringList lines()
    {
        m_buffer += m_socket.readAll();
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
        return m_lines;
    }

    // The received lines that start with one of the given words.
    QStringList linesStartingWith(const QStringList &words)
    {
        QStringList out;
        for (const QString &line : lines()) {
            // Only the first space-separated word counts, so "TARGET 2" matches the word "TARGET"
            // and "STATUS 1" does not.
            if (words.contains(line.section(QLatin1Char(' '), 0, 0)))
                out << line;
        }
        return out;
    }

    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

// The distinct first words of the given lines, in their first order: {DefaultImpedance, "TARGET
// 0"} gives {"IMPEDANCE", "TARGET"}.
QStringList firstWords(const QStringList &lines)
{
    QStringList words;
    for (const QString &line : lines)
        words << line.section(QLatin1Char(' '), 0, 0);
    words.removeDuplicates();
    return words;
}

} // namespace

class TestEegLinkSim : public QObject
{
    Q_OBJECT

private slots:
    void cutter_data();
    void cutter();

    void readyAndStatusOnConnect();
    void messages_data();
    void messages();
    void stopEndsTargets_data();
    void stopEndsTargets();
    void eventsReachEveryClientAndDropClosesThem();
    void portInUseExits();

    void cleanup();

private:
    bool startSim(const QStringList &arguments);
    void tellSim(const QString &line);
    QString output();
    bool simSays(const QString &text);

    std::unique_ptr<QProcess> m_sim;
    QByteArray m_output;
    quint16 m_port = 0;
};

// Each row feeds its chunks to one cutter in order, then expects the lines produced and the bytes
// still held. The last row splits one multibyte character across two reads, so the cutter must
// keep raw bytes until the newline before decoding.
void TestEegLinkSim::cutter_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("pending");

    QTest::newRow("two lines in one read") << QByteArrayList{"START\nIMPEDANCE START\n"}
                                           << QStringList{"START", "IMPEDANCE START"} << QByteArray();
    QTest::newRow("one line over two reads") << QByteArrayList{"STA", "RT\n"} << QStringList{"START"} << QByteArray();
    QTest::newRow("unfinished line waits") << QByteArrayList{"STOP\nIMPED"} << QStringList{"STOP"}
                                           << QByteArray("IMPED");
    QTest::newRow("carriage return dropped") << QByteArrayList{"STOP\r\n"} << QStringList{"STOP"} << QByteArray();
    QTest::newRow("UTF-8 split inside a character")
        << QByteArrayList{"\xe8\x84", "\x91\n"} << QStringList{QString::fromUtf8("\xe8\x84\x91")} << QByteArray();
}

void TestEegLinkSim::cutter()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, pending);
    // A new cutter for each row, so pending bytes from one row cannot leak into the next.
    TextLineCutter cutter;
    QStringList all;
    for (const QByteArray &chunk : chunks)
        all += cutter.feed(chunk);
    QCOMPARE(all, lines);
    QCOMPARE(cutter.pending(), pending);
}

// On connecting, a client's only line is "STATUS 1". The simulator logs the connection with the
// client's own local port, and logs each line it sends with a "TX" prefix.
void TestEegLinkSim::readyAndStatusOnConnect()
{
    QVERIFY(startSim({}));
    LinkClient client;
    QVERIFY(client.connectTo(m_port));
    QTRY_COMPARE_WITH_TIMEOUT(client.lines(), QStringList{"STATUS 1"}, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(simSays(QStringLiteral("EVENT client connected 127.0.0.1:%1")
                                         .arg(client.socket().localPort())),
                             WaitMs);
    QVERIFY(simSays(QStringLiteral("TX STATUS 1")));
}

// Lines the scene writes (each element one TCP write) and events typed on the
// simulator's standard input; the client must then receive the expected lines
// (counted among the lines that start with the same words) in this order.
void TestEegLinkSim::messages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");

    const QStringList fast{"--period", "0.2"};
    QTest::newRow("stimulation reports targets in turn")
        << fast << QByteArrayList{"START\n"} << QStringList()
        << QStringList{"TARGET 0", "TARGET 1", "TARGET 2", "TARGET 0"};
    QTest::newRow("targets from the command line")
        << QStringList{"--period", "0.2", "--targets", "1,1,2"} << QByteArrayList{"START\n"} << QStringList()
        << QStringList{"TARGET 1", "TARGET 1", "TARGET 2", "TARGET 1"};
    QTest::newRow("one message split over two packets")
        << fast << QByteArrayList{"STA", "RT\n"} << QStringList() << QStringList{"TARGET 0"};
    QTest::newRow("two messages in one packet")
        << fast << QByteArrayList{"START\nIMPEDANCE START\n"} << QStringList()
        << QStringList{DefaultImpedance, "TARGET 0"};
    QTest::newRow("impedance measurement reports every second")
        << QStringList() << QByteArrayList{"IMPEDANCE START\n"} << QStringList()
        << QStringList{DefaultImpedance, DefaultImpedance};
    QTest::newRow("impedances from the command line")
        << QStringList{"--impedance", "1,2.26,3,4,5,6,7,8,9,12.04"} << QByteArrayList{"IMPEDANCE START\n"}
        << QStringList() << QStringList{"IMPEDANCE 1.0 2.3 3.0 4.0 5.0 6.0 7.0 8.0 9.0 12.0"};
    QTest::newRow("target event") << QStringList() << QByteArrayList() << QStringList{"target 2"}
                                  << QStringList{"TARGET 2"};
    QTest::newRow("impedance event")
        << QStringList() << QByteArrayList() << QStringList{"impedance 7 1 1 1 1 1 1 1 1 0.5"}
        << QStringList{"IMPEDANCE 7.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 0.5"};
    QTest::newRow("device off and on")
        << QStringList() << QByteArrayList() << QStringList{"status 0", "status 1"}
        << QStringList{"STATUS 1", "STATUS 0", "STATUS 1"};
    QTest::newRow("unknown lines are ignored")
        << fast << QByteArrayList{"HELLO\nSTART\n"} << QStringList{"bogus", "target 7"}
        << QStringList{"TARGET 0"};
}

void TestEegLinkSim::messages()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, writes);
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);

    QVERIFY(startSim(arguments));
    LinkClient client;
    QVERIFY(client.connectTo(m_port));
    // Waiting for the greeting line means the simulator has taken the connection before the test
    // writes anything or types events.
    QTRY_VERIFY_WITH_TIMEOUT(!client.lines().isEmpty(), WaitMs);
    for (const QByteArray &bytes : writes) {
        client.write(bytes);
        // The rest of an unfinished line goes out in a packet of its own.
        if (!bytes.endsWith('\n'))
            QTest::qWait(100);
    }
    for (const QString &event : events)
        tellSim(event);
    // Counting only lines that begin with the expected words leaves out other traffic. In "device
    // off and on", the word is STATUS, so the greeting "STATUS 1" is counted too, which is why
    // that row's expected list starts with it.
    const QStringList words = firstWords(expected);
    QTRY_VERIFY_WITH_TIMEOUT(client.linesStartingWith(words).size() >= expected.size(), WaitMs);
    // Only the first expected.size() matching lines are compared, because a running stimulation
    // keeps sending targets after them.
    QCOMPARE(client.linesStartingWith(words).mid(0, expected.size()), expected);
}

// After the stimulation ends the simulator sends no target until the marker
// event that follows a wait of several periods.
void TestEegLinkSim::stopEndsTargets_data()
{
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("STOP") << false;
    QTest::newRow("the scene disconnects") << true;
}

// A short period brings "TARGET 1" quickly. The stimulation then ends by STOP or by the client
// leaving. The marker target is typed after "wait 1000", so any target the stimulation still
// produced would reach the log before it. The log after "stimulation off" must then name TARGET
// only once, for the marker.
void TestEegLinkSim::stopEndsTargets()
{
    QFETCH(bool, disconnect);
    QVERIFY(startSim({"--period", "0.1"}));
    LinkClient client;
    QVERIFY(client.connectTo(m_port));
    client.write("START\n");
    QTRY_VERIFY_WITH_TIMEOUT(client.lines().contains(QStringLiteral("TARGET 1")), WaitMs);
    if (disconnect) {
        client.socket().disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(simSays(QStringLiteral("EVENT client disconnected")), WaitMs);
    } else {
        client.write("STOP\n");
    }
    QTRY_VERIFY_WITH_TIMEOUT(simSays(QStringLiteral("EVENT stimulation off")), WaitMs);
    tellSim(QStringLiteral("wait 1000"));
    tellSim(QStringLiteral("target 2"));
    // With no client left, the marker cannot be sent. The simulator logs "no client for" instead
    // of a TX line.
    const QString marker = disconnect ? QStringLiteral("no client for: TARGET 2") : QStringLiteral("TX TARGET 2");
    QTRY_VERIFY_WITH_TIMEOUT(simSays(marker), WaitMs);
    const QString afterStop = output().section(QStringLiteral("EVENT stimulation off"), 1);
    QCOMPARE(afterStop.count(QStringLiteral("TARGET")), 1);
}

// Two clients at once: a typed event reaches both after their greeting, and "drop" closes both
// connections, which the simulator logs as two disconnects.
void TestEegLinkSim::eventsReachEveryClientAndDropClosesThem()
{
    QVERIFY(startSim({}));
    LinkClient first;
    LinkClient second;
    QVERIFY(first.connectTo(m_port));
    QVERIFY(second.connectTo(m_port));
    QTRY_VERIFY_WITH_TIMEOUT(!first.lines().isEmpty() && !second.lines().isEmpty(), WaitMs);
    tellSim(QStringLiteral("target 2"));
    QTRY_COMPARE_WITH_TIMEOUT(first.lines(), (QStringList{"STATUS 1", "TARGET 2"}), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(second.lines(), (QStringList{"STATUS 1", "TARGET 2"}), WaitMs);
    tellSim(QStringLiteral("drop"));
    QTRY_COMPARE_WITH_TIMEOUT(first.socket().state(), QAbstractSocket::UnconnectedState, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(second.socket().state(), QAbstractSocket::UnconnectedState, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(output().count(QStringLiteral("EVENT client disconnected")), 2, WaitMs);
}

// The holder keeps a free loopback port busy. The simulator must then end normally with exit code
// 1, report the failed listen on standard error, and never print its "ready" line.
void TestEegLinkSim::portInUseExits()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    QProcess sim;
    sim.start(QStringLiteral(EEG_LINK_SIM_PATH), {"--port", QString::number(holder.serverPort())});
    QVERIFY(sim.waitForFinished(WaitMs));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 1);
    QVERIFY(sim.readAllStandardError().contains("cannot listen on 127.0.0.1:"));
    QVERIFY(!sim.readAllStandardOutput().contains("ready"));
}

// Runs after each test function and each data row. The simulator is asked to quit through standard
// input and killed if it has not finished within WaitMs. The state is then reset so the next
// startSim starts clean.
void TestEegLinkSim::cleanup()
{
    if (m_sim && m_sim->state() != QProcess::NotRunning) {
        m_sim->write("quit\n");
        if (!m_sim->waitForFinished(WaitMs))
            m_sim->kill();
        m_sim->waitForFinished(WaitMs);
    }
    m_sim.reset();
    m_output.clear();
    m_port = 0;
}

// Starts the simulator on a free port that it picks itself (never the
// console's 8099) and reads the port from its "ready" line.
bool TestEegLinkSim::startSim(const QStringList &arguments)
{
    m_sim = std::make_unique<QProcess>();
    // Standard error goes straight to the test's own stderr, so standard output holds only the
    // "ready" line and the log lines that output() searches.
    m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "--port 0" comes first, so the simulator picks a free port itself.
    m_sim->start(QStringLiteral(EEG_LINK_SIM_PATH), QStringList{"--port", "0"} + arguments);
    if (!m_sim->waitForStarted(WaitMs))
        return false;
    QDeadlineTimer deadline(WaitMs);
    // Reads until a whole line is buffered or no data comes before the deadline. The one deadline
    // caps the total wait at WaitMs, not each read.
    while (!m_sim->canReadLine() && m_sim->waitForReadyRead(int(deadline.remainingTime()))) {
    }
    // If no line arrived, readLine gives an empty array and the prefix check below fails.
    const QByteArray ready = m_sim->readLine().trimmed();
    if (!ready.startsWith("ready 127.0.0.1:"))
        return false;
    bool ok = false;
    m_port = quint16(ready.mid(int(qstrlen("ready 127.0.0.1:"))).toUInt(&ok));
    return ok && m_port != 0;
}

void TestEegLinkSim::tellSim(const QString &line)
{
    // One event per line on the simulator's standard input. The test waits until it is written, so
    // events reach the simulator in the order they were typed.
    m_sim->write(line.toUtf8() + '\n');
    m_sim->waitForBytesWritten(WaitMs);
}

QString TestEegLinkSim::output()
{
    // readAllStandardOutput consumes what it returns, so the output is kept here. simSays
    // therefore searches the whole log, and text once found stays found.
    m_output += m_sim->readAllStandardOutput();
    return QString::fromUtf8(m_output);
}

bool TestEegLinkSim::simSays(const QString &text)
{
    return output().contains(text);
}

// QTEST_GUILESS_MAIN starts the tests with a QCoreApplication: there are no widgets, only sockets
// and processes.
QTEST_GUILESS_MAIN(TestEegLinkSim)
#include "tst_eeglinksim.moc"
