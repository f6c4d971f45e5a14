#ifndef LAYOUTLINT_H
#define LAYOUTLINT_H

#include <QList>
#include <QString>

class QWidget;

// Looks over a shown window the way a reviewer looks at its picture: texts
// that do not fit their label or button (cut or elided: a long patient name
// on its chip), half-width ":" or "?" in Chinese text, buttons too small to
// hit with a finger, and buttons that do not change while pressed.
class LayoutLint
{
public:
    struct Finding
    {
        QString widget;
        QString problem;
        QString text;
    };

    static constexpr int MinTouchHeight = 48;

    static QList<Finding> check(const QWidget *window);

private:
    static void checkWidget(const QWidget *widget, QList<Finding> &findings);
    static QString pathOf(const QWidget *widget);
};

#endif // LAYOUTLINT_H
