#ifndef TOUCHCOMBOS_H
#define TOUCHCOMBOS_H

#include <QObject>

class QEvent;

// Gives every combo box's drop-down list the style sheet's item rules: the
// list's own delegate ignores them, so the rows would stay as small as the
// text instead of a finger's height. Installed once on the application.
class TouchCombos : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TouchCombos(QObject *parent);
};

#endif // TOUCHCOMBOS_H
