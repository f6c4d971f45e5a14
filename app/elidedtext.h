#ifndef ELIDEDTEXT_H
#define ELIDEDTEXT_H

#include <QString>

class QAbstractButton;

// A name longer than its place (a patient chip) ends in "…" after the last
// whole character that fits, instead of being cut through a glyph; the whole
// name is the button's tool tip.
class ElidedText
{
public:
    static void setButtonText(QAbstractButton *button, const QString &text);
};

#endif // ELIDEDTEXT_H
