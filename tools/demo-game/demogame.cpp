#include "demogame.h"

#include "gamelog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

DemoGame::DemoGame(const GameOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_link(options.port, options.consolePort)
    , m_scene(options.id, GameOptions::titleFor(options.id))
{
    connect(&m_link, &GameLink::signalData, &m_scene, &GameScene::setData);
    connect(&m_link, &GameLink::signalGameState, this, &DemoGame::slotGameState);
}

// A game draws a full-screen window, at once or after the window delay (a
// slow game); the console later takes it into its own host window and
// resizes it.
bool DemoGame::start(QString *error)
{
    if (!m_link.bind(error))
        return false;
    m_scene.setWindowFlag(Qt::FramelessWindowHint);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_scene.setGeometry(screen->geometry());
    QTimer::singleShot(m_options.windowDelayMs, Qt::PreciseTimer, this, &DemoGame::showWindow);
    return true;
}

void DemoGame::showWindow()
{
    m_scene.show();
    QTimer::singleShot(0, this, &DemoGame::slotShown);
}

void DemoGame::slotShown()
{
    GameLog::line(QStringLiteral("ready id=%1 title=%2").arg(m_options.id).arg(m_scene.windowTitle()));
    if (m_options.sendReady)
        QTimer::singleShot(m_options.readyDelayMs, Qt::PreciseTimer, &m_link, &GameLink::sendRunning);
}

void DemoGame::slotGameState(int state)
{
    switch (state) {
    case GameLink::StateStart:
        m_scene.setRun(SceneState::Run::Running);
        break;
    case GameLink::StatePause:
        m_scene.setRun(SceneState::Run::Paused);
        break;
    case GameLink::StateStop:
        stop();
        break;
    default:
        break;
    }
}

void DemoGame::quitByItself()
{
    GameLog::line(QStringLiteral("quit by the player"));
    m_scene.setRun(SceneState::Run::Stopped);
    m_link.sendEnded();
    m_ending = true;
    QTimer::singleShot(ExitDelayMs, qApp, [] { QCoreApplication::exit(0); });
}

// Every stop is answered, in case the console missed an earlier answer; the
// game ends a little later so that the answer leaves first.
void DemoGame::stop()
{
    if (m_options.ignoreStop)
        return;
    m_scene.setRun(SceneState::Run::Stopped);
    m_link.sendEnded();
    if (m_ending)
        return;
    m_ending = true;
    QTimer::singleShot(ExitDelayMs, qApp, [] { QCoreApplication::exit(0); });
}
