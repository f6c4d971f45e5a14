#ifndef LOGFILE_H
#define LOGFILE_H

#include <QFile>
#include <QString>
#include <QtGlobal>

// Keeps the diagnostics in a size-limited file in the installation directory as
// well as on the standard error output. When the file grows past the limit it is
// renamed to "<name>.1" (replacing the previous one) and a new file is begun.
class LogFile
{
public:
    static const char *const DefaultPath;
    static const qint64 DefaultLimit = 2 * 1024 * 1024;

    // Installs the message handler; call once, before the application object exists.
    static void install(const QString &path = QString::fromLatin1(DefaultPath),
                        qint64 limit = DefaultLimit);

    LogFile(const QString &path, qint64 limit);

    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);
    static QString formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message);

private:
    bool ensureOpen();
    void rotate();

    QFile m_file;
    qint64 m_limit;
};

#endif // LOGFILE_H
