#ifndef REMOTECONSOLE_H
#define REMOTECONSOLE_H

#include <QProcess>
#include <QString>

// The installed console run as a program of its own with the remote hand
// (console-remote, see consoleremote.cpp) loaded into it: each command is
// written to its standard input, and its answer is read from its standard
// output. The console's own diagnostics go to its standard error output and
// its log file.
class RemoteConsole
{
public:
    ~RemoteConsole();

    // Starts installDir/Velmorant in installDir with the given extra
    // environment ("NAME=value").
    bool start(const QString &installDir, const QStringList &environment);
    // Before start: the console's standard error output goes to that file
    // instead of the test's own.
    void setErrorFile(const QString &path) { m_errorFile = path; }
    // Sends one command and waits for its answer; true when it was done. The
    // answer's text (of "text") is kept in lastText, a failure's reason in
    // lastError.
    bool run(const QString &command);
    QString lastText() const { return m_lastText; }
    QString lastError() const { return m_lastError; }
    // Ends the console as the system does (SIGTERM) and waits; its exit code,
    // or -1000 when it had crashed or did not end.
    int terminate();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
    QByteArray m_output;
    QString m_lastText;
    QString m_lastError;
    QString m_errorFile;
};

#endif // REMOTECONSOLE_H
