#ifndef SIMULATORPROCESS_H
#define SIMULATORPROCESS_H

#include <QProcess>
#include <QStringList>

// Runs a simulator of tools/ for a test (trainer-sim unless another program
// is named): starts it, waits for its "ready" line, sends it event commands on
// its standard input and collects its log.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(const QString &program = QStringLiteral(TRAINER_SIM_PATH));
    ~SimulatorProcess();

    bool start(const QStringList &arguments, int timeoutMs = 10000);
    void command(const QString &line);
    // Waits (event loop running) until the log holds the text; counts from `from`.
    bool waitForLog(const QString &text, int timeoutMs = 5000, int from = 0);
    QString log();
    int logSize() { return log().size(); }

private:
    QString m_program;
    QProcess m_process;
    QString m_log;
};

#endif // SIMULATORPROCESS_H
