/*
 * Declares the demo game's command line and turns it into GameOptions. addOptions() is shared by
 * parse() and usage(), so the help lists what is accepted. parse() takes the ID from the program
 * name, falling back to 1, then runs readID, readPorts and readBehaviour in that order and stops
 * at the first error. Options not given keep the struct's initial values.
 */
#include "gameoptions.h"

#include "toolarguments.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Window titles indexed by ID minus FirstID; titleFor() bounds the index.
const char *const Titles[] = {
    "QV_KRB001_SingleplayerBicycleRace",
    "QV_KRB002_MultiplayerBicycleRace_LBY",
    "QV_KRB003_MultiplayerRaceSciFi",
    "QV_KRB004_CatchFish",
};

bool parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // toUInt rejects signs and junk; 0 and anything above 65535, such as 70000, are refused.
    if (!ok || value == 0 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

bool parseSize(const QString &text, QSize *size)
{
    // Only a lowercase x splits: "1920x980" gives 1920 by 980, while "1920X980", "1920x" or
    // "0x980" fail.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    const QSize value(parts.at(0).toInt(&okWidth), parts.at(1).toInt(&okHeight));
    if (!okWidth || !okHeight || value.width() <= 0 || value.height() <= 0)
        return false;
    *size = value;
    return true;
}

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("id"), QStringLiteral("Game ID 1..4 (default: from the program name demo-game-N, else 1)."),
         QStringLiteral("N")},
        {QStringLiteral("port"), QStringLiteral("UDP port to bind on 127.0.0.1 (default 12000)."), QStringLiteral("PORT")},
        {QStringLiteral("console-port"), QStringLiteral("Console's UDP port on 127.0.0.1 (default 2100)."),
         QStringLiteral("PORT")},
        {QStringLiteral("ready-delay"), QStringLiteral("Report \"3\" MS milliseconds after the window is shown."),
         QStringLiteral("MS")},
        {QStringLiteral("window-delay"), QStringLiteral("Show the window MS milliseconds after the start (a slow game)."),
         QStringLiteral("MS")},
        {QStringLiteral("no-ready"), QStringLiteral("Never report \"3\".")},
        {QStringLiteral("ignore-stop"), QStringLiteral("Neither answer nor end on stop (a hung game).")},
    });
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render a sample scene to FILE (PNG) and exit."), QStringLiteral("FILE"));
    // The screenshot options are accepted but hidden from --help.
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption screenshotSize(QStringLiteral("screenshot-size"),
                                      QStringLiteral("Size of the sample scene (default 1920x980)."),
                                      QStringLiteral("WxH"));
    screenshotSize.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshot);
    parser.addOption(screenshotSize);
    parser.addHelpOption();
}

// --id wins over the program name.
bool readID(const QCommandLineParser &parser, GameOptions *options, QString *error)
{
    if (!parser.isSet(QStringLiteral("id")))
        return true;
    bool ok = false;
    options->id = parser.value(QStringLiteral("id")).toInt(&ok);
    // An empty title means the ID lies outside 1..4, so "--id 5" fails as well as "--id x".
    if (!ok || GameOptions::titleFor(options->id).isEmpty()) {
        *error = QStringLiteral("--id must be 1..4");
        return false;
    }
    return true;
}

bool readPorts(const QCommandLineParser &parser, GameOptions *options, QString *error)
{
    // An unset option keeps the default; a set one must parse, or the whole parse fails.
    if (parser.isSet(QStringLiteral("port")) && !parsePort(parser.value(QStringLiteral("port")), &options->port)) {
        *error = QStringLiteral("bad --port");
        return false;
    }
    if (parser.isSet(QStringLiteral("console-port"))
        && !parsePort(parser.value(QStringLiteral("console-port")), &options->consolePort)) {
        *error = QStringLiteral("bad --console-port");
        return false;
    }
    return true;
}

// A delay option in milliseconds; 0 when not given.
bool readDelay(const QCommandLineParser &parser, const QString &name, int *delayMs, QString *error)
{
    // Unset leaves *delayMs untouched, so the struct's 0 stays.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    *delayMs = parser.value(name).toInt(&ok);
    // Negative or non-numeric delays fail with "bad --ready-delay" or "bad --window-delay".
    if (!ok || *delayMs < 0) {
        *error = QStringLiteral("bad --") + name;
        return false;
    }
    return true;
}

bool readBehaviour(const QCommandLineParser &parser, GameOptions *options, QString *error)
{
    if (!readDelay(parser, QStringLiteral("ready-delay"), &options->readyDelayMs, error)
        || !readDelay(parser, QStringLiteral("window-delay"), &options->windowDelayMs, error))
        return false;
    // --no-ready turns sendReady off; without it, it stays true.
    options->sendReady = !parser.isSet(QStringLiteral("no-ready"));
    options->ignoreStop = parser.isSet(QStringLiteral("ignore-stop"));
    // Empty when --screenshot is absent.
    options->screenshotFile = parser.value(QStringLiteral("screenshot"));
    if (parser.isSet(QStringLiteral("screenshot-size"))
        && !parseSize(parser.value(QStringLiteral("screenshot-size")), &options->screenshotSize)) {
        *error = QStringLiteral("bad --screenshot-size");
        return false;
    }
    return true;
}

} // namespace

bool GameOptions::parse(const QStringList &arguments, GameOptions *options, QString *error)
{
    QCommandLineParser parser;
    addOptions(parser);
    // On --help this returns false with *error empty, which the caller tells apart from a parse
    // error.
    if (!parseToolArguments(parser, arguments, error))
        return false;
    // The first argument is the program name; "/opt/x/demo-game-3" gives 3, anything else 0 and so
    // FirstID.
    const int fromName = arguments.isEmpty() ? 0 : idFromProgramName(arguments.first());
    options->id = fromName != 0 ? fromName : FirstID;
    return readID(parser, options, error) && readPorts(parser, options, error)
           && readBehaviour(parser, options, error);
}

QString GameOptions::usage()
{
    QCommandLineParser parser;
    addOptions(parser);
    parser.setApplicationDescription(QStringLiteral("Stands in for the four motion games: opens the game window "
                                                    "and speaks the game's UDP messages with the console. "
                                                    "SIGUSR1: the player closes the game (it says \"4\" and ends)."));
    // Help text built from the same options as parse(), with the description added.
    return parser.helpText();
}

QString GameOptions::titleFor(int id)
{
    // IDs outside FirstID..LastID give an empty string, which readID treats as invalid.
    if (id < FirstID || id > LastID)
        return QString();
    return QString::fromLatin1(Titles[id - FirstID]);
}

int GameOptions::idFromProgramName(const QString &program)
{
    // Only the file name is matched, so any directory works; "demo-game-5" or "demo-game-3.bin"
    // give 0.
    static const QRegularExpression name(QStringLiteral("^demo-game-([1-4])$"));
    const QRegularExpressionMatch match = name.match(QFileInfo(program).fileName());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
