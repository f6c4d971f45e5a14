/*
 * Holds the values that pages pass to each other. One process-wide instance is made on the first
 * call to getInstance. Channel currents sit in a fixed array of ChannelCount entries, and every
 * index is checked against that range. The training record and the currents reach listeners by
 * signal.
 */
#include "training/icemodule.h"

#include "app/logcategories.h"

IceModule *IceModule::getInstance()
{
    static IceModule *instance = new IceModule;
    return instance;
}

IceModule::IceModule(QObject *parent)
    : QObject(parent)
{
    TrainingTypes::registerMetaTypes();
}

void IceModule::setBicycleParam(ST_BicycleParam param)
{
    emit signalSetBicycleParam(param);
}

void IceModule::setTrainKind(quint8 kind)
{
    m_trainKind = kind;
    qCDebug(lcTraining).noquote() << QStringLiteral("游戏类型：") << kind;
}

void IceModule::setChannelCurrent(int index, int value)
{
    // An index outside 0..7 is logged and dropped, so the array is never written out of range.
    if (index < 0 || index >= ChannelCount) {
        qCWarning(lcTraining) << "channel index out of range" << index;
        return;
    }
    m_channelCurrents[size_t(index)] = value;
}

int IceModule::channelCurrent(int index) const
{
    return index >= 0 && index < ChannelCount ? m_channelCurrents[size_t(index)] : 0;
}

void IceModule::emitChannelCurrents()
{
    for (int current : m_channelCurrents)
        qCDebug(lcTraining).noquote() << QStringLiteral("电流") << current;
    emit signalSetFesBParam(m_channelCurrents.data(), ChannelCount);
}
