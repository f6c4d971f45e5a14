#ifndef DATABASELINKBANNER_H
#define DATABASELINKBANNER_H

#include <QLabel>

class QEvent;

// A strip at the top of the main window, shown while the link to the clinic's
// database server is lost: the therapist knows why patients and records do
// not load, and that reports are kept on this PC meanwhile.
class DatabaseLinkBanner : public QLabel
{
    Q_OBJECT
public:
    static constexpr int Width = 1100;
    static constexpr int Height = 64;
    static constexpr int Top = 8;

    explicit DatabaseLinkBanner(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void slotLinkLost();

private:
    void showText();
    void place();
};

#endif // DATABASELINKBANNER_H
