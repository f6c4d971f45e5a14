/*
 * Checks a shown window widget by widget. check visits the window and each of its descendants that
 * is visible to it, is not a window of its own and has a positive width. checkWidget records a
 * finding for Chinese text with a half-width mark, a plain-text label whose text does not fit its
 * contents, a button whose size hint is wider than the button, and an enabled push or tool button
 * that is lower than MinTouchHeight or looks the same when set down. Each finding names its widget
 * by a path of object or class names up to the window.
 */
#include "layoutlint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace {

// Room the style leaves around a label's text is already outside contentsRect.
constexpr int Tolerance = 1;

bool isPlainText(const QLabel *label)
{
    // AutoText counts as plain only when Qt would not treat the text as rich text.
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

QString firstLine(const QString &text)
{
    // Keeps the text before the first newline, or the whole text when it has none.
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Chinese text takes full-width marks ("姓名：", "确认删除？"). These few are the
// system's own texts, kept as they were given.
const QStringList KeptAsGiven{
    QStringLiteral("左平衡:"), QStringLiteral("右平衡:"), QStringLiteral("报告日期:"), QStringLiteral("是否关机?"),
    QStringLiteral("确认选择当前用户?"), QStringLiteral("游戏正在运行中，确认退出吗?")};

bool halfWidthMarkInChinese(const QString &text)
{
    // The mark pattern needs a CJK ideograph or CJK punctuation directly before an ASCII ':' or
    // '?', so "Name:" never matches. Texts in KeptAsGiven and channel labels are exempt; a channel
    // label is the fixed word, a letter A-D, 1 or 2, and a colon.
    static const QRegularExpression mark(QStringLiteral("[\\x{4e00}-\\x{9fff}\\x{3000}-\\x{303f}][:?]"));
    static const QRegularExpression channel(QStringLiteral("^通道[A-D][12]:$"));
    return !KeptAsGiven.contains(text) && !channel.match(text).hasMatch() && mark.match(text).hasMatch();
}

// A tap shows at once: a push button looks different while it is held down.
// (A checkable one answers with its checked look as the finger lifts.)
bool showsPress(const QAbstractButton *constButton)
{
    // grab and setDown need a non-const button. The previous down state is put back afterwards, so
    // the check leaves the button as it found it.
    auto *button = const_cast<QAbstractButton *>(constButton);
    const QImage up = button->grab().toImage();
    const bool wasDown = button->isDown();
    button->setDown(true);
    const QImage down = button->grab().toImage();
    button->setDown(wasDown);
    // Whole images are compared, so a single differing pixel counts as a pressed look.
    return up != down;
}

} // namespace

QList<LayoutLint::Finding> LayoutLint::check(const QWidget *window)
{
    QList<Finding> findings;
    checkWidget(window, findings);
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        // Separate windows, widgets hidden relative to the window, and zero-width widgets are
        // skipped.
        if (child->isWindow() || !child->isVisibleTo(window) || child->width() <= 0)
            continue;
        checkWidget(child, findings);
    }
    return findings;
}

void LayoutLint::checkWidget(const QWidget *widget, QList<Finding> &findings)
{
    const auto *labelOrButton = qobject_cast<const QLabel *>(widget);
    const auto *anyButton = qobject_cast<const QAbstractButton *>(widget);
    // Only labels and buttons give text for the punctuation check. Other widgets give an empty
    // string, which the mark pattern cannot match.
    const QString shown = labelOrButton ? labelOrButton->text() : anyButton ? anyButton->text() : QString();
    if (halfWidthMarkInChinese(shown))
        findings.append({pathOf(widget), QStringLiteral("half-width punctuation in Chinese text"), firstLine(shown)});
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // Empty labels, labels showing a pixmap and rich-text labels are not measured, because
        // font metrics measure only plain text.
        if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || !isPlainText(label))
            return;
        // The margin is taken off every side of contentsRect: a 200x40 contents rectangle with
        // margin 4 leaves 192x32.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QFontMetrics metrics(label->font());
        if (label->wordWrap()) {
            // The very tall rectangle gives the wrapped text room to grow downward, so the
            // result's height is what the text needs at the label's width.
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
        // n lines need n line spacings minus the last leading: three lines with spacing 20 and
        // leading 2 need 58. The height may exceed the room by the font's descent, the width only
        // by Tolerance.
        const int height = lines.size() * metrics.lineSpacing() - metrics.leading();
        if (widest > room.width() + Tolerance || height > room.height() + metrics.descent())
            findings.append({pathOf(widget), QStringLiteral("text cut"), label->text()});
        return;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // Radio buttons and check boxes are left out of the width test. Any other button with text
        // whose size hint is more than one pixel wider than the button counts as cut.
        if (!button->text().isEmpty() && !qobject_cast<const QRadioButton *>(button)
            && !qobject_cast<const QCheckBox *>(button) && button->sizeHint().width() > button->width() + Tolerance)
            findings.append({pathOf(widget), QStringLiteral("text cut"), firstLine(button->text())});
        // The touch-size and pressed-look tests cover only push and tool buttons, and only enabled
        // ones.
        const bool pushed = qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button);
        if (pushed && button->isEnabled() && button->height() < MinTouchHeight)
            findings.append({pathOf(widget),
                             QStringLiteral("%1 px high, too small to touch").arg(button->height()),
                             firstLine(button->text())});
        // A button may say it has no look of its own when pressed (the login's
        // logo, whose taps the service engineer counts).
        const bool looks = button->property("pressLook").isNull() || button->property("pressLook").toBool();
        // A pressLook property that is set and false exempts the button, as does being checkable.
        // showsPress comes last in the condition, so its two grabs happen only when every other
        // test passes.
        if (pushed && looks && button->isEnabled() && !button->isCheckable() && !showsPress(button))
            findings.append({pathOf(widget), QStringLiteral("no pressed look"), firstLine(button->text())});
    }
}

QString LayoutLint::pathOf(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // An unnamed widget shows as its class name. The walk stops at the first window, so a path
        // starts at the window, for example "CMainWindow/QWidget/ok_Btn".
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w->isWindow())
            break;
    }
    return names.join(QLatin1Char('/'));
}
