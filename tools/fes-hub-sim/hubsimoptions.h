#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The hub simulator's command line.
struct HubSimOptions
{
    QString ptyPath;
    // Box number (1-4) -> six address bytes.
    QMap<int, QByteArray> boxes = defaultBoxes();
    QString scriptFile;
    QString logFile;

    // Fills *options from the arguments (program name first). Returns false
    // with a message in *error, or with an empty *error when help was asked.
    static bool parse(const QStringList &arguments, HubSimOptions *options, QString *error);
    static QString usage();
    // The addresses the installation provisions: 0A0B0C0D0E01 .. 0A0B0C0D0E04.
    static QMap<int, QByteArray> defaultBoxes();
    // "N=ADDRESS" with N 1..4 and ADDRESS twelve hexadecimal digits.
    static bool parseBox(const QString &text, int *box, QByteArray *address);
};
