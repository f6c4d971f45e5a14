#pragma once

#include "gamelink.h"
#include "gameoptions.h"
#include "gamescene.h"

#include <QObject>

// One running game: its window and its link with the console. It reports
// "3" once the window is up (shown at once or after the window delay), follows the console's data and state messages,
// and answers a stop with "4" and ends.
class DemoGame : public QObject
{
    Q_OBJECT
public:
    static constexpr int ExitDelayMs = 100;

    explicit DemoGame(const GameOptions &options, QObject *parent = nullptr);

    // Binds the game's port and shows the window.
    bool start(QString *error);
    // The player closes the game: it says "4" and ends, unasked.
    void quitByItself();

private slots:
    void showWindow();
    void slotShown();
    void slotGameState(int state);

private:
    void stop();

    const GameOptions m_options;
    GameLink m_link;
    GameScene m_scene;
    bool m_ending = false;
};
