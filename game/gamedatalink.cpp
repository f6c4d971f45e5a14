#include "game/gamedatalink.h"

#include "app/logcategories.h"
#include "game/gamecontrol.h"
#include "training/trainingtypes.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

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
constexpr int MsgGameRunning = 3;
constexpr int MsgGameEnded = 4;

int cappedSpeed(int speed)
{
    return std::min(speed, MaxShownSpeed);
}

// The speed as the game gets it: 0.3 of the crank speed, at least 1.1 while
// the crank turns.
float gameSpeed(int speed)
{
    const float scaled = float(speed * 0.3);
    return scaled > 0.0f && scaled < MinGameSpeed ? MinGameSpeed : scaled;
}

double gameShare(int share, int gameID)
{
    const double scaled = share * ShareScale;
    const bool capped = gameID == 1 || gameID == 2;
    return capped ? std::min(scaled, CappedShare) : scaled;
}

} // namespace

GameDataLink::GameDataLink(quint16 consolePort, quint16 gamePort, QObject *parent)
    : QObject(parent)
    , m_stopRetryTimer(new QTimer(this))
    , m_gameEndTimeout(new QTimer(this))
    , m_consolePort(consolePort)
    , m_gamePort(gamePort)
{
    // The state signal may cross a queued connection and is watched by spies.
    qRegisterMetaType<int8_t>("int8_t");
    m_stopRetryTimer->setSingleShot(true);
    m_stopRetryTimer->setInterval(StopRetryMs);
    connect(m_stopRetryTimer, &QTimer::timeout, this, &GameDataLink::slotStopRetry);
    m_gameEndTimeout->setSingleShot(true);
    m_gameEndTimeout->setInterval(GameEndTimeoutMs);
    connect(m_gameEndTimeout, &QTimer::timeout, this, &GameDataLink::slotGameEndTimeout);
    initGameSocket();
}

void GameDataLink::setGameEndTimeoutMs(int ms)
{
    m_gameEndTimeout->setInterval(ms);
}

int GameDataLink::gameEndTimeoutMs() const
{
    return m_gameEndTimeout->interval();
}

void GameDataLink::initGameSocket()
{
    m_socket = new QUdpSocket(this);
    if (m_socket->bind(QHostAddress(QHostAddress::LocalHost), m_consolePort))
        qCDebug(lcGame).noquote() << QStringLiteral("游戏服务端口%1").arg(m_consolePort);
    else
        qCDebug(lcGame).noquote() << QStringLiteral("游戏服务端口%1绑定失败").arg(m_consolePort);
    connect(m_socket, &QUdpSocket::readyRead, this, &GameDataLink::slotReceiveGameData);
}

bool GameDataLink::isBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

void GameDataLink::slotReceiveGameData()
{
    while (m_socket->hasPendingDatagrams()) {
        QByteArray datagram(int(std::max<qint64>(m_socket->pendingDatagramSize(), 0)), '\0');
        const qint64 size = m_socket->readDatagram(datagram.data(), datagram.size());
        datagram.truncate(int(std::max<qint64>(size, 0)));
        parseGameData(datagram);
    }
}

void GameDataLink::parseGameData(const QByteArray &datagram)
{
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(datagram, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || document.isNull()) {
        qCDebug(lcGame) << "jsonError.error" << jsonError.error;
        return;
    }
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("MsgID")))
        return;
    switch (object.value(QStringLiteral("MsgID")).toString().toInt(nullptr, 10)) {
    case MsgGameRunning:
        m_gameRunning = true;
        emit signalGameStateChanged(1);
        break;
    case MsgGameEnded:
        gameEnded();
        break;
    default:
        break;
    }
}

void GameDataLink::sendGameData(ST_GameData &data)
{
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
    m_gameRunning = false;
    m_gameEndTimeout->stop();
    QTimer::singleShot(GameEndDelayMs, this, [this] { emit signalGameStateChanged(0); });
}

void GameDataLink::sendGameStop()
{
    send(stateMessage(GameStateStop));
    m_stopRetryTimer->start();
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

// The timer runs only while the running game's answer is awaited.
void GameDataLink::slotGameEndTimeout()
{
    qCWarning(lcGame) << "the game did not answer the stop within" << m_gameEndTimeout->interval()
                      << "ms; it is taken as ended";
    declareGameEnded();
}

void GameDataLink::slotStopRetry()
{
    if (!m_gameRunning)
        return;
    qCDebug(lcGame).noquote() << QStringLiteral("再次发送关闭指令");
    sendGameStop();
}

void GameDataLink::send(const QByteArray &message)
{
    m_socket->writeDatagram(message, QHostAddress(QHostAddress::LocalHost), m_gamePort);
}

ST_GameData GameDataLink::makeGameData(const RealTimeRecord &record, int trainPart, bool trainingStarted,
                                       int patientID)
{
    const int upperSpeed = cappedSpeed(record.upperSpeed);
    const int lowerSpeed = cappedSpeed(record.lowerSpeed);
    bool upperDecides = trainPart != E_PART_LOWER;
    if (trainPart == E_PART_UPPER_AND_LOWER)
        upperDecides = upperSpeed >= lowerSpeed;

    ST_GameData data;
    data.ID = patientID;
    data.speed = gameSpeed(upperDecides ? upperSpeed : lowerSpeed);
    data.angle = upperDecides ? record.upperAngle : record.lowerAngle;
    if (!trainingStarted)
        return data;
    if (upperDecides) {
        data.forceLeft = record.upperBalance;
        data.forceRight = 100 - data.forceLeft;
    } else {
        data.forceRight = record.lowerBalance;
        data.forceLeft = 100 - data.forceRight;
    }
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
    object.insert(QStringLiteral("userName"), QString());
    object.insert(QStringLiteral("ID"), data.ID);
    object.insert(QStringLiteral("speed"), double(data.speed));
    object.insert(QStringLiteral("forceLeft"), gameShare(data.forceLeft, gameID));
    object.insert(QStringLiteral("forceRight"), gameShare(data.forceRight, gameID));
    object.insert(QStringLiteral("steps"), FixedSteps);
    object.insert(QStringLiteral("calories"), FixedCalories);
    object.insert(QStringLiteral("angle"), data.angle);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray GameDataLink::stateMessage(int gameState)
{
    QJsonObject object;
    object.insert(QStringLiteral("MsgID"), 2);
    object.insert(QStringLiteral("GameState"), gameState);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
