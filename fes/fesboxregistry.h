#ifndef FESBOXREGISTRY_H
#define FESBOXREGISTRY_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <cstdint>

// What the FES link knows of the stimulator boxes, without widgets: which
// radio addresses belong to which box (the installation's box table), which
// boxes the hub has reported found, connected or gone, which one to connect
// next, and which boxes have a configured muscle. Box numbers are 1 to 4.
class FesBoxRegistry
{
public:
    static constexpr int BoxCount = 4;

    // The box table's addresses (six bytes each) by box number; replaces the
    // earlier ones, keeps what was found.
    void setKnownAddresses(const QMap<QByteArray, int> &macToDeviceNo);
    // The box number of a known address, or 0.
    int deviceOf(const QByteArray &address) const;
    // The table's address of a box, empty when the table has none.
    QByteArray tableAddressOf(int deviceNo) const;

    // The hub reported an address. True when it is a known box not found
    // before: it is then found and not connected.
    bool boxFound(const QByteArray &address);
    // Found addresses that have no row yet, in the order they were found; each
    // is taken as shown.
    QList<QByteArray> takeUnshown();
    // Whether a box has a row, i.e. was found.
    bool isFound(int deviceNo) const;
    // The address the box was found at.
    QByteArray foundAddressOf(int deviceNo) const { return m_deviceMacs.value(deviceNo); }

    // The hub's reports about a found box: connected (0x7D), disconnected
    // (0x7E, connected again automatically) and switched off (0x7A: only the
    // connection state changes, so it is not connected again automatically).
    void boxConnected(int deviceNo);
    void boxDisconnected(int deviceNo);
    void boxSwitchedOff(int deviceNo);
    // The hub itself is gone: no box is connected any more; the found ones
    // are connected again automatically once the hub is back.
    void hubLost();

    // The user closed a box (the link dialog's 断开): it is not connected
    // again automatically, whatever the hub answers, until the user connects
    // it again or it reports itself connected.
    void closedByUser(int deviceNo);
    void connectAskedByUser(int deviceNo);
    bool isClosedByUser(int deviceNo) const { return m_closedByUser.contains(deviceNo); }

    // The lowest-numbered found box that is not connected and not closed by
    // the user, or 0.
    int nextToConnect() const;

    bool isDeviceConnected(int deviceNo) const;
    // The four connection bytes, box 1 first.
    QList<uint8_t> connectStates() const;

    bool isMuscleOpen(int deviceNo) const;
    void setMuscleOpen(int deviceNo, bool open);

private:
    static bool isBox(int deviceNo) { return deviceNo >= 1 && deviceNo <= BoxCount; }

    QMap<QByteArray, int> m_macToDeviceNo;
    QList<QByteArray> m_foundDevices;
    QList<QByteArray> m_shownDevices;
    QMap<int, QByteArray> m_deviceMacs;
    QMap<int, bool> m_deviceConnected;
    QSet<int> m_closedByUser;
    uint8_t m_connectState[BoxCount] = {};
    uint8_t m_muscleOpen[BoxCount] = {};
};

#endif // FESBOXREGISTRY_H
