#include "feshubmodel.h"

#include "fescommandtext.h"

namespace {

// Payload sizes of the link commands: 78 dev 00 00, 7A dev 00 all,
// 7B 00 00 01, 7D dev 00 + address.
constexpr int BatterySize = 4;
constexpr int CloseSize = 4;
constexpr int ConnectSize = 3 + FesHubModel::AddressSize;

} // namespace

FesHubModel::FesHubModel(QObject *parent)
    : QObject(parent)
{
}

void FesHubModel::setBoxes(const QMap<int, QByteArray> &addresses)
{
    m_boxes.clear();
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        m_boxes[it.key()].address = it.value();
}

bool FesHubModel::hasBox(int box) const
{
    return m_boxes.contains(box);
}

bool FesHubModel::isConnected(int box) const
{
    return m_boxes.value(box).connected;
}

bool FesHubModel::isOn(int box) const
{
    return hasBox(box) && m_boxes.value(box).on;
}

QString FesHubModel::addressText(const QByteArray &address)
{
    return QString::fromLatin1(address.toHex().toUpper());
}

QList<QByteArray> FesHubModel::handlePayload(const QByteArray &payload)
{
    if (payload.isEmpty()) {
        emit eventOccurred(QStringLiteral("empty frame"));
        return {};
    }
    const quint8 code = quint8(payload.at(0));
    switch (code) {
    case CmdScan:
        return scan();
    case CmdConnect:
        return connectBox(payload);
    case CmdClose:
        return close(payload);
    case CmdBattery:
        return battery(payload);
    default:
        break;
    }
    if (FesCommandText::isStimulation(code))
        return describeStimulation(payload);
    emit eventOccurred(QStringLiteral("unknown command 0x%1").arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'))));
    return {};
}

// Acknowledges the scan (7B 00 00 01) and reports every box that is switched on
// as found: 7C 00 00 + address, so that the address lies at frame bytes 5..10.
QList<QByteArray> FesHubModel::scan()
{
    emit eventOccurred(QStringLiteral("scan"));
    QList<QByteArray> replies{QByteArray::fromHex("7b000001")};
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        if (it->on)
            replies << QByteArray::fromHex("7c0000") + it->address;
    }
    return replies;
}

// A box answers 7D box 00 00 when it is switched on and the address is its own.
QList<QByteArray> FesHubModel::connectBox(const QByteArray &payload)
{
    if (payload.size() < ConnectSize) {
        emit eventOccurred(QStringLiteral("short connect frame"));
        return {};
    }
    const int box = quint8(payload.at(1));
    const QByteArray address = payload.mid(3, AddressSize);
    const QString what = QStringLiteral("connect box %1 address %2").arg(box).arg(addressText(address));
    if (!hasBox(box) || m_boxes[box].address != address) {
        emit eventOccurred(what + QStringLiteral(" refused: no such box"));
        return {};
    }
    if (!m_boxes[box].on) {
        emit eventOccurred(what + QStringLiteral(" refused: box is off"));
        return {};
    }
    m_boxes[box].connected = true;
    emit eventOccurred(what);
    return {status(CmdConnect, box)};
}

// 7A dev 00 1 switches every box off (each answers 7A box 00 00).
// 7A dev 00 0 disconnects box dev, which answers 7A box 00 00 as well: the
// console takes that for "closed" and leaves the box alone, where a 7E would
// make it reconnect. The box stays switched on: a scan finds it and a connect
// takes it back.
QList<QByteArray> FesHubModel::close(const QByteArray &payload)
{
    if (payload.size() < CloseSize) {
        emit eventOccurred(QStringLiteral("short close frame"));
        return {};
    }
    const int box = quint8(payload.at(1));
    QList<QByteArray> replies;
    if (payload.at(3) != 0) {
        emit eventOccurred(QStringLiteral("closeall"));
        for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
            if (it->on)
                switchOff(it.key(), &replies);
        }
        return replies;
    }
    emit eventOccurred(QStringLiteral("close box %1").arg(box));
    if (!hasBox(box))
        return {};
    m_boxes[box].connected = false;
    return {status(CmdClose, box)};
}

// A connected box answers 78 box 00 00 00 percent: the percent lies at frame byte 7.
QList<QByteArray> FesHubModel::battery(const QByteArray &payload)
{
    if (payload.size() < BatterySize) {
        emit eventOccurred(QStringLiteral("short battery frame"));
        return {};
    }
    const int box = quint8(payload.at(1));
    if (!isConnected(box)) {
        emit eventOccurred(QStringLiteral("battery query box %1: not connected").arg(box));
        return {};
    }
    emit eventOccurred(QStringLiteral("battery query box %1: %2%").arg(box).arg(m_boxes[box].battery));
    QByteArray reply = status(CmdBattery, box);
    reply.append('\0').append(char(m_boxes[box].battery));
    return {reply};
}

QList<QByteArray> FesHubModel::describeStimulation(const QByteArray &payload)
{
    QString text = FesCommandText::describe(payload);
    const int box = payload.size() > 1 ? quint8(payload.at(1)) : 0;
    if (!isConnected(box))
        text += QStringLiteral(" (box not connected)");
    emit eventOccurred(text);
    return {};
}

bool FesHubModel::drop(int box, QList<QByteArray> *replies)
{
    if (!hasBox(box))
        return false;
    m_boxes[box].connected = false;
    emit eventOccurred(QStringLiteral("drop box %1").arg(box));
    replies->append(status(RspDisconnected, box));
    return true;
}

bool FesHubModel::switchOff(int box, QList<QByteArray> *replies)
{
    if (!hasBox(box))
        return false;
    m_boxes[box].connected = false;
    m_boxes[box].on = false;
    emit eventOccurred(QStringLiteral("off box %1").arg(box));
    replies->append(status(CmdClose, box));
    return true;
}

bool FesHubModel::switchOn(int box)
{
    if (!hasBox(box))
        return false;
    m_boxes[box].on = true;
    emit eventOccurred(QStringLiteral("on box %1").arg(box));
    return true;
}

bool FesHubModel::setBattery(int box, int percent)
{
    if (!hasBox(box) || percent < 0 || percent > 100)
        return false;
    m_boxes[box].battery = percent;
    emit eventOccurred(QStringLiteral("battery box %1 %2%").arg(box).arg(percent));
    return true;
}

// Code, box number, two zero bytes: the box number lies at frame byte 3.
QByteArray FesHubModel::status(quint8 code, int box)
{
    QByteArray payload(4, '\0');
    payload[0] = char(code);
    payload[1] = char(box);
    return payload;
}
