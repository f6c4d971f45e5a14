#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The demo game's command line.
struct GameOptions
{
    static constexpr int FirstID = 1;
    static constexpr int LastID = 4;
    static constexpr quint16 DefaultPort = 12000;
    static constexpr quint16 DefaultConsolePort = 2100;

    int id = FirstID;
    quint16 port = DefaultPort;
    quint16 consolePort = DefaultConsolePort;
    int readyDelayMs = 0;
    int windowDelayMs = 0;
    bool sendReady = true;
    bool ignoreStop = false;
    QString screenshotFile;
    QSize screenshotSize{1920, 980};

    // Fills *options from the arguments (program name first). Returns false
    // with a message in *error, or with an empty *error when help was asked.
    static bool parse(const QStringList &arguments, GameOptions *options, QString *error);
    static QString usage();
    // The window title the console looks for, by game ID (empty outside 1..4).
    static QString titleFor(int id);
    // The ID in a program name "demo-game-N" (any directory), or 0.
    static int idFromProgramName(const QString &program);
};
