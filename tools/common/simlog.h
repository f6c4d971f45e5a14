#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The simulator's log: time-stamped lines on stdout (flushed at once, readers
// sit on a pipe) and, when asked, appended to a file as well.
class SimLog
{
public:
    bool openFile(const QString &path, QString *error);

    void ready(const QString &endpoint);
    void received(const QByteArray &frame);
    void junk(const QByteArray &bytes);
    void sent(const QByteArray &bytes);
    void event(const QString &text);
    // "TAG AA 02 ...": bytes under a tag of the caller's choice.
    void tagged(const QString &tag, const QByteArray &bytes);
    // "TAG text": a text message under a tag of the caller's choice.
    void text(const QString &tag, const QString &text);

    static QString hex(const QByteArray &bytes);

private:
    void stamped(const QString &text);
    void write(const QString &line);

    QFile m_file;
};
