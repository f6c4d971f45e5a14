#include "app/cmainwindow.h"
#include "ui_cmainwindow.h"

#include "app/devices.h"
#include "app/dialograiser.h"
#include "app/logcategories.h"
#include "app/mainwindowpagecontrol.h"
#include "app/titlewidget.h"
#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "data/databaselinkbanner.h"
#include "fes/fescontroldialog.h"
#include "fes/fessetting.h"
#include "game/gamedatalink.h"
#include "game/gamehost.h"
#include "game/protectgamestart.h"
#include "settings/noticedialog.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "training/motionowner.h"
#include "training/trainingparamsetting.h"

#include <QTimer>

namespace {
const QRect FullScreen(0, 0, 1920, 1080);
const QRect BelowTitle(0, 100, 1920, 980);
} // namespace

CMainWindow::CMainWindow(QWidget *parent)
    : CMainWindow(Devices::instance(), parent)
{
}

CMainWindow::CMainWindow(Devices *devices, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CMainWindow)
{
    ui->setupUi(this);
    ui->title_Widget->hide();
    ui->stackedWidget->setGeometry(FullScreen);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    registerPageNameType();
    // Without a window manager nothing else brings a dialog over the run page.
    DialogRaiser::install();

    connect(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage, this,
            &CMainWindow::slotSwitchPage);
    connect(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged, this,
            &CMainWindow::slotCurrentUserChanged);
    connect(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalCommunicateChanged, ui->title_Widget,
            &TitleWidget::slotStateChanged);
    connect(ui->title_Widget, &TitleWidget::signalCloseWindow, this, &CMainWindow::closeWindow);
    ui->stackedWidget->setCurrentIndex(0);

    m_gameDisplayPage = new GameDisplayPage(devices);
    connect(m_gameDisplayPage, &GameDisplayPage::signalGameStateChanged, this, &CMainWindow::slotGameStateChanged);
    m_gameHost = new GameHost(this);
    m_gameHostDialog = m_gameHost->hostDialog();
    connectGameHost();
    connectPages();
    connectMotionNotices(devices);
    new DatabaseLinkBanner(this);
}

// What the owner of motion stopped without being asked, where no page of its
// own shows it.
void CMainWindow::connectMotionNotices(Devices *devices)
{
    connect(
        devices->owner(), &MotionOwner::signalDriverStopped, this,
        [](MotionDriver driver, StopReason reason) {
            if (reason == StopReason::OverSpeed && driver != MotionDriver::Training)
                NoticeDialog::showNotice(tr("提示"), tr("速度已超99r/min，训练器已停止。请查看患者和训练器。"));
        },
        Qt::QueuedConnection);
}

void CMainWindow::connectGameHost()
{
    GameDataLink *link = m_gameDisplayPage->gameLink();
    connect(m_gameHost->searchTimer(), &QTimer::timeout, this, &CMainWindow::slotGrabWindow);
    connect(m_gameHost, &GameHost::signalGameDidNotStart, this, &CMainWindow::slotGameDidNotStart);
    connect(m_gameHost, &GameHost::signalWindowEmbedded, this, &CMainWindow::slotGameWindowEmbedded);
    connect(link, &GameDataLink::signalStopPending, m_gameHost, &GameHost::watchGameEnd);
    connect(m_gameHost, &GameHost::signalGameGone, link, &GameDataLink::gameGone);
    // Only the game launched here may open the run page.
    connect(m_gameHost, &GameHost::signalAwaitingGame, link, &GameDataLink::setAwaitingLaunchedGame);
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
    connect(ui->FES_Page, &FesSetting::signalStartGame, setUp, &ArmOrLeg::slotStartGame);
}

CMainWindow::~CMainWindow()
{
    // A game must not go on running invisibly once its host is gone: it is
    // told to stop (unless a stop already awaits its answer, as after the run
    // page's quit handler), and its window goes back to the desktop.
    GameDataLink *link = m_gameDisplayPage->gameLink();
    if (m_gameHost->hasLiveWindow() && !link->isStopPending())
        link->sendGameStop();
    m_gameHost->releaseGame();
    delete m_gameHost;
    delete m_gameDisplayPage;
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
    // A pure FES treatment that runs is not left without a word.
    if (ui->stackedWidget->currentWidget() == ui->FES_Page && page != FES_PARAM_PAGE
        && ui->FES_Page->askBeforeLeaving([this, page] { slotSwitchPage(page); }))
        return;
    TitleWidget *title = ui->title_Widget;
    if (page != GAME_START && page >= MAIN_PAGE && page <= VISION_PAGE)
        m_pageBeforeGame = page;
    switch (page) {
    case MAIN_PAGE:
        m_gameHostDialog->close();
        showFullScreenPage();
        qCDebug(lcApp).noquote() << QStringLiteral("来到了主页");
        emit ui->Main_Page->signalOpenTrainManagerPage();
        break;
    case GAME_START: startGame_Btn_clicked(); break;
    case USER_PAGE: showPageBelowTitle(ui->userMsg_Page); break;
    case SETTING_PAGE: showPageBelowTitle(ui->setting_Page); break;
    case BICYCLE_PARAM_PAGE:
        title->setFlowFlag(0);
        ui->FESCar_Page->setPageVariant(ArmOrLeg::VariantOrdinary);
        showPageBelowTitle(ui->FESCar_Page);
        break;
    case FES_PARAM_PAGE:
        title->setFlowFlag(0);
        ui->FES_Page->setMode(FesSetting::ModePureFes);
        showPageBelowTitle(ui->FES_Page);
        break;
    case FES_BICYCLE_PARAM_PAGE:
        title->setFlowFlag(1);
        ui->FESCar_Page->setPageVariant(ArmOrLeg::VariantFesCycling);
        showPageBelowTitle(ui->FESCar_Page);
        break;
    case FES_BICYCLE_FES_PAGE:
        ui->FES_Page->setMode(FesSetting::ModeFesCycling);
        showPageBelowTitle(ui->FES_Page);
        break;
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
        m_gameHost->gameRunning();
        ProtectGameStart::closeShownScreens();
        m_gameDisplayPage->show();
        raiseRunPage();
        return;
    }
    if (state == 0) {
        m_gameHost->gameEnded();
        // The training is over: the records the trainer still sends (of a
        // BCI training moving it, say) no longer go to the FES boxes.
        IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
        m_gameDisplayPage->close();
        m_gameHostDialog->close();
        slotSwitchPage(MAIN_PAGE);
    }
}

void CMainWindow::closeWindow()
{
    qCDebug(lcApp).noquote() << QStringLiteral("运行了");
    FesControlDialog::closeAllDevices();
    close();
}

void CMainWindow::startGame_Btn_clicked()
{
    m_gameHost->startGame();
}

void CMainWindow::startGameProcess(const QString &path)
{
    m_gameHost->startGameProcess(path);
}

void CMainWindow::slotGrabWindow()
{
    m_gameHost->grabWindow();
}

// The run page stays above the game: a window found after the game said it
// runs must not cover the page.
void CMainWindow::slotGameWindowEmbedded()
{
    if (m_gameDisplayPage->isVisible())
        raiseRunPage();
}

// Over the game, under any dialog that is up.
void CMainWindow::raiseRunPage()
{
    m_gameDisplayPage->raise();
    DialogRaiser::raiseShownDialogs();
}

// A game that could not be started, ended before it said it runs, or whose
// window never appeared: the waiting screen goes and the set-up page comes
// back with its title bar and the training's settings, so that the therapist
// can try again or choose another game. Nothing was sent to the trainer yet.
void CMainWindow::slotGameDidNotStart()
{
    NoticeDialog::showNotice(tr("提示"), tr("游戏未能启动，请检查游戏的安装后重试。"));
    ProtectGameStart::closeShownScreens();
    m_gameHostDialog->close();
    MainWindowPageControl::getInstance()->switchPage(m_pageBeforeGame);
}
