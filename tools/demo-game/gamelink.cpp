#include "gamelink.h"

#include "gamelog.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// Message IDs: 1 and 2 come from the console, 3 and 4 go to it.
constexpr int MsgData = 1;
constexpr int MsgGameState = 2;
constexpr int MsgRunning = 3;
constexpr int MsgEnded = 4;

} // namespace

GameLink::GameLink(quint16 port, quint16 consolePort, QObject *parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
    , m_port(port)
    , m_consolePort(consolePort)
{
    connect(m_socket, &QUdpSocket::readyRead, this, &GameLink::slotReadyRead);
}

bool GameLink::bind(QString *error)
{
    if (m_socket->bind(QHostAddress(QHostAddress::LocalHost), m_port))
        return true;
    *error = QStringLiteral("cannot bind 127.0.0.1:%1: %2").arg(m_port).arg(m_socket->errorString());
    return false;
}

void GameLink::sendRunning()
{
    sendReport(MsgRunning);
}

void GameLink::sendEnded()
{
    sendReport(MsgEnded);
}

// The game's reports carry MsgID as a string, unlike the console's messages.
void GameLink::sendReport(int msgID)
{
    // E.g. {"MsgID":"3"} as compact JSON.
    const QJsonObject report{{QStringLiteral("MsgID"), QString::number(msgID)}};
    m_socket->writeDatagram(QJsonDocument(report).toJson(QJsonDocument::Compact),
                            QHostAddress(QHostAddress::LocalHost), m_consolePort);
    GameLog::line(QStringLiteral("sent %1").arg(msgID));
}

void GameLink::slotReadyRead()
{
    // Drains every queued datagram, since one readyRead may stand for several.
    while (m_socket->hasPendingDatagrams()) {
        const QByteArray datagram = m_socket->receiveDatagram().data();
        GameLog::line("RX " + datagram);
        parse(datagram);
    }
}

void GameLink::parse(const QByteArray &datagram)
{
    const QJsonObject message = QJsonDocument::fromJson(datagram).object();
    const QJsonValue msgID = message.value(QStringLiteral("MsgID"));
    // Broken JSON or a non-object gives an empty object, and a missing or string MsgID is not a
    // number, so all of these are ignored.
    if (!msgID.isDouble())
        return;
    if (msgID.toInt() == MsgData) {
        // Missing fields arrive as 0.0; the angle is rounded, 12.6 giving 13.
        emit signalData(message.value(QStringLiteral("speed")).toDouble(),
                        message.value(QStringLiteral("forceLeft")).toDouble(),
                        message.value(QStringLiteral("forceRight")).toDouble(),
                        qRound(message.value(QStringLiteral("angle")).toDouble()));
    } else if (msgID.toInt() == MsgGameState && message.value(QStringLiteral("GameState")).isDouble()) {
        emit signalGameState(message.value(QStringLiteral("GameState")).toInt());
    }
}
