#ifndef TOUCHLISTS_H
#define TOUCHLISTS_H

#include <QObject>

class QEvent;

// Lists made for a finger, installed once on the application:
// - every list, table and combo box's drop-down scrolls by swiping, with
//   momentum; only a tap picks a row;
// - a combo box's drop-down takes the style sheet's item rules (its own
//   delegate ignores them, so the rows would stay as small as the text).
class TouchLists : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TouchLists(QObject *parent);
};

#endif // TOUCHLISTS_H
