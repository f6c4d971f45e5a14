#ifndef CMAINWINDOW_H
#define CMAINWINDOW_H

#include "app/pagenames.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>

namespace Ui {
class CMainWindow;
}

class Devices;
class GameDisplayPage;
class GameHost;

// The console's one full-screen frameless window: the title bar over a stack of
// pages. Every page change comes through MainWindowPageControl. The training
// run page is a top-level window of its own, laid over the game's window.
class CMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CMainWindow(QWidget *parent = nullptr);
    // Over the console's device side, built at start-up.
    explicit CMainWindow(Devices *devices, QWidget *parent = nullptr);
    ~CMainWindow() override;

    GameDisplayPage *gameDisplayPage() const { return m_gameDisplayPage; }
    QDialog *gameHostDialog() const { return m_gameHostDialog; }
    GameHost *gameHost() const { return m_gameHost; }

    // Starts an executable through the platform's launcher.
    void startGameProcess(const QString &path);

signals:
    void signalShowCompleted();

public slots:
    void slotSwitchPage(E_PAGENAME page);
    void slotCurrentUserChanged();
    void slotGameStateChanged(int8_t state);
    void closeWindow();
    // The page switch to the run page: starts the chosen game and the search
    // for its window.
    void startGame_Btn_clicked();
    void slotGrabWindow();

private slots:
    void slotGameDidNotStart();
    void slotGameWindowEmbedded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectPages();
    void connectMotionNotices(Devices *devices);
    void connectGameHost();
    void showFullScreenPage();
    void showPageBelowTitle(QWidget *page);
    void raiseRunPage();

    Ui::CMainWindow *ui;
    GameDisplayPage *m_gameDisplayPage = nullptr;
    QDialog *m_gameHostDialog = nullptr;
    GameHost *m_gameHost = nullptr;
    // The page a game was started from, shown again when the game does not start.
    E_PAGENAME m_pageBeforeGame = MAIN_PAGE;
};

#endif // CMAINWINDOW_H
