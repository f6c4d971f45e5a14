/*
 * Turns the command line into EegSimOptions. One set of option definitions serves both parsing and
 * the help text. parse rejects positional arguments, copies the script and log paths, then checks
 * the port and the three value options. An option that is not given keeps its default from the
 * struct. The static parsers are also used for script events, and they write their output only
 * after the whole input is valid.
 */
#include "eegsimoptions.h"

#include "eeglinkmessages.h"
#include "toolarguments.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>

namespace {

// Caps for --period (one day in seconds) and for each impedance value in kOhm.
constexpr double MaxPeriodSeconds = 24 * 3600;
constexpr double MaxImpedance = 100000;

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("port"),
         QStringLiteral("Listen on 127.0.0.1:PORT (default 8099; 0 picks a free port)."), QStringLiteral("PORT")},
        {QStringLiteral("period"),
         QStringLiteral("Seconds between recognised targets while stimulation runs (default 8, decimals allowed)."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("targets"),
         QStringLiteral("Targets reported in turn, e.g. 1,1,2 (default 0,1,2)."), QStringLiteral("LIST")},
        {QStringLiteral("impedance"),
         QStringLiteral("Ten electrode impedances in kOhm, separated by commas or spaces "
                        "(default 2.5,3.1,4.2,5.5,6.8,2.9,3.7,4.9,7.5,3.3)."),
         QStringLiteral("LIST")},
        {QStringLiteral("script"), QStringLiteral("Run event commands from FILE."), QStringLiteral("FILE")},
        {QStringLiteral("log"), QStringLiteral("Also append every log line to FILE."), QStringLiteral("FILE")},
    });
    parser.addHelpOption();
}

bool readPort(const QCommandLineParser &parser, EegSimOptions *options, QString *error)
{
    if (!parser.isSet(QStringLiteral("port")))
        return true;
    bool ok = false;
    // toUInt fails on negative or non-numeric text. 0 passes and, per the help text, lets the
    // system pick the port.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        *error = QStringLiteral("bad --port %1 (want 0-65535)").arg(parser.value(QStringLiteral("port")));
        return false;
    }
    options->port = quint16(port);
    return true;
}

bool readLists(const QCommandLineParser &parser, EegSimOptions *options, QString *error)
{
    // The value is read even when the option is unset, but it is only parsed when --period was
    // given.
    const QString period = parser.value(QStringLiteral("period"));
    if (parser.isSet(QStringLiteral("period")) && !EegSimOptions::parsePeriod(period, &options->periodMs)) {
        *error = QStringLiteral("bad --period %1 (want seconds above 0, e.g. 0.5)").arg(period);
        return false;
    }
    const QString targets = parser.value(QStringLiteral("targets"));
    if (parser.isSet(QStringLiteral("targets")) && !EegSimOptions::parseTargets(targets, &options->targets)) {
        *error = QStringLiteral("bad --targets %1 (want a list of 0, 1 and 2, e.g. 1,1,2)").arg(targets);
        return false;
    }
    // Built once and reused. The text is trimmed before the split so outer spaces don't make empty
    // words. For example " 1, 2  3" splits into "1", "2", "3", and "1,,2" into "1", "2".
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QString impedance = parser.value(QStringLiteral("impedance"));
    if (parser.isSet(QStringLiteral("impedance"))
        && !EegSimOptions::parseImpedance(impedance.trimmed().split(separators), &options->impedance)) {
        *error = QStringLiteral("bad --impedance %1 (want ten numbers of kOhm)").arg(impedance);
        return false;
    }
    return true;
}

} // namespace

bool EegSimOptions::parse(const QStringList &arguments, EegSimOptions *options, QString *error)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parseToolArguments(parser, arguments, error))
        return false;
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return false;
    }
    options->scriptFile = parser.value(QStringLiteral("script"));
    options->logFile = parser.value(QStringLiteral("log"));
    // Short-circuit order: a bad port returns its error before the period, targets or impedance
    // are looked at.
    return readPort(parser, options, error) && readLists(parser, options, error);
}

// Uses a fresh parser with the same options plus a description, so the help text always lists
// exactly what parse accepts.
QString EegSimOptions::usage()
{
    QCommandLineParser parser;
    addOptions(parser);
    parser.setApplicationDescription(QStringLiteral("Plays the EEG link program of the visual BCI training: "
                                                    "a TCP server on 127.0.0.1 for the stimulation scene."));
    return parser.helpText();
}

QVector<double> EegSimOptions::defaultImpedance()
{
    return {2.5, 3.1, 4.2, 5.5, 6.8, 2.9, 3.7, 4.9, 7.5, 3.3};
}

bool EegSimOptions::parsePeriod(const QString &text, int *ms)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > MaxPeriodSeconds)
        return false;
    *ms = qMax(1, int(std::lround(seconds * 1000)));
    return true;
}

bool EegSimOptions::parseTargets(const QString &text, QList<int> *targets)
{
    QList<int> parsed;
    // Splitting only on commas means an empty word, as in "1,,2", a trailing comma or empty text,
    // fails toInt and rejects the whole list.
    for (const QString &word : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int target = word.trimmed().toInt(&ok);
        if (!ok || target < 0 || target >= EegLinkMessages::TargetCount)
            return false;
        parsed << target;
    }
    *targets = parsed;
    return !parsed.isEmpty();
}

bool EegSimOptions::parseImpedance(const QStringList &words, QVector<double> *kiloOhm)
{
    // The count must match ElectrodeCount exactly, before any value is parsed.
    if (words.size() != EegLinkMessages::ElectrodeCount)
        return false;
    QVector<double> parsed;
    for (const QString &word : words) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0 || value > MaxImpedance)
            return false;
        parsed << value;
    }
    *kiloOhm = parsed;
    return true;
}
