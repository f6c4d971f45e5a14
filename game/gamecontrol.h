#ifndef GAMECONTROL_H
#define GAMECONTROL_H

#include "training/trainingtypes.h"

#include <QMap>
#include <QObject>
#include <QString>

class QMediaPlayer;

// One entry of the game catalogue.
struct ST_GameMsg
{
    int ID = 0;
    QString path;      // directory of the executable, with its trailing '/'
    QString iconPath;
    QString gameName;  // file name of the executable
    QString className;
    QString windownName;
};

// Holds the game catalogue, the game chosen for the next training, the
// parameter row of the current training and the voice-prompt player.
class GameControl : public QObject
{
    Q_OBJECT
public:
    static const char *const CatalogPath; // "./DependFile/ConfigFile/gameListConfig.xml"
    static constexpr int PromptVolume = 90;

    static GameControl *getInstance();

    // A separate instance; the process uses getInstance().
    explicit GameControl(QObject *parent = nullptr);

    void readGameConfig();
    void setCurrentGameID(int id) { m_currentGameID = id; }
    int getCurrentGameID() const { return m_currentGameID; }
    ST_GameMsg getGameMsgByID(int id) const;
    ST_GameMsg getCurrentGameMsg() const { return getGameMsgByID(m_currentGameID); }
    QList<int> gameIDs() const { return m_games.keys(); }

    void setTrainParam(const ST_TrainParam &param) { m_trainParam = param; }
    ST_TrainParam getTrainParam() const { return m_trainParam; }

    // Plays a voice prompt, replacing one that is playing.
    void playSound(const QString &path);
    QMediaPlayer *promptPlayer() const { return m_player; }

private:
    QMap<int, ST_GameMsg> m_games;
    int m_currentGameID = 0;
    ST_TrainParam m_trainParam;
    QMediaPlayer *m_player;
};

#endif // GAMECONTROL_H
