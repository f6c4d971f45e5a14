/*
 * Keeps the current page number and announces each switch. The constructor registers E_PAGENAME so
 * the signal can travel through queued connections.
 */
#include "app/mainwindowpagecontrol.h"

MainWindowPageControl *MainWindowPageControl::getInstance()
{
    static MainWindowPageControl *instance = new MainWindowPageControl;
    return instance;
}

MainWindowPageControl::MainWindowPageControl(QObject *parent)
    : QObject(parent)
{
    registerPageNameType();
}

void MainWindowPageControl::switchPage(int page)
{
    m_currentPage = page;
    emit signalSwitchPage(static_cast<E_PAGENAME>(page));
}
