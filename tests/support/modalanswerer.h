#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// Answers the modal message boxes the code under test raises, so the code keeps
// its real modal boxes: every few milliseconds it looks for a visible message
// box, records its title, text and buttons, and presses the wanted button (the
// box's default button, or its first one, when none is named). A box that has
// closed by itself before its answer was due is not answered; showing it again
// counts as a new box.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::NoButton,
                           QObject *parent = nullptr);

    // Leaves boxes open for ms milliseconds before answering them (0: at once).
    void setDelay(int ms) { m_delayMs = ms; }
    const QList<Seen> &seen() const { return m_seen; }
    int count(const QString &text) const;
    void clear() { m_seen.clear(); }

signals:
    void answered(const QString &title, const QString &text);

private slots:
    void slotPoll();

private:
    void answer(QMessageBox *box);

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QList<Seen> m_seen;
    // Boxes shown and not yet answered, with the number of their showing.
    QHash<QMessageBox *, QPair<QPointer<QMessageBox>, int>> m_pending;
    int m_showings = 0;
    int m_delayMs = 0;
};

#endif // MODALANSWERER_H
