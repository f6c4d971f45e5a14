#include "platform/keyboardplacement.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>

int KeyboardPlacement::liftFor(const QRect &field, const QRect &form, int freeTop, int freeBottom)
{
    const int keepBottom = std::max(field.bottom(), form.bottom()) + Margin;
    int lift = std::max(0, keepBottom - freeBottom);
    // The field itself must stay on the screen, the rest of the form if it can.
    lift = std::min(lift, std::max(0, field.top() - Margin - freeTop));
    return std::max(lift, std::max(0, field.bottom() + Margin - freeBottom));
}

namespace {
QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}
}

QRect KeyboardPlacement::formAround(const QWidget *field)
{
    const QRect place = onScreen(field);
    for (const QWidget *panel = field->parentWidget(); panel && !panel->isWindow(); panel = panel->parentWidget()) {
        // A button beside the field (搜索) is its form's; without one, the
        // buttons below it (登录, 保存 and 取消) are.
        QRect beside;
        QRect below;
        for (const QPushButton *button : panel->findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(field->window()) || button->window() != field->window())
                continue;
            const QRect rect = onScreen(button);
            if (rect.bottom() < place.top())
                continue;
            if (rect.top() <= place.bottom())
                beside |= rect;
            else
                below |= rect;
        }
        if (beside.isValid())
            return place | beside;
        if (below.isValid())
            return place | below;
    }
    return place;
}
