#ifndef QINTPTR_H
#define QINTPTR_H

#include <QObject>

namespace QMLTcpSockets {

// A native socket descriptor handed from a server to the socket that takes
// the connection over; the scene language has no pointer-sized integer.
class QIntPtr : public QObject
{
    Q_OBJECT
public:
    explicit QIntPtr(qintptr descriptor = 0, QObject *parent = nullptr)
        : QObject(parent)
        , m_descriptor(descriptor)
    {
    }

    qintptr descriptor() const { return m_descriptor; }

private:
    qintptr m_descriptor;
};

} // namespace QMLTcpSockets

#endif // QINTPTR_H
