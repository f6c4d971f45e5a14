#include "platform/gameprocesslauncher.h"

#include "app/logcategories.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int ReapIntervalMs = 1000;

// Runs in the forked child: only async-signal-safe calls until exec. The game
// gets a session of its own (a terminal's signals to the console do not reach
// it), none of the console's blocked signals (the console reads its
// termination signals through a descriptor; the game must still die of
// them), its directory as working directory and no standard input. Should
// exec fail, its errno goes back through the pipe.
[[noreturn]] void execGame(const char *program, const char *directory, int errorPipe)
{
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int nullInput = ::open("/dev/null", O_RDONLY);
    if (nullInput >= 0) {
        ::dup2(nullInput, STDIN_FILENO);
        ::close(nullInput);
    }
    if (::chdir(directory) == 0) {
        char *const argv[] = {const_cast<char *>(program), nullptr};
        ::execv(program, argv);
    }
    const int error = errno;
    (void)!::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

// The child's errno when exec failed, 0 when the game runs.
int execError(int errorPipe)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(errorPipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof error) ? error : 0;
}

} // namespace

// The game is a child of the console's own, so that the console reaps it when
// it ends and no defunct entry stays behind; it is not waited for otherwise.
bool GameProcessLauncher::start(const QString &executablePath)
{
    m_processId = 0;
    if (executablePath.isEmpty())
        return false;
    const QFileInfo executable(executablePath);
    if (!executable.isFile() || !executable.isExecutable()) {
        qCWarning(lcPlatform).noquote() << "game: no executable at" << executable.absoluteFilePath();
        emit errorOccurred(QProcess::FailedToStart);
        return false;
    }
    // The program itself, never a shell: the path is the whole program name.
    const QByteArray program = QFile::encodeName(executable.absoluteFilePath());
    const QByteArray directory = QFile::encodeName(executable.absolutePath());
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        emit errorOccurred(QProcess::FailedToStart);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0)
        execGame(program.constData(), directory.constData(), errorPipe[1]);
    ::close(errorPipe[1]);
    const int error = pid > 0 ? execError(errorPipe[0]) : errno;
    ::close(errorPipe[0]);
    if (pid < 0 || error != 0) {
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        qCWarning(lcPlatform).noquote() << "game: cannot start" << executable.absoluteFilePath() << ":"
                                        << qt_error_string(error);
        emit errorOccurred(QProcess::FailedToStart);
        return false;
    }
    m_processId = pid;
    m_unreaped.append(pid);
    m_reapTimer->start(ReapIntervalMs);
    qCInfo(lcPlatform).noquote() << "game: started" << executable.absoluteFilePath() << "process" << pid;
    return true;
}

void GameProcessLauncher::reapEndedGames()
{
    for (int i = m_unreaped.size() - 1; i >= 0; --i) {
        const pid_t pid = pid_t(m_unreaped.at(i));
        const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
        if (result == pid || (result < 0 && errno == ECHILD))
            m_unreaped.removeAt(i);
    }
    if (m_unreaped.isEmpty())
        m_reapTimer->stop();
}

bool GameProcessLauncher::isRunning()
{
    if (m_processId <= 0)
        return true;
    reapEndedGames();
    if (!m_unreaped.contains(m_processId))
        return false;
    return ::kill(pid_t(m_processId), 0) == 0;
}
