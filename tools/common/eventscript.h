#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Runs event command lines in order: strips '#' comments and blank lines,
// splits each line into a command name and its arguments, and holds back the
// following lines for the time a "wait MS" line asks for.
class EventScript : public QObject
{
    Q_OBJECT

public:
    explicit EventScript(QObject *parent = nullptr);

    // Reads the lines of a script file (UTF-8) into lines; an empty path
    // reads nothing and succeeds.
    static bool readFile(const QString &path, QStringList *lines, QString *error);

    void appendLine(const QString &line);
    void appendLines(const QStringList &lines);
    bool isWaiting() const;

signals:
    void commandReady(const QString &name, const QStringList &args, const QString &line);

private:
    void runPending();
    bool startWait(const QStringList &words);

    QStringList m_pending;
    QTimer m_waitTimer;
};
