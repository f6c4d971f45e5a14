#ifndef TITLEWIDGET_H
#define TITLEWIDGET_H

#include "app/pagenames.h"

#include <QString>
#include <QWidget>

class QEvent;
class QTimer;
class SoundDialog;

namespace Ui {
class TitleWidget;
}

// The title bar over every page but the home page: back, page title, the
// trainer link and BCI headset state, volume and the current patient. Back
// walks the pages by a fixed table; where a page is reached from two set-up
// pages, the flow flag (0 ordinary cycling, 1 cycling with FES) picks the way.
class TitleWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CheckIntervalMs = 3000;

    explicit TitleWidget(QWidget *parent = nullptr);
    ~TitleWidget() override;

    void setTitleByPage(E_PAGENAME page);
    void setFlowFlag(int flag) { m_flowFlag = flag; }
    int flowFlag() const { return m_flowFlag; }
    // Shows the current patient on user_Btn.
    void setUserName(const QString &name);

signals:
    void signalCloseWindow();

public slots:
    void slotBackClicked();
    void slotStateChanged(QString text);
    void slotCheckTimer();
    void slotBciDeviceStatus(bool bConnected);
    void saveUpPicture();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_user_Btn_clicked();
    void on_sound_Button_clicked();
    void on_quit_Btn_clicked();

private:
    static QString titleText(E_PAGENAME page);
    static int backTarget(int page, int flowFlag);
    void setNavigationVisible(bool back, bool quit);
    void runLogin();

    Ui::TitleWidget *ui;
    QTimer *m_checkTimer;
    SoundDialog *m_soundDialog = nullptr;
    int m_flowFlag = 0;
    E_PAGENAME m_titlePage = MAIN_PAGE;
};

#endif // TITLEWIDGET_H
