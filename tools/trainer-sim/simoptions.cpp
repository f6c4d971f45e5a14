/*
 * Turns the command line into SimOptions. parse registers the option set and hands the raw parse
 * to parseToolArguments. chooseLink then demands exactly one link mode and reads its endpoint, and
 * readCommon reads the bind address, rate, version, script, log and log-tx. Each failure stops
 * with a short message in error. Options that are not given keep the values the SimOptions already
 * held, except script, log and log-tx, which are always written.
 */
#include "simoptions.h"

#include "toolarguments.h"

#include <QCommandLineParser>

namespace {

// toUInt fails on signs and non-digits. Zero passes here and only the peer rejects it, so --udp 0
// or --tcp 0 is accepted.
bool parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

bool parsePeer(const QString &text, SimOptions *options)
{
    // The last colon splits host from port, so "localhost:9000" gives host "localhost" and port
    // 9000, and colon > 0 rules out an empty host.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    return colon > 0 && SimOptions::parseHost(text.left(colon), &options->peerAddress)
           && parsePort(text.mid(colon + 1), &options->peerPort) && options->peerPort != 0;
}

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("pty"), QStringLiteral("Serial mode: link PATH to a new pseudo-terminal."), QStringLiteral("PATH")},
        {QStringLiteral("udp"), QStringLiteral("UDP mode: bind LOCALPORT."), QStringLiteral("LOCALPORT")},
        {QStringLiteral("peer"), QStringLiteral("UDP mode: send replies to HOST:PORT."), QStringLiteral("HOST:PORT")},
        {QStringLiteral("tcp"), QStringLiteral("TCP mode: listen on PORT."), QStringLiteral("PORT")},
        {QStringLiteral("bind"), QStringLiteral("Address to bind or listen on (default 127.0.0.1)."), QStringLiteral("ADDR")},
        {QStringLiteral("rate"), QStringLiteral("Real-time frames per second (0 = none, at most 500)."), QStringLiteral("N")},
        {QStringLiteral("version"), QStringLiteral("Text of the version reply (default V1.0)."), QStringLiteral("TEXT")},
        {QStringLiteral("script"), QStringLiteral("Run event commands from FILE."), QStringLiteral("FILE")},
        {QStringLiteral("log"), QStringLiteral("Also append every log line to FILE."), QStringLiteral("FILE")},
        {QStringLiteral("log-tx"), QStringLiteral("Also log sent frames other than real-time frames.")},
    });
    parser.addHelpOption();
}

bool chooseLink(const QCommandLineParser &parser, SimOptions *options, QString *error)
{
    // Counting the set flags rejects both no mode and several modes, for example --pty with --tcp.
    const int modes = int(parser.isSet(QStringLiteral("pty"))) + int(parser.isSet(QStringLiteral("udp")))
                      + int(parser.isSet(QStringLiteral("tcp")));
    if (modes != 1) {
        *error = QStringLiteral("give exactly one of --pty, --udp, --tcp");
        return false;
    }
    if (parser.isSet(QStringLiteral("pty"))) {
        options->kind = SimOptions::LinkKind::Pty;
        options->ptyPath = parser.value(QStringLiteral("pty"));
        return true;
    }
    // Past the pty branch exactly one of udp and tcp is set, so this one flag picks both the kind
    // and the option whose value holds the port.
    const bool udp = parser.isSet(QStringLiteral("udp"));
    options->kind = udp ? SimOptions::LinkKind::Udp : SimOptions::LinkKind::Tcp;
    if (!parsePort(parser.value(udp ? QStringLiteral("udp") : QStringLiteral("tcp")), &options->port)) {
        *error = QStringLiteral("bad port");
        return false;
    }
    // Only UDP needs a peer, so --peer given with --tcp is ignored.
    if (udp && !parsePeer(parser.value(QStringLiteral("peer")), options)) {
        *error = QStringLiteral("UDP mode needs --peer HOST:PORT");
        return false;
    }
    return true;
}

bool readCommon(const QCommandLineParser &parser, SimOptions *options, QString *error)
{
    if (parser.isSet(QStringLiteral("bind"))
        && !SimOptions::parseHost(parser.value(QStringLiteral("bind")), &options->bindAddress)) {
        *error = QStringLiteral("bad --bind address");
        return false;
    }
    if (parser.isSet(QStringLiteral("rate"))) {
        bool ok = false;
        const int rate = parser.value(QStringLiteral("rate")).toInt(&ok);
        // Negative or non-numeric rates fail, and larger values are clamped, so a rate above
        // MaxRate becomes MaxRate.
        if (!ok || rate < 0) {
            *error = QStringLiteral("bad --rate");
            return false;
        }
        options->rate = SimOptions::clampRate(rate);
    }
    if (parser.isSet(QStringLiteral("version")))
        options->version = parser.value(QStringLiteral("version"));
    // value() of an unset option is empty, so these fields are cleared when the flag is absent.
    options->scriptFile = parser.value(QStringLiteral("script"));
    options->logFile = parser.value(QStringLiteral("log"));
    options->logTx = parser.isSet(QStringLiteral("log-tx"));
    return true;
}

} // namespace

bool SimOptions::parse(const QStringList &arguments, SimOptions *options, QString *error)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parseToolArguments(parser, arguments, error))
        return false;
    // readCommon runs only after chooseLink succeeds.
    return chooseLink(parser, options, error) && readCommon(parser, options, error);
}

QString SimOptions::usage()
{
    // A separate parser builds the help text with the same options, and only this one carries the
    // description.
    QCommandLineParser parser;
    addOptions(parser);
    parser.setApplicationDescription(QStringLiteral("Plays the trainer's motor controller on a pseudo-terminal, "
                                                    "UDP or TCP endpoint."));
    return parser.helpText();
}

int SimOptions::clampRate(int rate)
{
    return qBound(0, rate, MaxRate);
}

bool SimOptions::parseHost(const QString &text, QHostAddress *address)
{
    // localhost is matched by name, case-insensitively, because setAddress takes only numeric
    // addresses; it maps to the IPv4 loopback.
    if (text.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        *address = QHostAddress(QHostAddress::LocalHost);
        return true;
    }
    return address->setAddress(text);
}
