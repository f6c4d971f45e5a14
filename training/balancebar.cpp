/*
 * Paints the left/right pedalling balance as one rounded bar split at the left share, with a
 * middle mark for equal pull; the setters clamp and repaint only when a value changes.
 */
#include "training/balancebar.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor LeftColour(47, 128, 237);
const QColor RightColour(242, 153, 74);
const QColor StaleColour(169, 178, 188);
const QColor MiddleMark(31, 45, 61);
}

BalanceBar::BalanceBar(QWidget *parent)
    : QWidget(parent)
{
    // The rounded ends leave the corners unpainted, so the widget must not claim to paint every
    // pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BalanceBar::setLeftShare(int percent)
{
    // Out-of-range shares are clamped, so 130 fills the whole bar with the left colour; an
    // unchanged value skips the repaint.
    percent = qBound(0, percent, 100);
    if (percent == m_left)
        return;
    m_left = percent;
    update();
}

void BalanceBar::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    update();
}

QSize BalanceBar::sizeHint() const
{
    return QSize(350, 30);
}

void BalanceBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar is 4 px shorter than the widget at top and bottom, so the middle mark, drawn over
    // the full height, stands out.
    const QRectF bar = QRectF(rect()).adjusted(0, 4, 0, -4);
    const qreal radius = bar.height() / 2;
    QPainterPath outline;
    outline.addRoundedRect(bar, radius, radius);
    // Clipping to the rounded outline gives the two plain rectangles rounded ends.
    painter.setClipPath(outline);
    // For example, width 350 and a left share of 40 put the split 140 px right of the bar's left
    // edge.
    const qreal split = bar.left() + bar.width() * m_left / 100.0;
    painter.fillRect(QRectF(bar.left(), bar.top(), split - bar.left(), bar.height()),
                     m_stale ? StaleColour : LeftColour);
    painter.fillRect(QRectF(split, bar.top(), bar.right() - split, bar.height()),
                     m_stale ? StaleColour.lighter(115) : RightColour);
    // Unclipped, the middle mark may reach past the bar's rounded outline.
    painter.setClipping(false);
    // The middle: equal pull on both sides.
    painter.setPen(QPen(MiddleMark, 3));
    const qreal middle = bar.center().x();
    painter.drawLine(QPointF(middle, rect().top()), QPointF(middle, rect().bottom()));
}
