/*
 * Turns the simulator's command line into HubSimOptions. One option table, built by addOptions,
 * serves both parsing and the help text. parse reads the required pty path and the optional script
 * and log files, then hands every --box value to readBoxes, which checks each one with parseBox.
 * Boxes given on the command line replace the default four rather than adding to them.
 */
#include "hubsimoptions.h"

#include "toolarguments.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("pty"), QStringLiteral("Link PATH to a new pseudo-terminal (required)."), QStringLiteral("PATH")},
        {QStringLiteral("box"),
         QStringLiteral("Simulate box N (1-4) with the radio address of twelve hex digits; repeatable. "
                        "Without it boxes 1-4 are 0A0B0C0D0E01..0A0B0C0D0E04."),
         QStringLiteral("N=ADDRESS")},
        {QStringLiteral("script"), QStringLiteral("Run event commands from FILE."), QStringLiteral("FILE")},
        {QStringLiteral("log"), QStringLiteral("Also append every log line to FILE."), QStringLiteral("FILE")},
    });
    parser.addHelpOption();
}

bool readBoxes(const QStringList &values, HubSimOptions *options, QString *error)
{
    // With no --box at all, the defaults the options struct was built with stay in place.
    if (values.isEmpty())
        return true;
    // Any --box drops all four defaults, so "--box 2=..." alone simulates only box 2. A repeated
    // box number keeps the last address given.
    options->boxes.clear();
    for (const QString &value : values) {
        int box = 0;
        QByteArray address;
        if (!HubSimOptions::parseBox(value, &box, &address)) {
            *error = QStringLiteral("bad --box %1 (want N=ADDRESS, N 1-4, ADDRESS twelve hex digits)").arg(value);
            // Stops at the first bad value and names it; boxes read before it stay in *options,
            // but parse returns false.
            return false;
        }
        options->boxes.insert(box, address);
    }
    return true;
}

} // namespace

bool HubSimOptions::parse(const QStringList &arguments, HubSimOptions *options, QString *error)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parseToolArguments(parser, arguments, error))
        return false;
    options->ptyPath = parser.value(QStringLiteral("pty"));
    if (options->ptyPath.isEmpty()) {
        *error = QStringLiteral("--pty PATH is required");
        return false;
    }
    options->scriptFile = parser.value(QStringLiteral("script"));
    options->logFile = parser.value(QStringLiteral("log"));
    return readBoxes(parser.values(QStringLiteral("box")), options, error);
}

QString HubSimOptions::usage()
{
    QCommandLineParser parser;
    addOptions(parser);
    parser.setApplicationDescription(QStringLiteral("Plays the FES radio hub and its stimulator boxes on a "
                                                    "pseudo-terminal."));
    return parser.helpText();
}

QMap<int, QByteArray> HubSimOptions::defaultBoxes()
{
    QMap<int, QByteArray> boxes;
    for (int box = 1; box <= 4; ++box)
        boxes.insert(box, QByteArray::fromHex("0a0b0c0d0e") + char(box));
    return boxes;
}

bool HubSimOptions::parseBox(const QString &text, int *box, QByteArray *address)
{
    // The pattern is anchored, so the whole trimmed text must match. The first group allows only
    // 1-4 and the second exactly twelve hex digits, which fromHex turns into six bytes.
    static const QRegularExpression pattern(QStringLiteral("^([1-4])=([0-9A-Fa-f]{12})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    *box = match.captured(1).toInt();
    *address = QByteArray::fromHex(match.captured(2).toLatin1());
    return true;
}
