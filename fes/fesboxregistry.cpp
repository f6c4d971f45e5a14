/*
 * Keeps the FES link's bookkeeping for boxes 1 to 4 in plain containers. The address table maps
 * radio addresses to box numbers. boxFound turns a reported table address into a found,
 * unconnected box. takeUnshown hands each found address to the list once. Connection reports
 * update both the per-box connected map, which drives nextToConnect, and the four state bytes that
 * connectStates publishes. User closes keep a box out of that automatic order.
 */
#include "fes/fesboxregistry.h"

void FesBoxRegistry::setKnownAddresses(const QMap<QByteArray, int> &macToDeviceNo)
{
    m_macToDeviceNo = macToDeviceNo;
}

int FesBoxRegistry::deviceOf(const QByteArray &address) const
{
    return m_macToDeviceNo.value(address, 0);
}

QByteArray FesBoxRegistry::tableAddressOf(int deviceNo) const
{
    // QMap::key searches linearly and returns an empty QByteArray when no address maps to the box;
    // if two addresses map to it, the first in key order is returned.
    return m_macToDeviceNo.key(deviceNo);
}

bool FesBoxRegistry::boxFound(const QByteArray &address)
{
    // Unknown addresses and repeats are ignored, so each address becomes found only once and
    // enters the connected map as not connected.
    if (!m_macToDeviceNo.contains(address) || m_foundDevices.contains(address))
        return false;
    const int deviceNo = m_macToDeviceNo.value(address);
    m_deviceMacs.insert(deviceNo, address);
    m_deviceConnected.insert(deviceNo, false);
    m_foundDevices.append(address);
    return true;
}

QList<QByteArray> FesBoxRegistry::takeUnshown()
{
    QList<QByteArray> unshown;
    for (const QByteArray &address : qAsConst(m_foundDevices)) {
        if (!m_shownDevices.contains(address))
            unshown.append(address);
    }
    // Marking the returned addresses as shown makes a second call return an empty list until
    // another box is found.
    m_shownDevices.append(unshown);
    return unshown;
}

bool FesBoxRegistry::isFound(int deviceNo) const
{
    return m_deviceMacs.contains(deviceNo);
}

void FesBoxRegistry::boxConnected(int deviceNo)
{
    if (!isBox(deviceNo) || !isFound(deviceNo))
        return;
    // Box n is stored at index n-1; for example, box 3 sets m_connectState[2]. A connect report
    // also lifts a close made by the user.
    m_connectState[deviceNo - 1] = 1;
    m_deviceConnected.insert(deviceNo, true);
    m_closedByUser.remove(deviceNo);
}

void FesBoxRegistry::closedByUser(int deviceNo)
{
    if (isBox(deviceNo))
        m_closedByUser.insert(deviceNo);
}

void FesBoxRegistry::connectAskedByUser(int deviceNo)
{
    m_closedByUser.remove(deviceNo);
}

void FesBoxRegistry::boxDisconnected(int deviceNo)
{
    if (!isBox(deviceNo) || !isFound(deviceNo))
        return;
    m_connectState[deviceNo - 1] = 0;
    m_deviceConnected.insert(deviceNo, false);
}

void FesBoxRegistry::boxSwitchedOff(int deviceNo)
{
    // Only the state byte changes; m_deviceConnected keeps its value, so a box that was connected
    // is not offered by nextToConnect again.
    if (isBox(deviceNo))
        m_connectState[deviceNo - 1] = 0;
}

void FesBoxRegistry::hubLost()
{
    // Every found box becomes not connected here, so nextToConnect offers them again in order,
    // skipping those the user closed.
    for (auto it = m_deviceConnected.begin(); it != m_deviceConnected.end(); ++it)
        it.value() = false;
    for (uint8_t &state : m_connectState)
        state = 0;
}

int FesBoxRegistry::nextToConnect() const
{
    // QMap iterates in ascending key order, so the first match is the lowest box number; for
    // example, box 1 connected, box 2 closed by the user and box 3 idle gives 3.
    for (auto it = m_deviceConnected.constBegin(); it != m_deviceConnected.constEnd(); ++it) {
        if (!it.value() && !m_closedByUser.contains(it.key()))
            return it.key();
    }
    return 0;
}

bool FesBoxRegistry::isDeviceConnected(int deviceNo) const
{
    return isBox(deviceNo) && m_connectState[deviceNo - 1] == 1;
}

QList<uint8_t> FesBoxRegistry::connectStates() const
{
    QList<uint8_t> states;
    for (uint8_t state : m_connectState)
        states.append(state);
    return states;
}

bool FesBoxRegistry::isMuscleOpen(int deviceNo) const
{
    return isBox(deviceNo) && m_muscleOpen[deviceNo - 1] != 0;
}

void FesBoxRegistry::setMuscleOpen(int deviceNo, bool open)
{
    if (isBox(deviceNo))
        m_muscleOpen[deviceNo - 1] = open ? 1 : 0;
}
