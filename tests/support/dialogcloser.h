#ifndef DIALOGCLOSER_H
#define DIALOGCLOSER_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers the code under test's own modal dialogs, as a person would: every few
// milliseconds it looks for a visible top-level widget of a registered class,
// notes what it showed (its class and the texts of chosen labels) and presses
// the registered button by its object name.
class DialogCloser : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString className;
        QHash<QString, QString> texts;
    };

    explicit DialogCloser(QObject *parent = nullptr);
    // With discards confirmed, waits (a few seconds at most) until the
    // dialogs it answered are gone: a report's question comes after its
    // button was pressed.
    ~DialogCloser() override;

    // Presses `button` on every visible `className` dialog, after noting the
    // texts of the named labels.
    void answer(const QString &className, const QString &button, const QStringList &labels = {});
    // Presses `button` only on the `className` dialogs whose label `label`
    // shows `text`; the others are left open.
    void answerShowing(const QString &className, const QString &button, const QString &label,
                       const QString &text);
    // Types the given texts into the named line edits before pressing.
    void fill(const QString &className, const QHash<QString, QString> &lineEdits);
    void forget(const QString &className);
    // Confirms the question that 不保存 or ✕ of a new report asks, without
    // noting it among the dialogs seen.
    void confirmDiscards();
    // Leaves each dialog open for ms milliseconds before pressing (0: at once),
    // as a person who reads it first would.
    void setDelay(int ms) { m_delayMs = ms; }
    const QList<Seen> &seen() const { return m_seen; }
    int count(const QString &className) const;
    // The dialogs of that class seen with `text` in their label `label`.
    int count(const QString &className, const QString &label, const QString &text) const;
    void clear() { m_seen.clear(); }

signals:
    // A dialog was seen and its button is about to be pressed.
    void seenDialog(const QString &className, const QHash<QString, QString> &texts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotPoll();

private:
    static constexpr int DrainMs = 5000;

    struct Rule
    {
        QString button;
        QStringList labels;
        QHash<QString, QString> fills;
        QString matchLabel;
        QString matchText;
        bool unnoted = false;
    };

    QHash<QString, Rule> m_rules;
    QList<Seen> m_seen;
    QList<QPointer<QWidget>> m_pressed;
    QTimer m_timer;
    int m_delayMs = 0;
};

#endif // DIALOGCLOSER_H
