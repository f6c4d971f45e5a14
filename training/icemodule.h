#ifndef ICEMODULE_H
#define ICEMODULE_H

#include "training/trainingtypes.h"

#include <QObject>
#include <QString>

#include <array>

// The parameter hub: pages that do not know each other exchange training state
// here. The set-up pages hand the training record and the FES channel currents
// to the run page, the run page publishes the controller's link and emergency
// state, and the settings page passes the torque level. It holds values and
// re-emits signals; it has no logic of its own. GUI thread only.
class IceModule : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 8;

    static IceModule *getInstance();

    // A separate hub with the initial values; the process uses getInstance().
    explicit IceModule(QObject *parent = nullptr);

    void setBicycleParam(ST_BicycleParam param);

    void setConnected(quint8 connected) { m_connected = connected; }
    quint8 isConnected() const { return m_connected; }
    void setEmergency(quint8 emergency) { m_emergency = emergency; }
    quint8 isEmergency() const { return m_emergency; }
    void setTorqueLevel(quint8 level) { m_torqueLevel = level; }
    quint8 getTorqueLevel() const { return m_torqueLevel; }
    void setLowVersion(const QString &version) { m_lowVersion = version; }
    QString getLowVersion() const { return m_lowVersion; }
    void setTrainKind(quint8 kind);
    quint8 getTrainKind() const { return m_trainKind; }

    // Channel index 0-7 = A1, A2, B1, B2, C1, C2, D1, D2 (2 x box + channel - 3).
    void setChannelCurrent(int index, int value);
    int channelCurrent(int index) const;
    void emitChannelCurrents();

signals:
    void signalSetBicycleParam(ST_BicycleParam param);
    void signalSetFesAParam(int *data, int size);
    void signalSetFesBParam(int *data, int size);

private:
    quint8 m_connected = 1;
    quint8 m_emergency = 0;
    quint8 m_torqueLevel = 0;
    QString m_lowVersion;
    quint8 m_trainKind = E_TRAIN_KIND_CYCLING;
    std::array<int, ChannelCount> m_channelCurrents{};
};

#endif // ICEMODULE_H
