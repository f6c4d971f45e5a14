#ifndef REMOTECONSOLE_H
#define REMOTECONSOLE_H

#include <QProcess>
#include <QRect>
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
    // Sends a command without waiting for its answer (one that holds the
    // console, as freeze does); wait() takes its answer later.
    void post(const QString &command);
    bool wait(const QString &command);
    // The remote hand's notes ("REMOTE note ..."): a click that did not reach
    // its button and was pressed directly.
    QStringList notes() const { return m_notes; }
    QString lastText() const { return m_lastText; }
    // A widget's place on the screen ("where"); an invalid rectangle when
    // there is none.
    QRect place(const QString &within, const QString &name);
    QString lastError() const { return m_lastError; }
    // Ends the console as the system does (SIGTERM) and waits; its exit code,
    // or -1000 when it had crashed or did not end.
    int terminate();
    // Ends the console as a crash would (SIGKILL), nothing written out.
    void kill();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
    QByteArray m_output;
    QString m_lastText;
    QString m_lastError;
    QString m_errorFile;
    QStringList m_notes;
};

#endif // REMOTECONSOLE_H
