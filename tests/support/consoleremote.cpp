// Loaded into the installed console (LD_PRELOAD) by the end-to-end test: a
// remote hand that takes one command line at a time on the console's standard
// input and acts on the console's widgets by their class and object names, as
// a therapist's finger would. Each command is tried every 50 ms until it can
// be done or 15 s have passed; the answer is one line on the standard output:
// "REMOTE ok <verb> [text]" or "REMOTE fail <verb> <why>".
//
//   shown  CLASS                  a widget of the class (or object name; "A|B" for
//                                 either) is visible
//   gone   CLASS                  none is visible
//   click  CLASS BUTTON           presses a visible, enabled button inside it
//   force  CLASS BUTTON           presses an enabled button that the page keeps hidden
//   type   CLASS FIELD TEXT...    replaces a line edit's (or text edit's) text
//   combo  CLASS BOX INDEX        chooses an entry of a combo box
//   text   CLASS NAME             answers a label's, button's or field's text
//   expect CLASS NAME TEXT...     waits until that text is TEXT
//   tap    CLASS WIDGET           taps the middle of a widget
//   cell   CLASS TABLE ROW COL    taps a cell of a table
//   qml    CLASS ITEM             taps an item of the declarative scene inside it
//   scene  CLASS PROPERTY         answers a property of the declarative scene's root inside it
//   sceneset CLASS PROPERTY N     sets a whole-number property of that root
//   freeze MS                     holds the console's GUI thread for MS milliseconds (a
//                                 database that does not answer, a flood of input); the
//                                 answer comes after it
//   where  CLASS NAME             answers a widget's place on the screen and its window
//   screen FILE                   saves the whole screen
//   front                         brings the console's windows above every other
//                                 program's, their own order kept (two consoles on
//                                 one screen: the next tap lands in this one); done
//                                 once it shows a window and all it shows are mapped
//
// Under X a press or tap is a real pointer click at the widget's place on the
// screen (XTEST), delivered by the X server to whatever window is on top
// there. A button that has not felt its click after three seconds is pressed
// directly, and a line "REMOTE note ..." says so.
// Elsewhere the press is posted to the widget. Either way it returns at once:
// a press that opens a modal dialog does not block, and the next command can
// answer that dialog. It knows the console only by the names of its widgets.

#include "xserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int PollMs = 50;
constexpr int GiveUpMs = 15000;
constexpr int LostClickMs = 3000;

void answer(const QString &line)
{
    std::printf("REMOTE %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A name may list alternatives: "TrainReport|TrainReportTwoThree".
bool matches(const QWidget *widget, const QString &names)
{
    const QString className = QLatin1String(widget->metaObject()->className());
    for (const QString &name : names.split(QLatin1Char('|'))) {
        if (widget->objectName() == name || className == name)
            return true;
    }
    return false;
}

// The visible widget of that class or name; one inside the active modal
// dialog first, since that is the one a finger can reach.
QWidget *visibleWidget(const QString &name)
{
    QWidget *found = nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!matches(widget, name) || !widget->isVisible())
            continue;
        if (modal && (widget == modal || modal->isAncestorOf(widget)))
            return widget;
        if (!found)
            found = widget;
    }
    return found;
}

template<typename T>
T *childOf(const QString &within, const QString &name)
{
    QWidget *parent = visibleWidget(within);
    return parent ? parent->findChild<T *>(name) : nullptr;
}

// Fake pointer input through a connection of its own, under X only.
XServer *xPointer()
{
    static XServer *server = QGuiApplication::platformName() == QLatin1String("xcb") ? new XServer : nullptr;
    return server && server->isValid() ? server : nullptr;
}

void postTap(QWidget *target, const QPoint &at)
{
    const QPoint global = target->mapToGlobal(at);
    if (XServer *x = xPointer()) {
        x->tap(global);
        return;
    }
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return field->text();
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->currentText();
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        return edit->toPlainText();
    return QString();
}

// One command, split into its verb and arguments; the last argument of
// "type" and "expect" is the rest of the line.
struct Command
{
    QString line;
    QString verb;
    QStringList args;
    // The line after the verb and `from` arguments, its spaces kept.
    QString rest(int from) const
    {
        int at = 0;
        for (int skip = 0; skip <= from; ++skip) {
            while (at < line.size() && line.at(at) == QLatin1Char(' '))
                ++at;
            while (at < line.size() && line.at(at) != QLatin1Char(' '))
                ++at;
        }
        return line.mid(at + 1);
    }
};

class Remote : public QObject
{
public:
    Remote()
        : m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &Remote::readInput);
        m_timer.setInterval(PollMs);
        connect(&m_timer, &QTimer::timeout, this, &Remote::poll);
        m_timer.start();
    }

private:
    void readInput()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);
            return;
        }
        m_pending.append(buffer, int(got));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (!line.isEmpty())
                m_queue << line;
        }
    }

    void poll()
    {
        if (m_current.verb.isEmpty()) {
            if (m_queue.isEmpty())
                return;
            const QString line = m_queue.takeFirst();
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            m_current = {line, parts.first(), parts.mid(1)};
            m_clock.start();
        }
        QString result;
        QString why;
        if (attempt(m_current, result, why)) {
            answer(QStringLiteral("ok %1%2").arg(m_current.verb, result.isNull() ? QString() : QLatin1Char(' ') + result));
            m_current = {};
        } else if (m_clock.elapsed() > GiveUpMs) {
            answer(QStringLiteral("fail %1 %2").arg(m_current.verb, why));
            m_current = {};
            disconnect(m_pressedConnection);
            m_clickSent = false;
        }
    }

    bool attempt(const Command &command, QString &result, QString &why)
    {
        const QStringList &a = command.args;
        const QString within = a.value(0);
        why = QStringLiteral("%1 %2 not ready").arg(within, a.value(1));
        if (command.verb == QLatin1String("shown"))
            return visibleWidget(within) != nullptr;
        if (command.verb == QLatin1String("gone"))
            return visibleWidget(within) == nullptr;
        if (command.verb == QLatin1String("click") || command.verb == QLatin1String("force"))
            return press(childOf<QAbstractButton>(within, a.value(1)), command.verb == QLatin1String("click"), why);
        if (command.verb == QLatin1String("type"))
            return type(childOf<QWidget>(within, a.value(1)), command.rest(2));
        if (command.verb == QLatin1String("combo")) {
            auto *box = childOf<QComboBox>(within, a.value(1));
            if (!box || !box->isEnabled())
                return false;
            box->setCurrentIndex(a.value(2).toInt());
            return true;
        }
        if (command.verb == QLatin1String("text") || command.verb == QLatin1String("expect")) {
            auto *widget = childOf<QWidget>(within, a.value(1));
            if (!widget)
                return false;
            result = textOf(widget);
            why = QStringLiteral("text is \"%1\"").arg(result);
            return command.verb == QLatin1String("text") || result == command.rest(2);
        }
        if (command.verb == QLatin1String("tap")) {
            auto *widget = childOf<QWidget>(within, a.value(1));
            if (!widget || !widget->isVisible() || !widget->isEnabled())
                return false;
            postTap(widget, widget->rect().center());
            return true;
        }
        if (command.verb == QLatin1String("cell"))
            return tapCell(childOf<QTableWidget>(within, a.value(1)), a.value(2).toInt(), a.value(3).toInt());
        if (command.verb == QLatin1String("qml"))
            return tapSceneItem(childOf<QQuickWidget>(within, QString()), a.value(1));
        if (command.verb == QLatin1String("scene") || command.verb == QLatin1String("sceneset")) {
            auto *view = childOf<QQuickWidget>(within, QString());
            QQuickItem *root = view ? view->rootObject() : nullptr;
            if (!root)
                return false;
            if (command.verb == QLatin1String("sceneset"))
                root->setProperty(qPrintable(a.value(1)), a.value(2).toInt());
            result = root->property(qPrintable(a.value(1))).toString();
            return true;
        }
        if (command.verb == QLatin1String("freeze")) {
            QThread::msleep(static_cast<unsigned long>(within.toInt()));
            return true;
        }
        if (command.verb == QLatin1String("where")) {
            auto *widget = childOf<QWidget>(within, a.value(1));
            if (!widget)
                return false;
            const QRect r(widget->mapToGlobal(QPoint()), widget->size());
            result = QStringLiteral("%1,%2 %3x%4 %5").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                         .arg(QLatin1String(widget->window()->metaObject()->className()));
            return true;
        }
        if (command.verb == QLatin1String("front"))
            return bringToFront();
        if (command.verb == QLatin1String("screen")) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(within);
            return true;
        }
        why = QStringLiteral("unknown verb");
        return false;
    }

    // A click under X is done once the button felt it: a button covered by
    // another window never does, and the answer names what lay on top.
    bool press(QAbstractButton *button, bool mustBeVisible, QString &why)
    {
        if (m_clickSent) {
            // A button pressed may be gone with its dialog by now.
            if (m_pressed) {
                disconnect(m_pressedConnection);
                m_clickSent = false;
                return true;
            }
            if (!m_pressing) {
                why = QStringLiteral("the button went before it was pressed");
                return false;
            }
            // A click lost on its way is told, and the button pressed directly.
            if (m_pressClock.elapsed() > LostClickMs) {
                answer(QStringLiteral("note the click did not reach %1").arg(m_pressing->objectName()));
                disconnect(m_pressedConnection);
                m_clickSent = false;
                QPointer<QAbstractButton> target = m_pressing;
                QTimer::singleShot(0, target, [target] {
                    if (target)
                        target->click();
                });
                return true;
            }
            const QWidget *onTop = QApplication::widgetAt(m_pressing->mapToGlobal(m_pressing->rect().center()));
            why = QStringLiteral("the click did not reach %1; at its place: %2")
                      .arg(m_pressing->objectName(),
                           onTop ? QLatin1String(onTop->metaObject()->className()) + QLatin1Char(' ')
                                       + onTop->objectName()
                                 : QStringLiteral("no window of the console"));
            return false;
        }
        if (!button || !button->isEnabled() || (mustBeVisible && !button->isVisible()))
            return false;
        if (mustBeVisible && xPointer()) {
            m_pressing = button;
            m_pressed = false;
            m_clickSent = true;
            m_pressClock.start();
            m_pressedConnection = connect(button, &QAbstractButton::pressed, this, [this] { m_pressed = true; });
            xPointer()->tap(button->mapToGlobal(button->rect().center()));
            return false;
        }
        QPointer<QAbstractButton> target = button;
        QTimer::singleShot(0, target, [target] {
            if (target)
                target->click();
        });
        return true;
    }

    // Without a window manager nothing raises a window but the program itself:
    // the console's shown windows are raised in the order they stand, bottom
    // first. Done once it shows a window, the X server has mapped every window
    // it shows (one mapped later would land on top), and no other program's
    // window stands above any of them.
    static bool bringToFront()
    {
        XServer *x = xPointer();
        if (!x)
            return true;
        QSet<WId> ours;
        const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            if (window->isVisible() && window->handle())
                ours.insert(window->winId());
        }
        QList<WId> ourStack;
        bool inFront = true;
        for (const WId id : x->mappedStack()) {
            if (ours.contains(id))
                ourStack << id;
            else if (!ourStack.isEmpty())
                inFront = false;
        }
        if (ours.isEmpty() || ourStack.size() < ours.size())
            return false;
        if (inFront)
            return true;
        for (const WId id : qAsConst(ourStack)) {
            for (QWindow *window : windows) {
                if (window->handle() && window->winId() == id)
                    window->raise();
            }
        }
        return false;
    }

    static bool type(QWidget *field, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            line->setText(text);
            return true;
        }
        if (auto *edit = qobject_cast<QTextEdit *>(field)) {
            edit->setPlainText(text);
            return true;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
            plain->setPlainText(text);
            return true;
        }
        return false;
    }

    static bool tapCell(QTableWidget *table, int row, int column)
    {
        if (!table || !table->isVisible() || row >= table->rowCount() || column >= table->columnCount())
            return false;
        const QRect cell = table->visualRect(table->model()->index(row, column));
        if (cell.isEmpty())
            return false;
        postTap(table->viewport(), cell.center());
        return true;
    }

    // An item by its object name, among the items of the scene (a
    // repeater's items are the scene's, not the repeater's children).
    static QQuickItem *sceneItem(QQuickItem *item, const QString &name)
    {
        if (!item || item->objectName() == name)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = sceneItem(child, name))
                return found;
        }
        return nullptr;
    }

    static bool tapSceneItem(QQuickWidget *view, const QString &name)
    {
        QQuickItem *root = view && view->isVisible() ? view->rootObject() : nullptr;
        auto *item = root ? sceneItem(root, name) : nullptr;
        if (!item || !item->isVisible() || !item->isEnabled())
            return false;
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        postTap(view, middle.toPoint());
        return true;
    }

    QPointer<QAbstractButton> m_pressing;
    bool m_pressed = false;
    bool m_clickSent = false;
    QElapsedTimer m_pressClock;
    QMetaObject::Connection m_pressedConnection;
    QSocketNotifier m_input;
    QByteArray m_pending;
    QStringList m_queue;
    Command m_current;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

void startRemote()
{
    auto *remote = new Remote;
    remote->setParent(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startRemote)
