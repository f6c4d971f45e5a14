#ifndef CMAINWINDOW_H
#define CMAINWINDOW_H

#include "app/pagenames.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>

namespace Ui {
class CMainWindow;
}

class GameDisplayPage;

// The console's one full-screen frameless window: the title bar over a stack of
// pages. Every page change comes through MainWindowPageControl. The training
// run page is a top-level window of its own, laid over the game's window.
class CMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CMainWindow(QWidget *parent = nullptr);
    ~CMainWindow() override;

    GameDisplayPage *gameDisplayPage() const { return m_gameDisplayPage; }
    QDialog *gameHostDialog() const { return m_gameHostDialog; }

signals:
    void signalShowCompleted();

public slots:
    void slotSwitchPage(E_PAGENAME page);
    void slotCurrentUserChanged();
    void slotGameStateChanged(int8_t state);
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectPages();
    void showFullScreenPage();
    void showPageBelowTitle(QWidget *page);

    Ui::CMainWindow *ui;
    GameDisplayPage *m_gameDisplayPage = nullptr;
    QDialog *m_gameHostDialog = nullptr;
};

#endif // CMAINWINDOW_H
