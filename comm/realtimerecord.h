#ifndef REALTIMERECORD_H
#define REALTIMERECORD_H

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

// The controller's real-time record, decoded once from a real-time frame:
// record byte k is frame byte 3 + k; 16-bit values are little-endian. Bytes the
// frame does not carry read as 0; frameSize tells how much the frame carried,
// since short frames are examined only in part.
struct RealTimeRecord
{
    static constexpr int TrainingFrameSize = 34; // examined while a training runs
    static constexpr int IdleFrameSize = 30;     // examined while none runs
    static constexpr int SpeedFrameSize = 7;     // carries both crank speeds

    int frameSize = 0;
    quint8 deviceMode = 0;
    quint8 fesValue = 0;
    quint8 lowerSpeed = 0;
    quint8 upperSpeed = 0;
    quint16 upperAngle = 0;
    quint16 lowerAngle = 0;
    qint8 upperBalance = 0;
    qint8 lowerBalance = 0;
    quint16 upperDistance = 0;
    quint16 lowerDistance = 0;
    quint8 emergency = 0;
    quint8 spasm = 0;
    quint16 upperPower = 0;
    quint16 lowerPower = 0;

    static RealTimeRecord fromFrame(const QByteArray &frame);

    bool carriesSpeeds() const { return frameSize >= SpeedFrameSize; }
    int fastestSpeed() const { return qMax(lowerSpeed, upperSpeed); }
};

Q_DECLARE_METATYPE(RealTimeRecord)

#endif // REALTIMERECORD_H
