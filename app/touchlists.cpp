/*
 * Installs one application-wide event filter that acts when a widget is polished. Combo boxes get
 * a QStyledItemDelegate, as in TouchCombos. Every item view, a combo box's drop-down list
 * included, gets QScroller touch scrolling with overshoot turned off. StartUp installs the filter
 * after the style sheet is applied.
 */
#include "app/touchlists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScroller>
#include <QStyledItemDelegate>

namespace {
// A swipe moves the list with the finger and coasts on a little (a tap while it
// coasts stops it); it does not pull the list past its ends.
void makeSwipeable(QAbstractItemView *view)
{
    // Polish can reach a view more than once; the property marks the view so the gesture is
    // grabbed and the scroller properties are set only once.
    if (view->property("touchScrolling").toBool())
        return;
    view->setProperty("touchScrolling", true);
    // Per-pixel scrolling lets the content follow the finger instead of jumping by whole rows.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(view->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(view->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.4);
    scroller->setScrollerProperties(properties);
}
}

TouchLists::TouchLists(QObject *parent)
    : QObject(parent)
{
}

void TouchLists::install()
{
    // The filter is a child of qApp, so it goes away with the application, after which the
    // QPointer reads null. Before a QApplication exists, the call does nothing.
    static QPointer<TouchLists> installed;
    if (installed || !qApp)
        return;
    installed = new TouchLists(qApp);
    qApp->installEventFilter(installed);
}

bool TouchLists::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            if (!qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
                combo->setItemDelegate(new QStyledItemDelegate(combo));
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(watched))
            makeSwipeable(view);
    }
    // The event is never swallowed: the base filter returns false, so the widget still handles it.
    return QObject::eventFilter(watched, event);
}
