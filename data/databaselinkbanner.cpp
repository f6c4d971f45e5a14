/*
 * A red strip centred near the top of its parent, shown while DatabaseLinkWatch reports the server
 * link lost. It is built hidden, shown and raised on signalLinkLost, hidden on signalLinkRestored,
 * and its text is set again whenever the language changes.
 */
#include "data/databaselinkbanner.h"

#include "data/databaselinkwatch.h"

#include <QEvent>

DatabaseLinkBanner::DatabaseLinkBanner(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("databaseLink_Label"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("#databaseLink_Label { background: rgba(192, 57, 43, 230); color: white;"
                                 " font-size: 20px; border-radius: 10px; padding: 4px 16px; }"));
    // Clicks pass through to the widgets beneath the strip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    showText();
    place();
    hide();
    DatabaseLinkWatch *watch = DatabaseLinkWatch::getInstance();
    connect(watch, &DatabaseLinkWatch::signalLinkLost, this, &DatabaseLinkBanner::slotLinkLost);
    connect(watch, &DatabaseLinkWatch::signalLinkRestored, this, &QWidget::hide);
    // A banner made after the link was already lost shows at once instead of waiting for the next
    // signal.
    if (watch->isLinkLost())
        slotLinkLost();
}

void DatabaseLinkBanner::slotLinkLost()
{
    // Placed again on each showing, so a parent resized since construction still gets the strip
    // centred.
    place();
    show();
    raise();
}

void DatabaseLinkBanner::place()
{
    // For example, a parent 1280 wide gives x = (1280 - 1100) / 2 = 90 and y = 8. Without a parent
    // the width is taken as Width, giving x = 0.
    const int parentWidth = parentWidget() ? parentWidget()->width() : Width;
    setGeometry((parentWidth - Width) / 2, Top, Width, Height);
}

void DatabaseLinkBanner::showText()
{
    setText(tr("与数据库服务器的连接已中断，正在重新连接。训练可以照常进行，报告会暂存在本机。"));
}

void DatabaseLinkBanner::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showText();
    QLabel::changeEvent(event);
}
