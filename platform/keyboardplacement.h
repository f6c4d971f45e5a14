#ifndef KEYBOARDPLACEMENT_H
#define KEYBOARDPLACEMENT_H

#include <QRect>

class QWidget;

// Where the window being typed into goes while the on-screen keyboard covers
// the bottom of the screen: up just enough that the field and its form's
// buttons stay above the keys, never so far that the field leaves the top.
class KeyboardPlacement
{
public:
    static constexpr int Margin = 16;

    // How many pixels to move the window up. field and form are on the screen
    // (form holds the field); freeTop and freeBottom bound what the keys leave.
    static int liftFor(const QRect &field, const QRect &form, int freeTop, int freeBottom);
    // The part of the field's window to keep visible, on the screen: the field
    // with the buttons beside it in its panel, or else those below it.
    static QRect formAround(const QWidget *field);
};

#endif // KEYBOARDPLACEMENT_H
