#ifndef BALANCEBAR_H
#define BALANCEBAR_H

#include <QWidget>

// The left/right symmetry of the pedalling at a glance: one bar, the left
// share filled from the left in blue, the right share from the right in
// orange, a mark at the middle where both sides pull equally. Greyed while
// the readouts are not current.
class BalanceBar : public QWidget
{
    Q_OBJECT
public:
    explicit BalanceBar(QWidget *parent = nullptr);

    void setLeftShare(int percent);
    int leftShare() const { return m_left; }
    void setStale(bool stale);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_left = 50;
    bool m_stale = false;
};

#endif // BALANCEBAR_H
