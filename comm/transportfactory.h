#ifndef TRANSPORTFACTORY_H
#define TRANSPORTFACTORY_H

class CCommunicationInterface;
class QObject;

// Creates the transport chosen by config.xml's communicateType: 0 serial,
// 1 UDP, 2 TCP client; any other value gives no transport (nullptr).
CCommunicationInterface *createTransport(int communicateType, QObject *parent = nullptr);

#endif // TRANSPORTFACTORY_H
