/*
 * Builds the console's JSON messages to the game, sends them, and interprets the game's reports,
 * tracking whether a game runs, whether a stop awaits its answer and whether the game ended
 * unasked. A datagram reaches parseGameData, which acts on a report only when reportID accepts it.
 * sendGameStop arms a 100 ms retry loop and, for a running game, the end timeout. An answering
 * "4", that timeout or gameGone leads to gameEnded, which emits state 0 after a delay. An unasked
 * end instead sets m_endedUnasked and leaves the close to the next stop or finishEndedGame.
 */
#include "game/gamedatalink.h"

#include "app/logcategories.h"
#include "game/gamecontrol.h"
#include "game/gamesocket.h"
#include "training/balancerule.h"
#include "training/trainingtypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace {

constexpr int MaxShownSpeed = 100;
constexpr int StartedShare = 50;
constexpr double ShareScale = 0.7;
constexpr double CappedShare = 60.0;
constexpr float MinGameSpeed = 1.1f;
constexpr int FixedSteps = 30;
constexpr int FixedCalories = 5;

constexpr int GameStateStop = 0;
constexpr int GameStateStart = 1;
constexpr int GameStatePause = 2;
const char *const MsgIDKey = "MsgID";

int cappedSpeed(int speed)
{
    return std::min(speed, MaxShownSpeed);
}

// The speed as the game gets it: 0.3 of the crank speed, at least 1.1 while
// the crank turns.
float gameSpeed(int speed)
{
    // Examples: crank speed 3 gives 0.9, which is raised to 1.1; 0 stays 0; 100 gives 30.
    const float scaled = float(speed * 0.3);
    return scaled > 0.0f && scaled < MinGameSpeed ? MinGameSpeed : scaled;
}

double gameShare(int share, int gameID)
{
    // Example: share 100 gives 70, which games 1 and 2 cap at 60 while other games get 70; share
    // 80 gives 56 for every game.
    const double scaled = share * ShareScale;
    const bool capped = gameID == 1 || gameID == 2;
    return capped ? std::min(scaled, CappedShare) : scaled;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the JSON string that starts at `from` (its closing quote).
int stringEnd(const QByteArray &json, int from)
{
    // The search starts past the opening quote, and a backslash skips the next byte so an escaped
    // quote does not end the string; -1 means the string is never closed.
    for (int i = from + 1; i < json.size(); ++i) {
        if (json.at(i) == '\\')
            ++i;
        else if (json.at(i) == '"')
            return i;
    }
    return -1;
}

// How often the key appears in the top-level object of a valid JSON object
// text; -1 when the text does not begin with the object (a byte-order mark).
int topLevelKeyCount(const QByteArray &json, const QString &key)
{
    int i = 0;
    while (i < json.size() && isJsonSpace(json.at(i)))
        ++i;
    // Only leading whitespace may come before the brace; any other first byte gives -1.
    if (i >= json.size() || json.at(i) != '{')
        return -1;
    // Depth counts open brackets of both kinds; strings are skipped whole, so brackets inside them
    // do not count.
    int depth = 0;
    int count = 0;
    for (; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const int end = stringEnd(json, i);
            if (end < 0)
                return -1;
            int next = end + 1;
            while (next < json.size() && isJsonSpace(json.at(next)))
                ++next;
            // A string followed by ':' directly inside the outer object is one of its keys.
            if (depth == 1 && next < json.size() && json.at(next) == ':') {
                const QByteArray quoted = json.mid(i, end - i + 1);
                // Parsing the quoted key as a one-element array decodes its escapes, so a key
                // written with escapes counts the same as its plain spelling.
                const QString name = QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
                count += name == key ? 1 : 0;
            }
            i = end;
        }
    }
    return count;
}

} // namespace

GameDataLink::GameDataLink(quint16 consolePort, quint16 gamePort, QObject *parent)
    : QObject(parent)
    , m_socket(new GameSocket(consolePort, gamePort, this))
    , m_stopRetryTimer(new QTimer(this))
    , m_gameEndTimeout(new QTimer(this))
{
    setUp();
}

// This constructor does not parent the given socket to the link, so the socket's lifetime stays
// with its creator.
GameDataLink::GameDataLink(GameSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_stopRetryTimer(new QTimer(this))
    , m_gameEndTimeout(new QTimer(this))
{
    setUp();
}

void GameDataLink::setUp()
{
    // The state signal may cross a queued connection and is watched by spies.
    qRegisterMetaType<int8_t>("int8_t");
    // Single-shot: slotStopRetry calls sendGameStop, which starts the timer again, so the retries
    // go on only while a game runs.
    m_stopRetryTimer->setSingleShot(true);
    m_stopRetryTimer->setInterval(StopRetryMs);
    connect(m_stopRetryTimer, &QTimer::timeout, this, &GameDataLink::slotStopRetry);
    m_gameEndTimeout->setSingleShot(true);
    m_gameEndTimeout->setInterval(GameEndTimeoutMs);
    connect(m_gameEndTimeout, &QTimer::timeout, this, &GameDataLink::slotGameEndTimeout);
    connect(m_socket, &GameSocket::signalDatagram, this, &GameDataLink::slotReceiveGameData);
}

void GameDataLink::setGameEndTimeoutMs(int ms)
{
    m_gameEndTimeout->setInterval(ms);
}

int GameDataLink::gameEndTimeoutMs() const
{
    return m_gameEndTimeout->interval();
}

void GameDataLink::setAwaitingLaunchedGame(bool awaiting)
{
    // Each new launch clears the flag, so the first stray "3" after it is logged again.
    if (awaiting)
        m_unawaitedStartLogged = false;
    m_awaitingLaunchedGame = awaiting;
}

bool GameDataLink::isBound() const
{
    return m_socket->isBound();
}

void GameDataLink::slotReceiveGameData(const QByteArray &datagram)
{
    parseGameData(datagram);
}

// JSON has no raw control characters inside its strings, and between its
// tokens only tab, line feed and carriage return; a backslash in a string
// starts one of its few escapes. Qt's reader lets the others pass.
static bool escapeAllowed(const QByteArray &datagram, int at)
{
    static const QByteArray simple = QByteArrayLiteral("\"\\/bfnrt");
    if (at >= datagram.size())
        return false;
    if (simple.contains(datagram.at(at)))
        return true;
    if (datagram.at(at) != 'u' || at + 4 >= datagram.size())
        return false;
    for (int i = at + 1; i <= at + 4; ++i) {
        if (!isxdigit(static_cast<unsigned char>(datagram.at(i))))
            return false;
    }
    return true;
}

static bool lexicallyJson(const QByteArray &datagram)
{
    bool inString = false;
    for (int i = 0; i < datagram.size(); ++i) {
        const char byte = datagram.at(i);
        // A byte below 0x20 is refused anywhere inside a string, and outside strings only tab,
        // line feed and carriage return may appear.
        if (static_cast<unsigned char>(byte) < 0x20 && (inString || (byte != '\t' && byte != '\n' && byte != '\r')))
            return false;
        if (inString && byte == '\\') {
            // The pre-increment moves past the escaped byte, so an escaped quote does not toggle
            // inString.
            if (!escapeAllowed(datagram, ++i))
                return false;
        } else if (byte == '"') {
            inString = !inString;
        }
    }
    return true;
}

int GameDataLink::reportID(const QByteArray &datagram)
{
    if (!lexicallyJson(datagram))
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(datagram);
    if (!document.isObject())
        return 0;
    const QJsonValue value = document.object().value(QLatin1String(MsgIDKey));
    if (!value.isString())
        return 0;
    const QString text = value.toString();
    // The value must be exactly the string "3" or "4"; a number 3 or the string "03" gives 0.
    const int id = text == QLatin1String("3") ? MsgGameRunning : text == QLatin1String("4") ? MsgGameEnded : 0;
    // A second MsgID key, even one spelled with escapes, rejects the report whatever value Qt's
    // reader kept.
    if (id == 0 || topLevelKeyCount(datagram, QLatin1String(MsgIDKey)) != 1)
        return 0;
    return id;
}

void GameDataLink::parseGameData(const QByteArray &datagram)
{
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(datagram, &jsonError);
    // Datagrams Qt cannot parse are dropped here, before reportID applies its stricter checks.
    if (jsonError.error != QJsonParseError::NoError || document.isNull()) {
        qCDebug(lcGame) << "jsonError.error" << jsonError.error;
        return;
    }
    switch (reportID(datagram)) {
    case MsgGameRunning:
        if (!m_awaitingLaunchedGame) {
            if (!m_unawaitedStartLogged)
                qCWarning(lcGame) << "a game said it runs while none the console launched is awaited: ignored";
            m_unawaitedStartLogged = true;
            break;
        }
        // The wait is used up, so a second "3" is ignored. The flag for an unasked end of an
        // earlier game is cleared as well.
        m_awaitingLaunchedGame = false;
        m_gameRunning = true;
        m_endedUnasked = false;
        emit signalGameStateChanged(1);
        break;
    case MsgGameEnded:
        // Repeated answers to the repeated stop come after the first.
        if (!m_gameRunning)
            qCDebug(lcGame) << "an end reported while no game runs is ignored";
        else if (isStopPending())
            gameEnded();
        else
            reportEndedUnasked();
        break;
    default:
        break;
    }
}

void GameDataLink::sendGameData(ST_GameData &data)
{
    // The message ID is forced to 1, whatever the caller set.
    data.MsgID = 1;
    send(dataMessage(data, GameControl::getInstance()->getCurrentGameID()));
}

void GameDataLink::sendGameStart()
{
    send(stateMessage(GameStateStart));
}

void GameDataLink::sendGamePause()
{
    send(stateMessage(GameStatePause));
}

void GameDataLink::gameEnded()
{
    // The retry timer keeps running; it ends on its next timeout because slotStopRetry sees that
    // no game runs. State 0 is emitted after GameEndDelayMs.
    m_gameRunning = false;
    m_gameEndTimeout->stop();
    QTimer::singleShot(GameEndDelayMs, this, [this] { emit signalGameStateChanged(0); });
}

void GameDataLink::sendGameStop()
{
    send(stateMessage(GameStateStop));
    // After an unasked end the stop is sent only once and the page closes at once, without retries
    // or a timeout.
    if (m_endedUnasked) {
        finishEndedGame();
        return;
    }
    m_stopRetryTimer->start();
    // Only the first stop to a running game starts the timeout and emits signalStopPending; the
    // retries do not restart it, so the time counts from the first stop.
    if (m_gameRunning && !m_gameEndTimeout->isActive()) {
        m_gameEndTimeout->start();
        emit signalStopPending();
    }
}

bool GameDataLink::isStopPending() const
{
    return m_gameRunning && m_gameEndTimeout->isActive();
}

void GameDataLink::declareGameEnded()
{
    if (!m_gameRunning)
        return;
    m_stopRetryTimer->stop();
    gameEnded();
}

void GameDataLink::endedUnasked()
{
    // Both timers stop, but no state 0 is emitted here; it waits for sendGameStop or
    // finishEndedGame.
    m_gameRunning = false;
    m_stopRetryTimer->stop();
    m_gameEndTimeout->stop();
    m_endedUnasked = true;
}

void GameDataLink::reportEndedUnasked()
{
    qCWarning(lcGame) << "the game has ended by itself";
    endedUnasked();
    emit signalGameEndedUnasked();
}

void GameDataLink::gameGone()
{
    if (!m_gameRunning)
        return;
    // When the process goes while a stop is pending, that is the end that was asked for, and it
    // closes normally.
    if (isStopPending()) {
        declareGameEnded();
        return;
    }
    qCWarning(lcGame) << "the game's process or window is gone without a stop";
    endedUnasked();
    emit signalGameVanished();
}

void GameDataLink::finishEndedGame()
{
    if (!m_endedUnasked)
        return;
    // Clearing the flag makes a second call do nothing, so state 0 is emitted once.
    m_endedUnasked = false;
    QTimer::singleShot(GameEndDelayMs, this, [this] { emit signalGameStateChanged(0); });
}

// The timer runs only while the running game's answer is awaited.
void GameDataLink::slotGameEndTimeout()
{
    qCWarning(lcGame) << "the game did not answer the stop within" << m_gameEndTimeout->interval()
                      << "ms; it is taken as ended";
    declareGameEnded();
}

void GameDataLink::slotStopRetry()
{
    // Once the game has ended, the loop stops; otherwise sendGameStop re-arms the timer and the
    // stop goes out again every 100 ms.
    if (!m_gameRunning)
        return;
    qCDebug(lcGame).noquote() << QStringLiteral("再次发送关闭指令");
    sendGameStop();
}

void GameDataLink::send(const QByteArray &message)
{
    m_socket->send(message);
}

ST_GameData GameDataLink::makeGameData(const RealTimeRecord &record, int trainPart, bool trainingStarted,
                                       int patientID)
{
    const int upperSpeed = cappedSpeed(record.upperSpeed);
    const int lowerSpeed = cappedSpeed(record.lowerSpeed);
    // Example: with both limbs, upper 40 and lower 120, the lower speed is capped to 100 and
    // decides, giving game speed 30 and the lower angle. Any part other than lower alone or both
    // lets the upper limb decide.
    bool upperDecides = trainPart != E_PART_LOWER;
    if (trainPart == E_PART_UPPER_AND_LOWER)
        upperDecides = upperSpeed >= lowerSpeed;

    ST_GameData data;
    data.ID = patientID;
    data.speed = gameSpeed(upperDecides ? upperSpeed : lowerSpeed);
    data.angle = upperDecides ? record.upperAngle : record.lowerAngle;
    // Before the first start, both shares keep their default of 50.
    if (!trainingStarted)
        return data;
    const BalanceRule::Sides sides = BalanceRule::sides(trainPart, record);
    data.forceLeft = sides.left;
    data.forceRight = sides.right;
    return data;
}

ST_GameData GameDataLink::makeStopGameData(int patientID)
{
    ST_GameData data;
    data.ID = patientID;
    data.speed = 0.0f;
    data.forceLeft = StartedShare;
    data.forceRight = StartedShare;
    data.angle = 0;
    return data;
}

QByteArray GameDataLink::dataMessage(const ST_GameData &data, int gameID)
{
    QJsonObject object;
    object.insert(QStringLiteral("MsgID"), data.MsgID);
    // The name is always sent empty, whatever data.userName holds.
    object.insert(QStringLiteral("userName"), QString());
    object.insert(QStringLiteral("ID"), data.ID);
    object.insert(QStringLiteral("speed"), double(data.speed));
    object.insert(QStringLiteral("forceLeft"), gameShare(data.forceLeft, gameID));
    object.insert(QStringLiteral("forceRight"), gameShare(data.forceRight, gameID));
    // Steps and calories are constants, not measurements.
    object.insert(QStringLiteral("steps"), FixedSteps);
    object.insert(QStringLiteral("calories"), FixedCalories);
    object.insert(QStringLiteral("angle"), data.angle);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray GameDataLink::stateMessage(int gameState)
{
    QJsonObject object;
    // State commands use MsgID 2, data messages 1.
    object.insert(QStringLiteral("MsgID"), 2);
    object.insert(QStringLiteral("GameState"), gameState);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
