/*
 * Polls the application's top-level widgets every 20 ms and answers dialogs by rules keyed on
 * their class name. answer, answerShowing, fill, forget and confirmDiscards edit those rules, and
 * slotPoll applies them. For each match it records a Seen entry, emits seenDialog and posts a
 * click on the rule's button. The answered widget goes into m_pressed and is watched through an
 * event filter until it hides, so it is answered once while it stays open.
 */
#include "dialogcloser.h"

#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

DialogCloser::DialogCloser(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &DialogCloser::slotPoll);
    m_timer.start();
}

DialogCloser::~DialogCloser()
{
    // The destructor waits only when confirmDiscards has set an unnoted QuestionDialog rule. It
    // waits up to DrainMs for the pressed widgets to hide or be deleted, and each check prunes the
    // null QPointers that deleted widgets leave.
    const auto discards = m_rules.constFind(QStringLiteral("QuestionDialog"));
    if (discards == m_rules.constEnd() || !discards->unnoted)
        return;
    static_cast<void>(QTest::qWaitFor(
        [this] {
            m_pressed.removeAll(QPointer<QWidget>());
            return m_pressed.isEmpty();
        },
        DrainMs));
}

void DialogCloser::answer(const QString &className, const QString &button, const QStringList &labels)
{
    // operator[] creates the rule when it is absent and keeps its other fields. So answer after
    // fill keeps the fills, and an earlier matchLabel stays in force.
    Rule &rule = m_rules[className];
    rule.button = button;
    rule.labels = labels;
}

void DialogCloser::answerShowing(const QString &className, const QString &button, const QString &label,
                                 const QString &text)
{
    Rule &rule = m_rules[className];
    rule.button = button;
    rule.labels = QStringList{label};
    rule.matchLabel = label;
    rule.matchText = text;
}

int DialogCloser::count(const QString &className, const QString &label, const QString &text) const
{
    int n = 0;
    for (const Seen &seen : m_seen)
        n += seen.className == className && seen.texts.value(label) == text ? 1 : 0;
    return n;
}

void DialogCloser::fill(const QString &className, const QHash<QString, QString> &lineEdits)
{
    m_rules[className].fills = lineEdits;
}

void DialogCloser::forget(const QString &className)
{
    m_rules.remove(className);
}

int DialogCloser::count(const QString &className) const
{
    int n = 0;
    for (const Seen &seen : m_seen)
        n += seen.className == className ? 1 : 0;
    return n;
}

void DialogCloser::confirmDiscards()
{
    Rule rule;
    rule.button = QStringLiteral("confirm_Btn");
    rule.unnoted = true;
    // insert replaces any QuestionDialog rule already registered, fills included.
    m_rules.insert(QStringLiteral("QuestionDialog"), rule);
}

void DialogCloser::slotPoll()
{
    // A dialog already answered is left alone until it has been hidden.
    m_pressed.removeAll(QPointer<QWidget>());
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || m_pressed.contains(widget))
            continue;
        const QString className = QString::fromLatin1(widget->metaObject()->className());
        const auto rule = m_rules.constFind(className);
        if (rule == m_rules.constEnd())
            continue;
        auto *button = widget->findChild<QAbstractButton *>(rule->button);
        if (!button)
            continue;
        if (!rule->matchLabel.isEmpty()) {
            auto *label = widget->findChild<QLabel *>(rule->matchLabel);
            if (!label || label->text() != rule->matchText)
                continue;
        }
        if (!rule->unnoted) {
            Seen seen{className, {}};
            for (const QString &name : rule->labels) {
                if (auto *label = widget->findChild<QLabel *>(name))
                    seen.texts.insert(name, label->text());
            }
            m_seen.append(seen);
            emit seenDialog(className, seen.texts);
        }
        for (auto it = rule->fills.constBegin(); it != rule->fills.constEnd(); ++it) {
            if (auto *edit = widget->findChild<QLineEdit *>(it.key()))
                edit->setText(it.value());
        }
        // Pressing may open the next dialog in a nested loop; post it.
        QPointer<QAbstractButton> target(button);
        QTimer::singleShot(m_delayMs, this, [target] {
            if (target)
                target->click();
        });
        m_pressed.append(widget);
        widget->installEventFilter(this);
        // At most one dialog is handled per tick; any others wait for the next timeout.
        return;
    }
}

bool DialogCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Leaving m_pressed on Hide lets a dialog shown again be answered again.
        m_pressed.removeAll(QPointer<QWidget>(widget));
        watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}
