#ifndef PROTECTGAMESTART_H
#define PROTECTGAMESTART_H

#include <QWidget>

#include <memory>

class QHideEvent;
class QMovie;
class QShowEvent;

namespace Ui {
class ProtectGameStart;
}

// The full-screen waiting screen shown while a game starts. Its animation is
// the installation's DependFile/Source/dialog/waiting.gif, read when the screen
// is first shown with the file present and played while it is visible; without
// the file the screen shows no animation.
class ProtectGameStart : public QWidget
{
    Q_OBJECT
public:
    explicit ProtectGameStart(QWidget *parent = nullptr);
    ~ProtectGameStart() override;

    // Closes every waiting screen that is up: the game runs and its run page
    // shows, and nothing may stay over them, or the game did not start and the
    // set-up page comes back (the set-up page's own close after its wait then
    // finds the screen closed already).
    static void closeShownScreens();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool prepareMovie();

    std::unique_ptr<Ui::ProtectGameStart> ui;
    QMovie *m_movie = nullptr;
};

#endif // PROTECTGAMESTART_H
