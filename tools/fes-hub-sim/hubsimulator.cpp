/*
 * Carries bytes between the pseudo-terminal and the hub model, and turns event commands into model
 * calls. Incoming bytes go through the frame cutter. Each whole frame's payload goes to the model,
 * and each payload it answers is packed into a frame, sent and logged; junk, bad tails and bad
 * checksums are only logged. Commands from stdin and from the script file both reach onCommand,
 * which looks up a handler by name. The constructor registers all handlers before start begins
 * feeding any lines.
 */
#include "hubsimulator.h"

#include "fesframe.h"
#include "garbage.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

// toInt's ok flag rejects text that is not a whole number, and the range is inclusive: for 1..4,
// "4" passes while "5" and "x" fail.
bool parseNumber(const QString &text, int minimum, int maximum, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= minimum && *value <= maximum;
}

} // namespace

HubSimulator::HubSimulator(const HubSimOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_pty(options.ptyPath)
    , m_stdin(STDIN_FILENO)
{
    // The model gets the same boxes that start later logs with their addresses.
    m_model.setBoxes(options.boxes);
    connect(&m_model, &FesHubModel::eventOccurred, this, [this](const QString &text) { m_log.event(text); });
    connect(&m_pty, &PtyPort::bytesReceived, this, &HubSimulator::onBytes);
    // stdin and the script file each have their own EventScript, so their lines are queued and
    // released separately.
    connect(&m_stdin, &LineReader::lineRead, &m_stdinScript, &EventScript::appendLine);
    connect(&m_stdinScript, &EventScript::commandReady, this, &HubSimulator::onCommand);
    connect(&m_fileScript, &EventScript::commandReady, this, &HubSimulator::onCommand);
    registerHandlers();
}

bool HubSimulator::start(QString *error)
{
    QStringList scriptLines;
    // The log file opens first, so every later event can reach it. A failure at any step returns
    // false with *error set, before stdin is read or any script line is queued.
    if (!m_options.logFile.isEmpty() && !m_log.openFile(m_options.logFile, error))
        return false;
    if (!EventScript::readFile(m_options.scriptFile, &scriptLines, error) || !m_pty.open(error))
        return false;
    m_log.ready(m_pty.linkPath());
    m_log.event(QStringLiteral("device %1").arg(m_pty.device()));
    for (auto it = m_options.boxes.cbegin(); it != m_options.boxes.cend(); ++it)
        m_log.event(QStringLiteral("box %1 address %2").arg(it.key()).arg(FesHubModel::addressText(it.value())));
    // Reading stdin and queueing the script's lines come last, so no command runs before the pty
    // is open and the boxes are logged.
    m_stdin.start();
    m_fileScript.appendLines(scriptLines);
    return true;
}


void HubSimulator::registerHandlers()
{
    registerBoxEvent(QStringLiteral("drop"), [this](int box, QList<QByteArray> *replies) {
        return m_model.drop(box, replies);
    });
    registerBoxEvent(QStringLiteral("off"), [this](int box, QList<QByteArray> *replies) {
        return m_model.switchOff(box, replies);
    });
    // "on" ignores the replies list, so it only changes the model's state and sends nothing.
    registerBoxEvent(QStringLiteral("on"), [this](int box, QList<QByteArray> *) { return m_model.switchOn(box); });
    m_handlers.insert(QStringLiteral("battery"), [this](const QStringList &args) { return setBattery(args); });
    // unplug and replug take no arguments; any argument makes the command invalid, and the && then
    // skips the action.
    m_handlers.insert(QStringLiteral("unplug"), [this](const QStringList &args) { return args.isEmpty() && unplug(); });
    m_handlers.insert(QStringLiteral("replug"), [this](const QStringList &args) { return args.isEmpty() && replug(); });
    m_handlers.insert(QStringLiteral("garbage"), [this](const QStringList &args) { return sendGarbage(args); });
    m_handlers.insert(QStringLiteral("quit"), [](const QStringList &args) {
        if (!args.isEmpty())
            return false;
        // exit only asks the event loop to end. The handler still returns true, so no "invalid
        // arguments" line is logged.
        QCoreApplication::exit(0);
        return true;
    });
    // A valid wait never gets here: the script holds it back itself.
    m_handlers.insert(QStringLiteral("wait"), [](const QStringList &) { return false; });
}

void HubSimulator::registerBoxEvent(const QString &name, const std::function<bool(int, QList<QByteArray> *)> &apply)
{
    // apply is captured by value, so the stored handler does not depend on the caller's function
    // object. A box event needs exactly one argument, a number 1-4. An unknown box (apply returns
    // false) counts as invalid arguments and sends nothing. Replies go out only after apply
    // succeeds.
    m_handlers.insert(name, [this, apply](const QStringList &args) {
        int box = 0;
        QList<QByteArray> replies;
        if (args.size() != 1 || !parseNumber(args.first(), 1, 4, &box) || !apply(box, &replies))
            return false;
        sendPayloads(replies);
        return true;
    });
}

void HubSimulator::onCommand(const QString &name, const QStringList &args, const QString &line)
{
    // Unknown names and handlers that return false are both logged with the full command line;
    // this is the only feedback a script gets.
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd())
        m_log.event(QStringLiteral("unknown command: ") + line);
    else if (!(*handler)(args))
        m_log.event(QStringLiteral("invalid arguments: ") + line);
}

void HubSimulator::onBytes(const QByteArray &bytes)
{
    // One read can yield several pieces. They are handled in order, so replies go out in the order
    // of the frames that caused them.
    for (const FesFrameCutter::Piece &piece : m_cutter.feed(bytes)) {
        switch (piece.kind) {
        case FesFrameCutter::Kind::Junk:
            m_log.tagged(QStringLiteral("RX-JUNK"), piece.bytes);
            break;
        case FesFrameCutter::Kind::BadTail:
            m_log.tagged(QStringLiteral("RX-BADTAIL"), piece.bytes);
            break;
        case FesFrameCutter::Kind::BadChecksum:
            m_log.tagged(QStringLiteral("RX-BADSUM"), piece.bytes);
            break;
        case FesFrameCutter::Kind::Frame:
            m_log.received(piece.bytes);
            // Only the payload goes to the model, without head, tail or checksum; sendPayloads
            // frames its answers again.
            sendPayloads(m_model.handlePayload(FesFrame::payload(piece.bytes)));
            break;
        }
    }
}

// The hub's cable is pulled: the console's end of the line goes away, the
// boxes keep their state (a box that stimulated goes on until it is told).
bool HubSimulator::unplug()
{
    // Unplugging twice is not an error: it is logged and still returns true, so the command is not
    // reported as invalid.
    if (!m_pty.isOpen()) {
        m_log.event(QStringLiteral("already unplugged"));
        return true;
    }
    m_pty.close();
    m_log.event(QStringLiteral("unplugged"));
    return true;
}

bool HubSimulator::replug()
{
    if (m_pty.isOpen()) {
        m_log.event(QStringLiteral("already plugged in at %1").arg(m_pty.device()));
        return true;
    }
    // A failed reopen is logged but still returns true, because the command itself was valid.
    QString error;
    if (m_pty.open(&error))
        m_log.event(QStringLiteral("replugged %1").arg(m_pty.device()));
    else
        m_log.event(QStringLiteral("replug failed: %1").arg(error));
    return true;
}

void HubSimulator::sendPayloads(const QList<QByteArray> &payloads)
{
    for (const QByteArray &payload : payloads) {
        // Each payload gets its own frame, sent and logged in the order the model returned them.
        const QByteArray frame = FesFrame::pack(payload);
        m_pty.send(frame);
        m_log.sent(frame);
    }
}

bool HubSimulator::sendGarbage(const QStringList &args)
{
    Garbage garbage;
    if (!garbage.parse(args))
        return false;
    // Garbage builds its bytes from the frame's head and tail values, and what it returns is sent
    // as is, without pack.
    const QByteArray bytes = garbage.bytes(FesFrame::Head, FesFrame::Tail);
    m_log.event(QStringLiteral("garbage %1").arg(garbage.describe(bytes.size())));
    m_pty.send(bytes);
    m_log.sent(bytes);
    return true;
}

bool HubSimulator::setBattery(const QStringList &args)
{
    int box = 0;
    int percent = 0;
    // Checks run in order: argument count, box 1-4, percent 0-100, then the model. For example,
    // "battery 2 150" fails on the range before the model is asked.
    return args.size() == 2 && parseNumber(args.at(0), 1, 4, &box) && parseNumber(args.at(1), 0, 100, &percent)
           && m_model.setBattery(box, percent);
}
