/*
 * Turns a descriptor's bytes into text lines. start() watches the descriptor, each wake-up reads
 * one chunk into a buffer, and each complete line leaves through lineRead without its newline. End
 * of file or a read error emits a last unterminated line, then finished.
 */
#include "linereader.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
{
}

void LineReader::start()
{
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LineReader::readAvailable);
}

void LineReader::readAvailable()
{
    char chunk[4096];
    const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
    // Interrupted or not-yet-ready reads wait for the next notification; only 0 or another error
    // ends the stream.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        finish();
        return;
    }
    m_buffer.append(chunk, int(count));
    emitCompleteLines();
}

void LineReader::emitCompleteLines()
{
    int end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        emit lineRead(QString::fromUtf8(line));
    }
}

void LineReader::finish()
{
    m_notifier->setEnabled(false);
    if (!m_buffer.isEmpty())
        emit lineRead(QString::fromUtf8(m_buffer));
    m_buffer.clear();
    emit finished();
}
