#ifndef GAMEPROCESSLAUNCHER_H
#define GAMEPROCESSLAUNCHER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

class QTimer;

// Starts a game's executable and tells whether it still runs.
//
// On Windows the executable is started through the command interpreter with
// the lines of commandLines(): drive, "cd" into its directory, "start" it
// (which detaches it), "exit". On Linux the executable itself is started, in
// a session of its own, with its own directory as working directory and
// without a shell, so no character of the catalogue entry can run another
// command; it outlives the console, which reaps it when it ends first.
class GameProcessLauncher : public QObject
{
    Q_OBJECT
public:
    static constexpr int InterpreterWaitMs = 30000;

    explicit GameProcessLauncher(QObject *parent = nullptr);

    // The command interpreter's lines for an executable path: the drive (its
    // first two characters), "cd " + the part before the last '/', "start " +
    // the part after it, and "exit". Each ends with "\n\r"; Latin-1, with
    // characters outside it replaced.
    static QList<QByteArray> commandLines(const QString &executablePath);

    // Starts the executable; an empty path starts nothing. False when nothing
    // was started (errorOccurred has then been emitted).
    bool start(const QString &executablePath);

    // Whether the game last started still runs. True when that cannot be
    // told (nothing started here, or no process id known).
    bool isRunning();
    qint64 processId() const { return m_processId; }

signals:
    void errorOccurred(QProcess::ProcessError error);

private:
    void reapEndedGames();

    QProcess *m_process; // the command interpreter (Windows)
    QTimer *m_reapTimer;
    QList<qint64> m_unreaped;
    qint64 m_processId = 0;
};

#endif // GAMEPROCESSLAUNCHER_H
