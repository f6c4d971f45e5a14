#pragma once

#include <QStringList>

class QCommandLineParser;

// Parses a tool's command line with its options already added. False when it
// does not parse (the reason in *error) or when --help was asked for (error
// left empty, so the caller prints the help text).
bool parseToolArguments(QCommandLineParser &parser, const QStringList &arguments, QString *error);
