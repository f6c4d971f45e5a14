#ifndef MAINWINDOWPAGECONTROL_H
#define MAINWINDOWPAGECONTROL_H

#include "app/pagenames.h"

#include <QObject>

// The page-switch hub: every page change of the program goes through
// switchPage, which remembers the page and tells the main window.
class MainWindowPageControl : public QObject
{
    Q_OBJECT
public:
    static MainWindowPageControl *getInstance();

    // A separate hub; the process uses getInstance().
    explicit MainWindowPageControl(QObject *parent = nullptr);

    void switchPage(int page);
    int getCurrentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }

signals:
    void signalSwitchPage(E_PAGENAME page);
    // Declared for listeners; nothing emits them.
    void signalSetBtnsLock(bool locked);
    void signalTurnOffRunning(bool off);

private:
    int m_currentPage = MAIN_PAGE;
};

#endif // MAINWINDOWPAGECONTROL_H
