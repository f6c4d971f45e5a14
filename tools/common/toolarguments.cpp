/*
 * Clears *error, reports a parse failure with the parser's text, and treats --help as failure.
 */
#include "toolarguments.h"

#include <QCommandLineParser>

bool parseToolArguments(QCommandLineParser &parser, const QStringList &arguments, QString *error)
{
    error->clear();
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    return !parser.isSet(QStringLiteral("help"));
}
