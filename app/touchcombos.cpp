/*
 * Installs one application-wide event filter. As each combo box is polished, the filter swaps its
 * drop-down's delegate for a QStyledItemDelegate, so the style sheet's item rules apply.
 */
#include "app/touchcombos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QStyledItemDelegate>

TouchCombos::TouchCombos(QObject *parent)
    : QObject(parent)
{
}

void TouchCombos::install()
{
    static QPointer<TouchCombos> installed;
    if (installed || !qApp)
        return;
    installed = new TouchCombos(qApp);
    qApp->installEventFilter(installed);
}

bool TouchCombos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        auto *combo = qobject_cast<QComboBox *>(watched);
        // A delegate that already is a QStyledItemDelegate, or derives from one, is kept as it is.
        if (combo && !qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
            combo->setItemDelegate(new QStyledItemDelegate(combo));
    }
    return QObject::eventFilter(watched, event);
}
