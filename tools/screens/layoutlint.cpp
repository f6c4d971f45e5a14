#include "layoutlint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace {

// Room the style leaves around a label's text is already outside contentsRect.
constexpr int Tolerance = 1;

bool isPlainText(const QLabel *label)
{
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

QList<LayoutLint::Finding> LayoutLint::check(const QWidget *window)
{
    QList<Finding> findings;
    checkWidget(window, findings);
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow() || !child->isVisibleTo(window) || child->width() <= 0)
            continue;
        checkWidget(child, findings);
    }
    return findings;
}

void LayoutLint::checkWidget(const QWidget *widget, QList<Finding> &findings)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || !isPlainText(label))
            return;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QFontMetrics metrics(label->font());
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                      Qt::TextWordWrap | int(label->alignment()), label->text());
            if (needed.height() > room.height() + Tolerance || needed.width() > room.width() + Tolerance)
                findings.append({pathOf(widget), QStringLiteral("text cut (wrapped)"), label->text()});
            return;
        }
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        const int height = lines.size() * metrics.lineSpacing() - metrics.leading();
        if (widest > room.width() + Tolerance || height > room.height() + metrics.descent())
            findings.append({pathOf(widget), QStringLiteral("text cut"), label->text()});
        return;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (!button->text().isEmpty() && !qobject_cast<const QRadioButton *>(button)
            && !qobject_cast<const QCheckBox *>(button) && button->sizeHint().width() > button->width() + Tolerance)
            findings.append({pathOf(widget), QStringLiteral("text cut"), firstLine(button->text())});
        if ((qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button))
            && button->isEnabled() && button->height() < MinTouchHeight)
            findings.append({pathOf(widget),
                             QStringLiteral("%1 px high, too small to touch").arg(button->height()),
                             firstLine(button->text())});
    }
}

QString LayoutLint::pathOf(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w->isWindow())
            break;
    }
    return names.join(QLatin1Char('/'));
}
