#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The radio hub and its stimulator boxes: answers the console's link commands
// (scan, connect, close, battery), describes the stimulation commands and
// carries out the boxes' own events (losing the connection, switching off).
// Every answer is a payload; the caller frames and sends it.
class FesHubModel : public QObject
{
    Q_OBJECT

public:
    enum Code : quint8 {
        CmdBattery = 0x78,
        CmdClose = 0x7A,
        CmdScan = 0x7B,
        RspFound = 0x7C,
        CmdConnect = 0x7D,
        RspDisconnected = 0x7E,
    };
    static constexpr int AddressSize = 6;
    static constexpr int DefaultBattery = 100;

    explicit FesHubModel(QObject *parent = nullptr);

    // Replaces the boxes: number (1-4) -> six address bytes. Every box starts
    // switched on, not connected, with a full battery.
    void setBoxes(const QMap<int, QByteArray> &addresses);
    bool hasBox(int box) const;
    bool isConnected(int box) const;
    bool isOn(int box) const;

    QList<QByteArray> handlePayload(const QByteArray &payload);

    // The boxes' own events; false for an unknown box.
    bool drop(int box, QList<QByteArray> *replies);
    bool switchOff(int box, QList<QByteArray> *replies);
    bool switchOn(int box);
    bool setBattery(int box, int percent);

    static QString addressText(const QByteArray &address);

signals:
    void eventOccurred(const QString &text);

private:
    struct Box
    {
        QByteArray address;
        bool on = true;
        bool connected = false;
        int battery = DefaultBattery;
    };

    QList<QByteArray> scan();
    QList<QByteArray> connectBox(const QByteArray &payload);
    QList<QByteArray> close(const QByteArray &payload);
    QList<QByteArray> battery(const QByteArray &payload);
    QList<QByteArray> describeStimulation(const QByteArray &payload);
    static QByteArray status(quint8 code, int box);

    QMap<int, Box> m_boxes;
};
