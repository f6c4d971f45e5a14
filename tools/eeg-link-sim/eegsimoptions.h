#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The EEG link simulator's command line.
struct EegSimOptions
{
    static constexpr quint16 DefaultPort = 8099;
    static constexpr int DefaultPeriodMs = 8000;

    quint16 port = DefaultPort;
    int periodMs = DefaultPeriodMs;
    QList<int> targets = {0, 1, 2};
    QVector<double> impedance = defaultImpedance();
    QString scriptFile;
    QString logFile;

    // Fills *options from the arguments (program name first). Returns false
    // with a message in *error, or with an empty *error when help was asked.
    static bool parse(const QStringList &arguments, EegSimOptions *options, QString *error);
    static QString usage();
    // Green (<= 3 kOhm), yellow (<= 6) and red (> 6) electrodes all appear.
    static QVector<double> defaultImpedance();

    // Seconds (decimals allowed, above zero) -> milliseconds.
    static bool parsePeriod(const QString &text, int *ms);
    // "1,1,2": target numbers 0-2, at least one.
    static bool parseTargets(const QString &text, QList<int> *targets);
    // Ten non-negative numbers separated by commas or spaces.
    static bool parseImpedance(const QStringList &words, QVector<double> *kiloOhm);
};
