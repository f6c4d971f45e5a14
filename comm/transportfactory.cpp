/*
 * Maps the configured transport number to a new transport under the given parent. An unknown
 * number is logged and gives null, so callers must check the result before using it.
 */
#include "comm/transportfactory.h"

#include "app/logcategories.h"
#include "comm/cserialportinterface.h"
#include "comm/ctcpsocketinterface.h"
#include "comm/cudpinterface.h"

CCommunicationInterface *createTransport(int communicateType, QObject *parent)
{
    switch (communicateType) {
    case 0: return new CSerialportInterface(parent);
    case 1: return new CUdpInterface(parent);
    case 2: return new CTcpSocketInterface(parent);
    default:
        qCWarning(lcComm) << "no transport for communicateType" << communicateType;
        return nullptr;
    }
}
