/*
 * Runs the trainer simulator by tying a TrainerModel to a SimLink and to two command sources.
 * Frames from the link are logged, handed to the model, and any reply is framed and sent back. A
 * timer advances the model by the real elapsed time and, when the rate is above zero, streams a
 * real-time record on each tick. Lines from standard input and from the script file become
 * commands, and both sources dispatch through the same name-to-handler table. Every outgoing write
 * is gated by the silent flag and by whether the link is open.
 */
#include "simulator.h"

#include "garbage.h"
#include "ptylink.h"
#include "tcplink.h"
#include "udplink.h"

#include <QCoreApplication>

#include <climits>
#include <unistd.h>

namespace {

// The motor keeps moving while nothing is streamed (rate 0).
constexpr int IdleTickMs = 50;

// Succeeds only for exactly one argument that parses as an int inside [minimum, maximum]. For
// example "40" passes with 0..100, but "140", "4x" or two arguments fail. With no arguments, ok
// stays false, so the call returns false.
bool parseInt(const QStringList &args, int minimum, int maximum, int *value)
{
    bool ok = false;
    *value = args.size() == 1 ? args.first().toInt(&ok) : 0;
    return ok && *value >= minimum && *value <= maximum;
}

} // namespace

// Both scripts report into the same onCommand, so stdin and the script file share one handler
// table. The handlers are registered here, before start() can deliver any command.
Simulator::Simulator(const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_stdin(STDIN_FILENO)
{
    // At high rates the interval drops to a few milliseconds, so a coarse timer's slack would
    // distort the stream rate.
    m_streamTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_streamTimer, &QTimer::timeout, this, &Simulator::onStreamTick);
    connect(&m_model, &TrainerModel::eventOccurred, this, [this](const QString &text) { m_log.event(text); });
    connect(&m_stdin, &LineReader::lineRead, &m_stdinScript, &EventScript::appendLine);
    connect(&m_stdinScript, &EventScript::commandReady, this, &Simulator::onCommand);
    connect(&m_fileScript, &EventScript::commandReady, this, &Simulator::onCommand);
    registerHandlers();
}

Simulator::~Simulator() = default;

// The steps run in order (log file, script file, link) and stop at the first failure, leaving
// earlier steps in place. The script is read before the link exists, so a bad script fails without
// opening anything. Its lines are handed over last, once the link, clock, timer and stdin reader
// are running.
bool Simulator::start(QString *error)
{
    QStringList scriptLines;
    if (!m_options.logFile.isEmpty() && !m_log.openFile(m_options.logFile, error))
        return false;
    if (!EventScript::readFile(m_options.scriptFile, &scriptLines, error))
        return false;
    m_link = makeLink();
    connect(m_link.get(), &SimLink::frameReceived, this, &Simulator::onFrame);
    connect(m_link.get(), &SimLink::junkReceived, this, [this](const QByteArray &bytes) { m_log.junk(bytes); });
    connect(m_link.get(), &SimLink::linkEvent, this, [this](const QString &text) { m_log.event(text); });
    if (!m_link->open(error))
        return false;
    m_log.ready(m_link->endpoint());
    m_log.event(QStringLiteral("device %1").arg(m_link->device()));
    m_model.setVersion(m_options.version);
    // The clock starts just before the timer, so the first tick's delta is measured from here,
    // with m_lastTickMs still 0.
    m_clock.start();
    setRate(m_options.rate);
    m_stdin.start();
    m_fileScript.appendLines(scriptLines);
    return true;
}

// The switch has no default, so any kind other than Udp or Tcp falls through to a PtyLink.
std::unique_ptr<SimLink> Simulator::makeLink() const
{
    switch (m_options.kind) {
    case SimOptions::LinkKind::Udp:
        return std::make_unique<UdpLink>(m_options.bindAddress, m_options.port, m_options.peerAddress,
                                         m_options.peerPort);
    case SimOptions::LinkKind::Tcp:
        return std::make_unique<TcpLink>(m_options.bindAddress, m_options.port);
    case SimOptions::LinkKind::Pty:
        break;
    }
    return std::make_unique<PtyLink>(m_options.ptyPath);
}


// A handler returns false for bad arguments, and onCommand logs that as invalid.
void Simulator::registerHandlers()
{
    registerSwitch(QStringLiteral("emergency"), [this](bool on) { m_model.setEmergency(on); });
    registerSwitch(QStringLiteral("overspeed"), [this](bool on) { m_model.setOverspeed(on); });
    registerSwitch(QStringLiteral("silent"), [this](bool on) { setSilent(on); });
    registerAction(QStringLiteral("spasm"), [this] { m_model.triggerSpasm(); });
    registerAction(QStringLiteral("unplug"), [this] { unplug(); });
    registerAction(QStringLiteral("count"), [this] {
        m_log.event(QStringLiteral("records sent %1").arg(m_recordsSent));
    });
    registerAction(QStringLiteral("replug"), [this] { replug(); });
    registerAction(QStringLiteral("quit"), [this] {
        m_log.event(QStringLiteral("quit"));
        QCoreApplication::exit(0);
    });
    // The wide range lets any non-negative rate through to setRate, where clampRate sets the final
    // value. Rate 0 stops streaming, but the model keeps ticking.
    registerNumber(QStringLiteral("rate"), 0, INT_MAX, [this](int rate) { setRate(rate); });
    registerNumber(QStringLiteral("patient"), 0, 255, [this](int rpm) { m_model.setPatientSpeed(rpm); });
    // "off", in any case, passes -1 to restore the swinging balance. Otherwise one number from 0
    // to 100 sets the left share.
    m_handlers.insert(QStringLiteral("balance"), [this](const QStringList &args) {
        if (args.size() == 1 && args.first().compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            m_model.setLeftShare(-1);
            return true;
        }
        int left = 0;
        if (!parseInt(args, 0, 100, &left))
            return false;
        m_model.setLeftShare(left);
        return true;
    });
    m_handlers.insert(QStringLiteral("garbage"), [this](const QStringList &args) { return sendGarbage(args); });
    // Every argument is joined with single spaces, so version strings containing spaces survive.
    m_handlers.insert(QStringLiteral("version"), [this](const QStringList &args) {
        m_model.setVersion(args.join(QLatin1Char(' ')));
        return true;
    });
    // A valid wait never gets here: the script holds it back itself.
    m_handlers.insert(QStringLiteral("wait"), [](const QStringList &) { return false; });
}

// Actions accept no arguments; any argument makes the command invalid.
void Simulator::registerAction(const QString &name, const std::function<void()> &apply)
{
    m_handlers.insert(name, [apply](const QStringList &args) {
        if (!args.isEmpty())
            return false;
        apply();
        return true;
    });
}

// The lambda captures the bounds and apply by value, because the handler outlives this call.
void Simulator::registerNumber(const QString &name, int minimum, int maximum, const std::function<void(int)> &apply)
{
    m_handlers.insert(name, [=](const QStringList &args) {
        int value = 0;
        if (!parseInt(args, minimum, maximum, &value))
            return false;
        apply(value);
        return true;
    });
}

// toLower makes "ON" and "Off" valid. A missing argument or an extra one yields an empty state,
// which is rejected.
void Simulator::registerSwitch(const QString &name, const std::function<void(bool)> &apply)
{
    m_handlers.insert(name, [apply](const QStringList &args) {
        const QString state = args.size() == 1 ? args.first().toLower() : QString();
        if (state != QLatin1String("on") && state != QLatin1String("off"))
            return false;
        apply(state == QLatin1String("on"));
        return true;
    });
}

// The raw line is used only for the log messages, so the user sees exactly what was typed.
void Simulator::onCommand(const QString &name, const QStringList &args, const QString &line)
{
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd())
        m_log.event(QStringLiteral("unknown command: ") + line);
    else if (!(*handler)(args))
        m_log.event(QStringLiteral("invalid arguments: ") + line);
}

// Replies are sent as non-real-time payloads: they are not counted, but they are logged when logTx
// is set.
void Simulator::onFrame(const QByteArray &frame)
{
    m_log.received(frame);
    const QByteArray reply = m_model.handleFrame(frame);
    if (!reply.isEmpty())
        sendPayload(reply, false);
}

// The model advances by the measured elapsed time, not the nominal interval, so timer jitter does
// not drift the simulation. For example, at rate 20 the interval is 50 ms, and a tick that fires
// at 57 ms advances the model 57 ms. At rate 0 the timer still fires every IdleTickMs, so the
// cranks move but nothing is sent.
void Simulator::onStreamTick()
{
    const qint64 now = m_clock.elapsed();
    m_model.tick(int(now - m_lastTickMs));
    m_lastTickMs = now;
    if (m_rate > 0)
        sendPayload(m_model.realtimePayload(), true);
}

// Payloads dropped while silent or unplugged are not counted. Real-time records are only counted,
// never logged; only replies reach the log, and only when logTx is set.
void Simulator::sendPayload(const QByteArray &payload, bool realtime)
{
    if (m_silent || !m_link->isOpen())
        return;
    const QByteArray bytes = m_link->frame(payload);
    m_link->send(bytes);
    if (realtime)
        ++m_recordsSent;
    if (!realtime && m_options.logTx)
        m_log.sent(bytes);
}

// The interval is 1000 / rate with integer division, so rate 20 gives 50 ms and rate 300 gives 3
// ms, about 333 records per second. qMax keeps the interval at least 1 ms. Calling start() again
// restarts the timer's phase, and the log shows the clamped rate.
void Simulator::setRate(int rate)
{
    m_rate = SimOptions::clampRate(rate);
    m_streamTimer.start(m_rate > 0 ? qMax(1, 1000 / m_rate) : IdleTickMs);
    m_log.event(QStringLiteral("rate %1").arg(m_rate));
}

void Simulator::setSilent(bool silent)
{
    m_silent = silent;
    m_log.event(silent ? QStringLiteral("silent on") : QStringLiteral("silent off"));
}

// Garbage is logged even when silent, marked "(silent)", and the handler still returns true so
// that silence is not reported as bad arguments. Garbage bytes never count as records.
bool Simulator::sendGarbage(const QStringList &args)
{
    Garbage garbage;
    if (!garbage.parse(args))
        return false;
    // The head and tail of this link's device frame, from an empty one.
    const QByteArray empty = m_link->frame(QByteArray());
    // This relies on frame() returning at least four bytes for an empty payload.
    const QByteArray bytes = garbage.bytes(empty.at(0), empty.at(3));
    m_log.event(QStringLiteral("garbage %1%2")
                    .arg(garbage.describe(bytes.size()), m_silent ? QStringLiteral(" (silent)") : QString()));
    if (m_silent || !m_link->isOpen())
        return true;
    m_link->send(bytes);
    if (m_options.logTx)
        m_log.sent(bytes);
    return true;
}

// Only the link is closed; the model and the timer keep running, so after a replug the stream
// resumes from the model's current state.
void Simulator::unplug()
{
    if (!m_link->isOpen()) {
        m_log.event(QStringLiteral("already unplugged"));
        return;
    }
    m_link->close();
    m_log.event(QStringLiteral("unplugged"));
}

// The same link object is reopened with the same settings. For TCP, the port chosen by the first
// open is reused.
void Simulator::replug()
{
    if (m_link->isOpen()) {
        m_log.event(QStringLiteral("already plugged in at %1").arg(m_link->device()));
        return;
    }
    QString error;
    if (m_link->open(&error))
        m_log.event(QStringLiteral("replugged %1").arg(m_link->device()));
    else
        m_log.event(QStringLiteral("replug failed: %1").arg(error));
}
