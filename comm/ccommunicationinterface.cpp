#include "comm/ccommunicationinterface.h"

CCommunicationInterface::CCommunicationInterface(QObject *parent)
    : QObject(parent)
{
}
