#include "settings/settingwidget.h"
#include "ui_settingwidget.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "app/passwordstore.h"
#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "comm/configreader.h"
#include "comm/configtypes.h"
#include "training/motionowner.h"
#include "fes/fescontroldialog.h"
#include "settings/maiboxueyangdialog.h"
#include "settings/noticedialog.h"
#include "settings/torquedialog.h"
#include "training/icemodule.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QTimer>

namespace {

constexpr quint8 HeightUp = 1;
constexpr quint8 HeightDown = 2;

// The page buttons' look per language: the English captions are longer.
struct PageButtonLook {
    int pointSize;
    QSize size;
};
const PageButtonLook ChineseLook{15, QSize(230, 60)};
const PageButtonLook EnglishLook{13, QSize(265, 60)};

QString productPicture(int language)
{
    return language == E_LANGUAGE_EN ? QStringLiteral(":/DependFile/Source/channel/IIIDLH_EN.png")
                                     : QStringLiteral(":/DependFile/Source/channel/IIIDLH_CH.png");
}

} // namespace

// The pictures are compiled into the static library; their initialiser must
// be called by name (and outside any namespace), or the linker drops it.
static void registerSettingsResources()
{
    Q_INIT_RESOURCE(settings);
}

SettingWidget::SettingWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SettingWidget)
    , m_pageButtons(new QButtonGroup(this))
    , m_torqueButtons(new QButtonGroup(this))
    , m_versionTimer(new QTimer(this))
{
    static const bool registered = (registerSettingsResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);

    m_pageButtons->addButton(ui->systemSetting_Btn, 0);
    m_pageButtons->addButton(ui->secretManage_Btn, 1);
    m_pageButtons->addButton(ui->productMsg_Btn, 2);
    connect(m_pageButtons, &QButtonGroup::idClicked, this,
            &SettingWidget::slotPageButtonClicked);
    ui->stackedWidget->setCurrentIndex(0);

    m_torqueButtons->addButton(ui->torque_Low);
    m_torqueButtons->addButton(ui->torque_Middle);
    m_torqueButtons->addButton(ui->torque_Hign);
    connect(m_torqueButtons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &SettingWidget::slotTorqueClicked);

    m_versionTimer->setSingleShot(true);
    m_versionTimer->setInterval(VersionDelayMs);
    connect(m_versionTimer, &QTimer::timeout, this, &SettingWidget::slotShowLowVersion);

    ui->originalPasswordTips_Label->hide();
    ui->confirmPasswordTips_Label->hide();
    showDeviceGroups();
    connect(FesControlDialog::getInstance(), &FesControlDialog::signalLinkChanged, this,
            [this] { showFesState(); });
    showFesState();

    // Checking the stored language's button puts that language in force.
    const int language = LanguageManager::getInstance()->getLanguage();
    if (language == E_LANGUAGE_EN)
        ui->EN_RadioButton->setChecked(true);
    applyLanguageLook(language);
}

SettingWidget::~SettingWidget() = default;

int SettingWidget::torqueLevelOf(const QString &buttonName)
{
    if (buttonName == QLatin1String("torque_Low"))
        return 0;
    if (buttonName == QLatin1String("torque_Middle"))
        return 1;
    if (buttonName == QLatin1String("torque_Hign"))
        return 2;
    return -1;
}

void SettingWidget::setVersionDelay(int ms)
{
    m_versionTimer->setInterval(ms);
}

// Each showing asks the controller for its version and shows, a moment
// later, what it answered.
void SettingWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CCommunicateAPI::getInstance()->sendVersionQuery();
    m_versionTimer->start();
}

void SettingWidget::slotShowLowVersion()
{
    ui->lowVersion_Label->setText(IceModule::getInstance()->getLowVersion());
}

void SettingWidget::slotPageButtonClicked(int page)
{
    ui->stackedWidget->setCurrentIndex(page);
    if (page == 1) {
        ui->originalPasswordTips_Label->hide();
        ui->confirmPasswordTips_Label->hide();
    }
}

void SettingWidget::on_CH_RadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
    applyLanguageLook(E_LANGUAGE_CN);
}

void SettingWidget::on_EN_RadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_EN);
    applyLanguageLook(E_LANGUAGE_EN);
}

// The page buttons take the language's font and size. The font is given as
// a style sheet rule: the style sheet's own font size would override a
// widget font.
void SettingWidget::applyLanguageLook(int language)
{
    const PageButtonLook &look = language == E_LANGUAGE_EN ? EnglishLook : ChineseLook;
    const QString rule = QStringLiteral("font-size: %1pt; font-weight: bold;").arg(look.pointSize);
    for (QAbstractButton *button : m_pageButtons->buttons()) {
        button->setStyleSheet(rule);
        button->setFixedSize(look.size);
    }
    ui->label_9->setPixmap(QPixmap(productPicture(language)));
}

void SettingWidget::on_resetPassword_Btn_clicked()
{
    QDir().mkpath(QString::fromLatin1(PasswordStore::ConfDir));
    if (!PasswordStore::resetToDefault()) {
        qCWarning(lcSettings) << "password reset failed: IDconf.ini could not be written";
        NoticeDialog::showNotice(tr("提示"), tr("密码重置失败：无法写入密码文件。"));
        return;
    }
    qCInfo(lcSettings) << "password reset to the factory password";
    NoticeDialog::showNotice(tr("提示"), tr("密码重置成功"));
}

void SettingWidget::on_savePassword_Btn_clicked()
{
    QDir().mkpath(QString::fromLatin1(PasswordStore::ConfDir));
    if (!PasswordStore::verifyPassword(ui->originalPassword_LineEdit->text())) {
        ui->originalPasswordTips_Label->setText(tr("原密码输入错误"));
        ui->originalPasswordTips_Label->show();
        return;
    }
    // The old password was right: its tip from an earlier try no longer holds.
    ui->originalPasswordTips_Label->hide();
    if (ui->confirmPassword_LineEdit->text() != ui->newPassword_LineEdit->text()) {
        ui->confirmPasswordTips_Label->setText(tr("两次输入的密码不同"));
        ui->confirmPasswordTips_Label->show();
        return;
    }
    if (!PasswordStore::setPassword(ui->confirmPassword_LineEdit->text())) {
        qCWarning(lcSettings) << "password change failed: IDconf.ini could not be written";
        NoticeDialog::showNotice(tr("提示"), tr("密码更新失败：无法写入密码文件。"));
        return;
    }
    qCInfo(lcSettings) << "login password changed";
    ui->confirmPasswordTips_Label->hide();
    on_cancelPassword_Btn_clicked();
    NoticeDialog::showNotice(tr("提示"), tr("密码更新成功"));
}

void SettingWidget::on_cancelPassword_Btn_clicked()
{
    ui->originalPassword_LineEdit->clear();
    ui->newPassword_LineEdit->clear();
    ui->confirmPassword_LineEdit->clear();
}

// A torque button asks for the password first; whatever the answer, the
// buttons show the torque in force afterwards.
void SettingWidget::slotTorqueClicked(QAbstractButton *button)
{
    TorqueDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    const int level = torqueLevelOf(button->objectName());
    if (dialog.isConfirmed() && level >= 0) {
        m_torqueLevel = quint8(level);
        IceModule::getInstance()->setTorqueLevel(m_torqueLevel);
        qCInfo(lcSettings) << "output torque level set to" << level;
    }
    showStoredTorque();
}

void SettingWidget::showStoredTorque()
{
    QRadioButton *const buttons[] = {ui->torque_Low, ui->torque_Middle, ui->torque_Hign};
    buttons[qMin<int>(m_torqueLevel, 2)]->setChecked(true);
}

void SettingWidget::on_Up_Btn_clicked()
{
    moveHeight(HeightUp);
}

void SettingWidget::on_down_Btn_clicked()
{
    moveHeight(HeightDown);
}

// The owner of motion refuses while the emergency button is pressed or
// something else drives the trainer.
void SettingWidget::moveHeight(quint8 way)
{
    if (IceModule::getInstance()->isEmergency())
        return;
    Devices::instance()->owner()->moveHeight(way);
}

void SettingWidget::on_FESConfig_Btn_clicked()
{
    FesControlDialog *dialog = FesControlDialog::getInstance();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The FES-box group shows whenever the installation names a hub; the lift
// and the pulse oximeter only where the PC's platform settings say the
// trainer has them.
void SettingWidget::showDeviceGroups()
{
    ST_SerialPortConfig hub;
    ui->groupBox_3->setVisible(ConfigReader::getInstance()->getSerialPortAConfig(hub));
    const QSettings platform(QString::fromLatin1(PlatformSettingsPath), QSettings::IniFormat);
    ui->groupBox_13->setVisible(platform.value(QStringLiteral("SettingsPage/liftGroup"), false).toBool());
    ui->groupBox_5->setVisible(platform.value(QStringLiteral("SettingsPage/oximeterGroup"), false).toBool());
}

// The hub's link opens by itself at start-up; 启用 opens it again when it is
// closed and shows the boxes either way.
void SettingWidget::on_OpenFES_Btn_clicked()
{
    FesControlDialog::getInstance()->openFesLink();
    showFesState();
}

void SettingWidget::showFesState()
{
    ui->OpenFES_Btn->setText(FesControlDialog::getInstance()->isLinkOpen() ? tr("已启用") : tr("启用"));
}

void SettingWidget::on_bioelectricity_Btn_clicked()
{
    if (!m_oximeterDialog) {
        m_oximeterDialog = new MaiBoXueyangDialog(this);
        connect(m_oximeterDialog, &MaiBoXueyangDialog::signalConnectStateChanged, this, [this](bool connected) {
            m_oximeterConnected = connected;
            showOximeterState();
        });
    }
    m_oximeterDialog->show();
    m_oximeterDialog->raise();
    m_oximeterDialog->activateWindow();
}

void SettingWidget::showOximeterState()
{
    ui->bioelectricityState_Label->setText(m_oximeterConnected ? tr("已连接") : tr("未连接"));
}

void SettingWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showFesState();
        showOximeterState();
    }
    QWidget::changeEvent(event);
}
