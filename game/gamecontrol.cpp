/*
 * Loads the game catalogue from an XML file into a map keyed by game ID, answers lookups by ID,
 * and plays voice prompts through one media player. The process shares one instance that is
 * created on first use and never deleted. readGameConfig must run before any lookup can find an
 * entry. It never clears the map, so reading again merges, and a later entry with the same ID
 * replaces the earlier one.
 */
#include "game/gamecontrol.h"

#include "app/logcategories.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

const char *const GameControl::CatalogPath = "./DependFile/ConfigFile/gameListConfig.xml";

namespace {

ST_GameMsg gameFromElement(const QDomElement &element)
{
    ST_GameMsg game;
    bool ok = false;
    // An ID attribute that is missing or not a decimal integer gives 0, so all such entries share
    // key 0 and the last one read wins.
    game.ID = element.attribute(QStringLiteral("ID")).toInt(&ok, 10);
    if (!ok)
        game.ID = 0;
    game.path = element.attribute(QStringLiteral("path"));
    game.iconPath = element.attribute(QStringLiteral("iconPath"));
    game.gameName = element.attribute(QStringLiteral("gameName"));
    game.className = element.attribute(QStringLiteral("className"));
    game.windownName = element.attribute(QStringLiteral("windownName"));
    return game;
}

} // namespace

GameControl *GameControl::getInstance()
{
    // Function-local static initialisation runs once, even when several threads call this at the
    // same time.
    static GameControl *instance = new GameControl;
    return instance;
}

GameControl::GameControl(QObject *parent)
    : QObject(parent)
    , m_player(new QMediaPlayer(this))
{
    TrainingTypes::registerMetaTypes();
}

void GameControl::readGameConfig()
{
    QFile file(QString::fromLatin1(CatalogPath));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcGame) << "read gameListConfig failed";
        return;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &message, &line, &column)) {
        qCWarning(lcGame) << "gameList error" << message << line << column;
        file.close();
        return;
    }
    file.close();

    // Only element children of the root are read; text and comments between them are skipped.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const ST_GameMsg game = gameFromElement(node.toElement());
        m_games.insert(game.ID, game);
    }
}

ST_GameMsg GameControl::getGameMsgByID(int id) const
{
    // An unknown ID gives an entry that carries that ID and has empty strings, rather than an
    // entry with ID 0.
    ST_GameMsg missing;
    missing.ID = id;
    return m_games.value(id, missing);
}

void GameControl::playSound(const QString &path)
{
    // Stopping first makes the new prompt replace one that is still playing.
    m_player->stop();
    // The media back end opens absolute file URLs only.
    m_player->setMedia(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_player->setVolume(PromptVolume);
    m_player->play();
}
