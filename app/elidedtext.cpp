#include "app/elidedtext.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
constexpr int IconGap = 4; // between a push button's icon and its text
}

void ElidedText::setButtonText(QAbstractButton *button, const QString &text)
{
    // The style sheet's padding and font come with polishing.
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    if (!button->icon().isNull())
        room -= button->iconSize().width() + IconGap;
    const QString shown = button->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room));
    button->setText(shown);
    button->setToolTip(shown == text ? QString() : text);
}
