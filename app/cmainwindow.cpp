#include "app/cmainwindow.h"
#include "ui_cmainwindow.h"

#include "app/logcategories.h"
#include "app/mainwindowpagecontrol.h"
#include "app/titlewidget.h"
#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"
#include "training/trainingparamsetting.h"

namespace {
const QRect FullScreen(0, 0, 1920, 1080);
const QRect BelowTitle(0, 100, 1920, 980);
} // namespace

CMainWindow::CMainWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CMainWindow)
{
    ui->setupUi(this);
    ui->title_Widget->hide();
    ui->stackedWidget->setGeometry(FullScreen);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    registerPageNameType();

    connect(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage, this,
            &CMainWindow::slotSwitchPage);
    connect(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged, this,
            &CMainWindow::slotCurrentUserChanged);
    connect(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalCommunicateChanged, ui->title_Widget,
            &TitleWidget::slotStateChanged);
    connect(ui->title_Widget, &TitleWidget::signalCloseWindow, this, &CMainWindow::closeWindow);
    ui->stackedWidget->setCurrentIndex(0);

    // The run page also brings up the device link.
    m_gameDisplayPage = new GameDisplayPage;
    connect(m_gameDisplayPage, &GameDisplayPage::signalGameStateChanged, this, &CMainWindow::slotGameStateChanged);
    m_gameHostDialog = new QDialog;
    m_gameHostDialog->setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    m_gameHostDialog->setGeometry(FullScreen);
    connectPages();
}

void CMainWindow::connectPages()
{
    ArmOrLeg *setUp = ui->FESCar_Page;
    TrainingParamSetting *parameters = ui->trainParam_Page;
    connect(parameters, &TrainingParamSetting::signalTrainParamChanged, setUp, &ArmOrLeg::slotRecvTrainParamChanged);
    connect(setUp, &ArmOrLeg::signalBicycleParamChanged, parameters, &TrainingParamSetting::slotBicycleParamChanged);
    connect(setUp, &ArmOrLeg::signalReturnPageChanged, parameters, &TrainingParamSetting::setReturnPage);
    connect(setUp, &ArmOrLeg::saveUpPictureSignal, ui->title_Widget, &TitleWidget::saveUpPicture);
    connect(ui->Main_Page, &TrainManager::signalOpenTrainManagerPage, parameters, &TrainingParamSetting::slotResetParam);
}

CMainWindow::~CMainWindow()
{
    delete m_gameDisplayPage;
    delete m_gameHostDialog;
    delete ui;
}

void CMainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit signalShowCompleted();
}

void CMainWindow::showFullScreenPage()
{
    ui->title_Widget->hide();
    ui->stackedWidget->setGeometry(FullScreen);
    ui->stackedWidget->setCurrentWidget(ui->Main_Page);
}

void CMainWindow::showPageBelowTitle(QWidget *page)
{
    ui->stackedWidget->setGeometry(BelowTitle);
    ui->title_Widget->show();
    ui->stackedWidget->setCurrentWidget(page);
}

void CMainWindow::slotSwitchPage(E_PAGENAME page)
{
    TitleWidget *title = ui->title_Widget;
    switch (page) {
    case MAIN_PAGE:
        m_gameHostDialog->close();
        showFullScreenPage();
        qCDebug(lcApp).noquote() << QStringLiteral("来到了主页");
        emit ui->Main_Page->signalOpenTrainManagerPage();
        break;
    case GAME_START:
        // The chosen game is started by the launcher.
        break;
    case USER_PAGE: showPageBelowTitle(ui->userMsg_Page); break;
    case SETTING_PAGE: showPageBelowTitle(ui->setting_Page); break;
    case BICYCLE_PARAM_PAGE:
        title->setFlowFlag(0);
        ui->FESCar_Page->setPageVariant(ArmOrLeg::VariantOrdinary);
        showPageBelowTitle(ui->FESCar_Page);
        break;
    case FES_PARAM_PAGE:
        title->setFlowFlag(0);
        showPageBelowTitle(ui->FES_Page);
        break;
    case FES_BICYCLE_PARAM_PAGE:
        title->setFlowFlag(1);
        ui->FESCar_Page->setPageVariant(ArmOrLeg::VariantFesCycling);
        showPageBelowTitle(ui->FESCar_Page);
        break;
    case FES_BICYCLE_FES_PAGE: showPageBelowTitle(ui->FES_Page); break;
    case TRAIN_PARAM_PAGE: showPageBelowTitle(ui->trainParam_Page); break;
    case BRAIN_PAGE: showPageBelowTitle(ui->Brain_Page); break;
    case VISION_PAGE: showPageBelowTitle(ui->Vision_Page); break;
    default: break;
    }
    title->setTitleByPage(page);
}

void CMainWindow::slotCurrentUserChanged()
{
    ui->title_Widget->setUserName(CurrentUserData::getInstance()->getCurrentUserMsg().name);
}

void CMainWindow::slotGameStateChanged(int8_t state)
{
    if (state == 1) {
        m_gameDisplayPage->show();
        m_gameDisplayPage->raise();
        return;
    }
    if (state == 0) {
        m_gameDisplayPage->close();
        m_gameHostDialog->close();
        slotSwitchPage(MAIN_PAGE);
    }
}

void CMainWindow::closeWindow()
{
    qCDebug(lcApp).noquote() << QStringLiteral("运行了");
    close();
}
