#include "platform/singleinstanceguard.h"

#include "app/logcategories.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : m_name(QStringLiteral("velmorant.%1.uid%2").arg(key).arg(::getuid()))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

// The socket is bound and never listens: the bound name is the guard. The
// kernel drops it with the process's last descriptor; close-on-exec keeps the
// programs the console starts (the games) from holding it on.
SingleInstanceGuard::State SingleInstanceGuard::acquire()
{
    if (isHeld())
        return State::Free;
    const QByteArray name = m_name.toUtf8();
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte and is not a path.
    if (name.size() + 1 > int(sizeof address.sun_path)) {
        m_errorString = QStringLiteral("the guard's name is too long");
        return State::Failed;
    }
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_errorString = QStringLiteral("socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return State::Failed;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EADDRINUSE)
            return State::OtherInstanceRunning;
        m_errorString = QStringLiteral("bind: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
        return State::Failed;
    }
    m_fd = fd;
    qCInfo(lcPlatform).noquote() << "single-instance guard held:" << m_name;
    return State::Free;
}

void SingleInstanceGuard::release()
{
    if (!isHeld())
        return;
    ::close(m_fd);
    m_fd = -1;
}
