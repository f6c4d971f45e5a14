#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Reads text lines from a file descriptor (the simulator's stdin) without
// blocking the event loop. At end of file it reports finished and stops.
class LineReader : public QObject
{
    Q_OBJECT

public:
    explicit LineReader(int fd, QObject *parent = nullptr);

    void start();

signals:
    void lineRead(const QString &line);
    void finished();

private:
    void readAvailable();
    void emitCompleteLines();
    void finish();

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
};
