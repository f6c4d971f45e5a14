#ifndef TRAINERSIMPROCESS_H
#define TRAINERSIMPROCESS_H

#include <QProcess>
#include <QStringList>

// Runs tools/trainer-sim for a test: starts it, waits for its "ready" line,
// sends it event commands on its standard input and collects its log.
class TrainerSimProcess
{
public:
    TrainerSimProcess() = default;
    ~TrainerSimProcess();

    bool start(const QStringList &arguments, int timeoutMs = 10000);
    void command(const QString &line);
    // Waits (event loop running) until the log holds the text; counts from `from`.
    bool waitForLog(const QString &text, int timeoutMs = 5000, int from = 0);
    QString log();
    int logSize() { return log().size(); }

private:
    QProcess m_process;
    QString m_log;
};

#endif // TRAINERSIMPROCESS_H
