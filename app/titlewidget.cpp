/*
 * Draws the title bar and routes its buttons. Back asks MainWindowPageControl for the current
 * page, maps it through backTarget with the flow flag and switches there; from the home page it
 * opens a fresh login instead. setTitleByPage remembers the page so that changeEvent can write its
 * title again after a language change, and it also sets which navigation buttons show. A 3-second
 * timer polls IceModule for the trainer link picture, while BCIManager's shared instance pushes
 * the headset state. The sound dialog is built on first use and then kept.
 */
#include "app/titlewidget.h"

#include "ui_titlewidget.h"

#include "app/elidedtext.h"
#include "app/logcategories.h"
#include "app/loginwidget.h"
#include "app/mainwindowpagecontrol.h"
#include "bci/bcimanager.h"
#include "settings/sounddialog.h"
#include "settings/volumestate.h"
#include "training/icemodule.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QTimer>

namespace {

const char *const ConnectedPicture = ":/DependFile/Source/signal/deviceConnected.png";
const char *const DisconnectedPicture = ":/DependFile/Source/signal/deviceDisconnected.png";
const char *const BrainOnPicture = ":/DependFile/Source/title/icon_brain_on.png";
const char *const BrainOffPicture = ":/DependFile/Source/title/icon_brain_off.png";
const char *const PictureFolder = "/DependFile/Source/trainDisplayPage";
const char *const PictureName = "upPicture.png";
constexpr int NoPage = -1;

} // namespace

TitleWidget::TitleWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TitleWidget)
    , m_checkTimer(new QTimer(this))
{
    // The pictures live in the static library.
    Q_INIT_RESOURCE(runpage);
    Q_INIT_RESOURCE(home);
    ui->setupUi(this);
    VolumeState::instance()->follow(ui->sound_Button);
    setAttribute(Qt::WA_StyledBackground);
    ui->signal_Label->hide();
    ui->wifiSignal2_Label->hide();
    // Starts with back shown and quit hidden, the same as setTitleByPage sets for the home page.
    setNavigationVisible(true, false);

    connect(ui->back1_Btn, &QPushButton::clicked, this, &TitleWidget::slotBackClicked);
    connect(ui->back2_Btn, &QPushButton::clicked, this, &TitleWidget::slotBackClicked);
    m_checkTimer->setInterval(CheckIntervalMs);
    connect(m_checkTimer, &QTimer::timeout, this, &TitleWidget::slotCheckTimer);
    // The EEG device's state, as the BCI scene learns it.
    connect(BCIManager::getInstance(), &BCIManager::signalDeviceStatus, this, &TitleWidget::slotBciDeviceStatus);
    // The first link picture appears only at the first timeout, CheckIntervalMs (3000 ms) after
    // construction; until then the label keeps whatever the form gives it.
    m_checkTimer->start();
}

TitleWidget::~TitleWidget()
{
    // The sound dialog is created without a parent, so it is not deleted with this widget and has
    // to be deleted here; if it was never opened, the pointer is null and the delete does nothing.
    delete m_soundDialog;
    delete ui;
}

void TitleWidget::setUserName(const QString &name)
{
    ElidedText::setButtonText(ui->user_Btn, name);
}

// ---------------------------------------------------------------- back

int TitleWidget::backTarget(int page, int flowFlag)
{
    // Example: from TRAIN_PARAM_PAGE, flow flag 0 goes to BICYCLE_PARAM_PAGE and flag 1 to
    // FES_BICYCLE_PARAM_PAGE; any other flag gives NoPage, and back does nothing. MAIN_PAGE falls
    // to default, because slotBackClicked handles it before asking.
    switch (page) {
    case FES_PARAM_PAGE:
        return flowFlag == 0 ? MAIN_PAGE : flowFlag == 1 ? BICYCLE_PARAM_PAGE : NoPage;
    case FES_BICYCLE_FES_PAGE: return FES_BICYCLE_PARAM_PAGE;
    case TRAIN_PARAM_PAGE:
        return flowFlag == 0 ? BICYCLE_PARAM_PAGE : flowFlag == 1 ? FES_BICYCLE_PARAM_PAGE : NoPage;
    case VISION_PAGE: return BRAIN_PAGE;
    case USER_PAGE:
    case SETTING_PAGE:
    case BICYCLE_PARAM_PAGE:
    case FES_BICYCLE_PARAM_PAGE:
    case BRAIN_PAGE: return MAIN_PAGE;
    default: return NoPage;
    }
}

void TitleWidget::slotBackClicked()
{
    int page = MainWindowPageControl::getInstance()->getCurrentPage();
    // Any page numbered above VISION_PAGE is treated as the home page, so back from such a page
    // opens the login instead of walking the table.
    if (page > VISION_PAGE)
        page = MAIN_PAGE;
    qCDebug(lcApp).noquote() << QStringLiteral("当前页") << page;
    if (page == MAIN_PAGE) {
        runLogin();
        return;
    }
    const int target = backTarget(page, m_flowFlag);
    if (target != NoPage)
        MainWindowPageControl::getInstance()->switchPage(target);
}

void TitleWidget::runLogin()
{
    // A fresh login over the main window; its answer does not matter here.
    LoginWidget login(this);
    login.setWindowModality(Qt::WindowModal);
    login.exec();
}

// ---------------------------------------------------------------- title

QString TitleWidget::titleText(E_PAGENAME page)
{
    switch (page) {
    case MAIN_PAGE: return tr("功能选择");
    case USER_PAGE: return tr("用户管理");
    case SETTING_PAGE: return tr("软件设置");
    case BICYCLE_PARAM_PAGE:
    case TRAIN_PARAM_PAGE: return tr("参数设置");
    case FES_PARAM_PAGE: return tr("FES参数");
    case FES_BICYCLE_PARAM_PAGE: return tr("踏车参数");
    case BRAIN_PAGE: return tr("脑控康复");
    case VISION_PAGE: return tr("视觉脑机康复训练");
    default: return QString();
    }
}

void TitleWidget::setTitleByPage(E_PAGENAME page)
{
    m_titlePage = page;
    ui->title_Label->setText(titleText(page));
    // GAME_START hides both buttons. FES_BICYCLE_FES_PAGE leaves them as the previous page set
    // them. Pages after MAIN_PAGE up to VISION_PAGE show back, and any other page leaves the
    // buttons unchanged.
    switch (page) {
    case MAIN_PAGE:
        // Resetting the page control keeps slotBackClicked's idea of the current page in step, so
        // the next back from here opens the login.
        MainWindowPageControl::getInstance()->setCurrentPage(MAIN_PAGE);
        setNavigationVisible(true, false);
        break;
    case GAME_START: setNavigationVisible(false, false); break;
    case FES_BICYCLE_FES_PAGE: break;
    default:
        if (page > MAIN_PAGE && page <= VISION_PAGE)
            setNavigationVisible(true, false);
        break;
    }
}

void TitleWidget::setNavigationVisible(bool back, bool quit)
{
    ui->back1_Btn->setVisible(back);
    ui->back2_Btn->setVisible(back);
    ui->quit_Btn->setVisible(quit);
}

void TitleWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi rewrites the form's texts, so the title is set again from the remembered
        // page to keep showing that page's own title.
        ui->retranslateUi(this);
        ui->title_Label->setText(titleText(m_titlePage));
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- buttons

void TitleWidget::on_user_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(USER_PAGE);
}

void TitleWidget::on_sound_Button_clicked()
{
    // The dialog is built once and reused on each click; exec keeps it modal until it is closed.
    if (!m_soundDialog)
        m_soundDialog = new SoundDialog;
    m_soundDialog->exec();
}

void TitleWidget::on_quit_Btn_clicked()
{
    emit signalCloseWindow();
}

// ---------------------------------------------------------------- state

void TitleWidget::slotStateChanged(QString text)
{
    ui->state_label->setText(text);
}

void TitleWidget::slotCheckTimer()
{
    // Only a value of exactly 1 counts as connected; any other value shows the disconnected
    // picture.
    const bool connected = IceModule::getInstance()->isConnected() == 1;
    ui->wifiSignal_Label->setPixmap(QPixmap(QLatin1String(connected ? ConnectedPicture : DisconnectedPicture)));
}

void TitleWidget::slotBciDeviceStatus(bool bConnected)
{
    ui->brainSignal_Labe->setPixmap(QPixmap(QLatin1String(bConnected ? BrainOnPicture : BrainOffPicture)));
}

void TitleWidget::saveUpPicture()
{
    // grab renders the title bar as it is now into a pixmap, which is saved as upPicture.png in
    // the trainDisplayPage folder under the application directory.
    const QPixmap picture = grab();
    const QString folder = QApplication::applicationDirPath() + QLatin1String(PictureFolder);
    if (!QDir(folder).exists())
        qCDebug(lcApp).noquote() << QStringLiteral("保存图片失败");
    picture.save(folder + QLatin1Char('/') + QLatin1String(PictureName));
}
