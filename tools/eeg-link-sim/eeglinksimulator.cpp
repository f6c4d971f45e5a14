/*
 * Plays the EEG link program behind the TCP server. A timer sends target lines and another sends
 * impedance lines, and both are gated by the device status. The scene's lines reach onLine, which
 * switches those timers. Commands from standard input and from the script file both go through
 * EventScript into onCommand, which looks up the command name in the handler table. Construction
 * only wires the signals; nothing listens, reads or plays until start() succeeds.
 */
#include "eeglinksimulator.h"

#include "eeglinkmessages.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <sys/stat.h>
#include <unistd.h>

EegLinkSimulator::EegLinkSimulator(const EegSimOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_stdin(STDIN_FILENO)
{
    // The target timer only starts when the scene sends its start line, and the period comes from
    // --period.
    m_targetTimer.setInterval(options.periodMs);
    m_impedanceTimer.setInterval(ImpedanceIntervalMs);
    connect(&m_targetTimer, &QTimer::timeout, this, &EegLinkSimulator::sendNextTarget);
    connect(&m_impedanceTimer, &QTimer::timeout, this, &EegLinkSimulator::sendImpedance);
    connect(&m_server, &EegLinkServer::clientConnected, this, &EegLinkSimulator::onClientConnected);
    connect(&m_server, &EegLinkServer::clientDisconnected, this, &EegLinkSimulator::onClientDisconnected);
    connect(&m_server, &EegLinkServer::lineReceived, this, &EegLinkSimulator::onLine);
    // Standard input and the script file each have their own EventScript, but both end in the same
    // onCommand, so they share one set of commands.
    connect(&m_stdin, &LineReader::lineRead, &m_stdinScript, &EventScript::appendLine);
    connect(&m_stdinScript, &EventScript::commandReady, this, &EegLinkSimulator::onCommand);
    connect(&m_fileScript, &EventScript::commandReady, this, &EegLinkSimulator::onCommand);
    registerHandlers();
}

bool EegLinkSimulator::start(QString *error)
{
    QStringList scriptLines;
    // An empty log path skips the log file. Each step fills *error itself, and thanks to the
    // short-circuit the server only listens once the script file has been read.
    if (!m_options.logFile.isEmpty() && !m_log.openFile(m_options.logFile, error))
        return false;
    if (!EventScript::readFile(m_options.scriptFile, &scriptLines, error) || !m_server.listen(m_options.port, error))
        return false;
    // Taken after listen(), so with --port 0 the ready line shows the port the system picked.
    m_log.ready(m_server.endpoint());
    // Started by the console, the simulator has a pipe as its input, closed
    // when the console ends: it ends with it rather than hold the port.
    struct stat input;
    // Only a pipe on standard input makes its end quit the program. A terminal or a redirected
    // file that runs out leaves the simulator serving.
    if (::fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode)) {
        connect(&m_stdin, &LineReader::finished, this, [this] {
            m_log.event(QStringLiteral("input closed: the program that started it is gone"));
            QCoreApplication::exit(0);
        });
    }
    // The finished handler is connected before reading starts, so it is already in place when the
    // input ends.
    m_stdin.start();
    // Script lines are queued last, when the server is already listening and the commands can
    // reach clients.
    m_fileScript.appendLines(scriptLines);
    return true;
}

// Every handler returns false for arguments it rejects, and onCommand logs that as invalid
// arguments.
void EegLinkSimulator::registerHandlers()
{
    m_handlers.insert(QStringLiteral("target"), [this](const QStringList &args) { return sendTargetEvent(args); });
    m_handlers.insert(QStringLiteral("flood"), [this](const QStringList &args) { return sendFloodEvent(args); });
    m_handlers.insert(QStringLiteral("status"), [this](const QStringList &args) { return setStatusEvent(args); });
    m_handlers.insert(QStringLiteral("impedance"),
                      [this](const QStringList &args) { return setImpedanceEvent(args); });
    // A drop or quit with any argument is refused, so a typo such as "drop 1" does nothing.
    m_handlers.insert(QStringLiteral("drop"), [this](const QStringList &args) {
        if (!args.isEmpty())
            return false;
        m_server.dropAll();
        return true;
    });
    m_handlers.insert(QStringLiteral("quit"), [](const QStringList &args) {
        if (!args.isEmpty())
            return false;
        QCoreApplication::exit(0);
        return true;
    });
    // A valid wait never gets here: the script holds it back itself.
    m_handlers.insert(QStringLiteral("wait"), [](const QStringList &) { return false; });
}

// The raw line is only used for the log. An unknown name and rejected arguments give different log
// messages.
void EegLinkSimulator::onCommand(const QString &name, const QStringList &args, const QString &line)
{
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd())
        m_log.event(QStringLiteral("unknown command: ") + line);
    else if (!(*handler)(args))
        m_log.event(QStringLiteral("invalid arguments: ") + line);
}

// The new client alone gets the current status at once, so it learns whether the device is on
// before any periodic line.
void EegLinkSimulator::onClientConnected(QTcpSocket *client, const QString &peer)
{
    m_log.event(QStringLiteral("client connected ") + peer);
    const QString status = EegLinkMessages::status(m_deviceOn);
    m_server.sendTo(client, status);
    m_log.text(QStringLiteral("TX"), status);
}

// The scene's stimulation and impedance measurement end with the last client.
void EegLinkSimulator::onClientDisconnected(int remaining)
{
    m_log.event(QStringLiteral("client disconnected"));
    // Timers keep running while at least one client remains. With remaining at zero both stop, and
    // a later client must send its start lines again.
    if (remaining > 0)
        return;
    setStimulation(false);
    setImpedanceMeasurement(false);
}

void EegLinkSimulator::onLine(const QString &line)
{
    m_log.text(QStringLiteral("RX"), line);
    // Matches whole lines exactly; any other text, including a known message with extra spaces, is
    // only logged.
    if (line == EegLinkMessages::Start)
        setStimulation(true);
    else if (line == EegLinkMessages::Stop)
        setStimulation(false);
    else if (line == EegLinkMessages::ImpedanceStart)
        setImpedanceMeasurement(true);
    else if (line == EegLinkMessages::ImpedanceStop)
        setImpedanceMeasurement(false);
    else
        m_log.event(QStringLiteral("unknown message: ") + line);
}

// Each stimulation reports the targets from the start of the list, the first
// one period after it began; a repeated START keeps the running cycle.
void EegLinkSimulator::setStimulation(bool on)
{
    // With no change of state nothing happens and nothing is logged, so a repeated stop line is
    // silent.
    if (on == m_targetTimer.isActive())
        return;
    if (on) {
        // QTimer::start waits one full interval, so with the default period the first target goes
        // out 8000 ms after the start line.
        m_nextTarget = 0;
        m_targetTimer.start();
    } else {
        m_targetTimer.stop();
    }
    m_log.event(on ? QStringLiteral("stimulation on") : QStringLiteral("stimulation off"));
}

// The first values go out at once, then one line every second.
void EegLinkSimulator::setImpedanceMeasurement(bool on)
{
    // The log line is written before the first values, which sendImpedance sends straight after
    // the timer starts.
    if (on == m_impedanceTimer.isActive())
        return;
    m_log.event(on ? QStringLiteral("impedance on") : QStringLiteral("impedance off"));
    if (on) {
        m_impedanceTimer.start();
        sendImpedance();
    } else {
        m_impedanceTimer.stop();
    }
}

// A device that is off recognises nothing and measures nothing.
void EegLinkSimulator::sendNextTarget()
{
    // The index advances even while the device is off, so the cycle continues in place. With
    // targets 1,1,2 the ticks report 1, 1, 2, 1, and so on. The list must not be empty, and
    // parseTargets refuses an empty one.
    const int target = m_options.targets.at(m_nextTarget);
    m_nextTarget = (m_nextTarget + 1) % m_options.targets.size();
    if (m_deviceOn)
        send(EegLinkMessages::target(target));
}

void EegLinkSimulator::sendImpedance()
{
    if (m_deviceOn)
        send(EegLinkMessages::impedance(m_options.impedance));
}

void EegLinkSimulator::send(const QString &line)
{
    // sendToAll returns how many clients were reached. Zero turns the TX log into a "no client
    // for" event.
    if (m_server.sendToAll(line) > 0)
        m_log.text(QStringLiteral("TX"), line);
    else
        m_log.event(QStringLiteral("no client for: ") + line);
}

bool EegLinkSimulator::sendTargetEvent(const QStringList &args)
{
    bool ok = false;
    // A missing argument gives an empty string, which fails toInt. With TargetCount at 3, only 0,
    // 1 and 2 pass.
    const int target = args.value(0).toInt(&ok);
    if (args.size() != 1 || !ok || target < 0 || target >= EegLinkMessages::TargetCount)
        return false;
    send(EegLinkMessages::target(target));
    return true;
}

// A link program gone wrong: the same target many times in one write, logged
// as one line.
bool EegLinkSimulator::sendFloodEvent(const QStringList &args)
{
    bool countOk = false;
    bool targetOk = false;
    const int count = args.value(0).toInt(&countOk);
    const int target = args.value(1).toInt(&targetOk);
    // For example, "flood 3 2" joins three copies of the target-2 line with newlines. sendToAll
    // adds the final newline, so each client gets all three in one write, and the log shows
    // "<line> x3".
    if (args.size() != 2 || !countOk || !targetOk || count < 1 || count > MaxFloodLines || target < 0
        || target >= EegLinkMessages::TargetCount)
        return false;
    const QString line = EegLinkMessages::target(target);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << line;
    if (m_server.sendToAll(lines.join(QLatin1Char('\n'))) > 0)
        m_log.text(QStringLiteral("TX"), QStringLiteral("%1 x%2").arg(line).arg(count));
    else
        m_log.event(QStringLiteral("no client for: ") + line);
    return true;
}

bool EegLinkSimulator::setStatusEvent(const QStringList &args)
{
    // Only the exact text "0" or "1" counts, so "01" or "on" is rejected. The status is sent to
    // every client even when it has not changed.
    if (args.size() != 1 || (args.first() != QLatin1String("0") && args.first() != QLatin1String("1")))
        return false;
    m_deviceOn = args.first() == QLatin1String("1");
    m_log.event(m_deviceOn ? QStringLiteral("device on") : QStringLiteral("device off"));
    send(EegLinkMessages::status(m_deviceOn));
    return true;
}

bool EegLinkSimulator::setImpedanceEvent(const QStringList &args)
{
    // parseImpedance writes m_options.impedance only when all values are valid, so a bad event
    // keeps the old values for the timer's later lines.
    if (!EegSimOptions::parseImpedance(args, &m_options.impedance))
        return false;
    // This goes out at once through send(), which does not check m_deviceOn as sendImpedance does.
    send(EegLinkMessages::impedance(m_options.impedance));
    return true;
}
