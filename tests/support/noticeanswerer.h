#ifndef NOTICEANSWERER_H
#define NOTICEANSWERER_H

#include "dialogcloser.h"

#include <QList>
#include <QObject>
#include <QString>

// Answers the console's notice cards (NoticeDialog) with their button, as a
// person would, noting the title and the text of each.
class NoticeAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
    };

    explicit NoticeAnswerer(QObject *parent = nullptr);

    // Leaves each notice open for ms milliseconds before answering it.
    void setDelay(int ms) { m_closer.setDelay(ms); }
    QList<Seen> seen() const;
    int count(const QString &text) const;
    void clear() { m_closer.clear(); }

private:
    DialogCloser m_closer;
};

#endif // NOTICEANSWERER_H
