/*
 * Runs the login dialog. The form starts with the factory credentials, then loadRememberedLogin
 * overwrites both fields from the remember file, showing a placeholder instead of the password
 * when a token is stored. Confirming checks the user name against PasswordStore, then checks
 * either the remembered token or the typed password. It then finishes the dialog through
 * signalResult with 1 and, if remembering is checked, stores a fresh token. Editing the password
 * field drops the token, so a typed password is always verified. The logo taps and the shutdown
 * button both close the devices and ask the event loop to quit while events keep being processed.
 */
#include "app/loginwidget.h"
#include "ui_loginwidget.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "app/passwordstore.h"
#include "app/productinfo.h"
#include "fes/fescontroldialog.h"
#include "platform/poweroff.h"
#include "settings/shutdeondialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QSettings>
#include <QTimer>

#include <chrono>

const char *const LoginWidget::RememberFilePath = "./DependFile/conf/remberIDconf.ini";

namespace {
const char *const RememberedUserKey = "userName";
const char *const RememberedTokenKey = "token";
const char *const PlainPasswordKey = "password";

// What the password field shows for a remembered login: it is never checked
// as a password, the token is.
const char *const RememberedPlaceholder = "********";

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString rememberFile()
{
    return QString::fromLatin1(LoginWidget::RememberFilePath);
}
} // namespace

LoginWidget::LoginWidget(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LoginWidget)
    , m_tapClock(steadyMs)
{
    // Makes the compiled-in "login" resource collection available before the form is built.
    Q_INIT_RESOURCE(login);
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // signalResult(1) thus ends exec() with result 1 through done().
    connect(this, &LoginWidget::signalResult, this, &QDialog::done);

    ui->userNameTips_Label->hide();
    ui->passwordTips_Label->hide();
    m_shutdownDialog = new ShutdeonDialog(this);
    ui->password_LineEdit->setEchoMode(QLineEdit::Password);
    // Remembering is on by default, so a login stores a token unless the operator unchecks it.
    ui->remember_RadioButton->setChecked(true);
    applyFormTexts();
    fillDefaultCredentials();

    // Creates the conf folder so that PasswordStore and the remember file, which lives in the same
    // folder, can be written.
    QDir().mkpath(QString::fromLatin1(PasswordStore::ConfDir));
    // Runs after fillDefaultCredentials and overwrites both fields, leaving them empty where the
    // remember file has no user name or token.
    loadRememberedLogin();
    ui->forgetPasswordTips_Label->hide();
}

LoginWidget::~LoginWidget() = default;

void LoginWidget::setTapClock(TapClock clock)
{
    m_tapClock = std::move(clock);
}

void LoginWidget::applyFormTexts()
{
    ui->productionName_Label->setText(ProductInfo::name());
}

void LoginWidget::applyLanguageLook()
{
    const bool english = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN;
    ui->company_Label->setIcon(QIcon(english ? QStringLiteral(":/DependFile/Source/login/company_En.png")
                                             : QStringLiteral(":/DependFile/Source/login/company.png")));
    // The application style sheet names a font for every widget, so the
    // label's own font is set by its style sheet too.
    const QString family = english ? QStringLiteral("Arial") : QStringLiteral("黑体");
    QFont font(family, 18);
    ui->productionName_Label->setFont(font);
    ui->productionName_Label->setStyleSheet(
        QStringLiteral("font-family: \"%1\", \"WenQuanYi Micro Hei\"; font-size: 18pt; color: #0d3c73;")
            .arg(family));
}

// The form's initial texts of the two line edits are the factory credentials.
void LoginWidget::fillDefaultCredentials()
{
    ui->userName_LineEdit->setText(PasswordStore::LoginDefaults::userName());
    ui->password_LineEdit->setText(PasswordStore::LoginDefaults::password());
}

void LoginWidget::loadRememberedLogin()
{
    QSettings remembered(rememberFile(), QSettings::IniFormat);
    if (remembered.contains(QLatin1String(PlainPasswordKey))) {
        // Earlier versions kept the password itself here.
        remembered.remove(QLatin1String(PlainPasswordKey));
        remembered.sync();
        qCInfo(lcApp) << "remberIDconf.ini: a remembered plain password was removed";
    }
    // A missing token value yields an empty token, which leaves the password field empty and the
    // typed password in charge.
    const QByteArray token =
        QByteArray::fromHex(remembered.value(QLatin1String(RememberedTokenKey)).toString().toLatin1());
    ui->userName_LineEdit->setText(remembered.value(QLatin1String(RememberedUserKey)).toString());
    ui->password_LineEdit->setText(token.isEmpty() ? QString() : QString::fromLatin1(RememberedPlaceholder));
    // Set after the text: any later change of the field drops the token.
    m_rememberedToken = token;
}

void LoginWidget::rememberLogin(const QString &user)
{
    // Computed from the current stored hash. An empty token means the key could not be stored, and
    // then any old token is removed rather than kept.
    const QByteArray token = PasswordStore::rememberToken(user);
    QSettings remembered(rememberFile(), QSettings::IniFormat);
    remembered.setValue(QLatin1String(RememberedUserKey), user);
    if (token.isEmpty())
        remembered.remove(QLatin1String(RememberedTokenKey));
    else
        remembered.setValue(QLatin1String(RememberedTokenKey), QString::fromLatin1(token.toHex()));
    remembered.remove(QLatin1String(PlainPasswordKey));
    remembered.sync();
    if (remembered.status() != QSettings::NoError)
        qCWarning(lcApp) << "remberIDconf.ini: the login could not be remembered";
}

bool LoginWidget::passwordAccepted(const QString &user) const
{
    // A non-empty token means the field still shows the placeholder, which is never compared as a
    // password.
    if (!m_rememberedToken.isEmpty())
        return PasswordStore::checkRememberToken(user, m_rememberedToken);
    return PasswordStore::verify(user, ui->password_LineEdit->text());
}

void LoginWidget::showTip(QLabel *label, const QString &text)
{
    label->setText(text);
    label->show();
}

void LoginWidget::on_confirm_Btn_clicked()
{
    QDir().mkpath(QString::fromLatin1(PasswordStore::ConfDir));
    const QString user = ui->userName_LineEdit->text();
    // The user name is checked before the password, so each failure shows its own tip.
    if (user != PasswordStore::userName()) {
        qCInfo(lcApp) << "login refused: unknown user name";
        showTip(ui->userNameTips_Label, tr("用户名输入错误"));
        return;
    }
    if (!passwordAccepted(user)) {
        qCInfo(lcApp) << "login refused: wrong password";
        showTip(ui->passwordTips_Label, tr("密码输入错误"));
        return;
    }
    qCInfo(lcApp) << "login accepted";
    // rememberLogin still runs after done(), since exec returns only once this slot has finished.
    emit signalResult(1);
    if (ui->remember_RadioButton->isChecked())
        rememberLogin(user);
}

void LoginWidget::on_forgetPassword_Btn_clicked()
{
    showTip(ui->forgetPasswordTips_Label, tr("请联系管理员获取初始密码"));
}

void LoginWidget::on_userName_LineEdit_textChanged(const QString &text)
{
    Q_UNUSED(text);
    ui->userNameTips_Label->hide();
    ui->forgetPasswordTips_Label->hide();
}

void LoginWidget::on_password_LineEdit_textChanged(const QString &text)
{
    Q_UNUSED(text);
    ui->passwordTips_Label->hide();
    ui->forgetPasswordTips_Label->hide();
    m_rememberedToken.clear();
}

void LoginWidget::on_pushButton_clicked()
{
    m_shutdownDialog->exec();
    const int result = m_shutdownDialog->getResult();
    qCInfo(lcApp).noquote() << "关机值：" << result;
    // A result of 0 leaves the login open; any other value goes on to power off.
    if (result == 0)
        return;
    // The devices get 100 ms with events running before the quit is requested. Then the code waits
    // m_powerOffDelayMs (3500 ms by default), still processing events, before asking for the
    // power-off.
    FesControlDialog::closeAllDevices();
    waitMs(100);
    quitApplication();
    waitMs(m_powerOffDelayMs);
    if (!PowerOff::request())
        qCWarning(lcApp) << "the computer could not be powered off";
}

// Taps count within a window of TapWindowMs that opens with the first tap.
void LoginWidget::on_company_Label_clicked()
{
    const qint64 now = m_tapClock();
    // Example: taps at 0, 1000 and 5000 ms. The third is 5000 ms after the first, so the count
    // restarts and that tap becomes tap 1 of a window opening at 5000.
    if (m_tapCount > 0 && now - m_firstTapMs >= TapWindowMs)
        m_tapCount = 0;
    if (m_tapCount == 0)
        m_firstTapMs = now;
    ++m_tapCount;
    qCDebug(lcApp) << m_tapCount;
    // Only the exact count TapsToExit acts.
    if (m_tapCount != TapsToExit)
        return;
    FesControlDialog::closeAllDevices();
    waitMs(100);
    quitApplication();
    // done is called directly because reject() is overridden to do nothing.
    done(QDialog::Rejected);
}

void LoginWidget::slotShowCompleted()
{
    // Only a visible dialog is finished, so a call after the login has already ended does nothing.
    if (isVisible())
        done(QDialog::Rejected);
}

void LoginWidget::slotCleanTimes()
{
    m_tapCount = 0;
}

void LoginWidget::quitApplication()
{
    QCoreApplication::exit(0);
}

void LoginWidget::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyLanguageLook();
}

void LoginWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        applyFormTexts();
        applyLanguageLook();
        // Replaces whatever the fields held, including a remembered login; the resulting password
        // change also drops any remembered token.
        fillDefaultCredentials();
    }
    // Every change event, not only a language change, clears the tap count, so activation or
    // window-state changes restart the hidden exit.
    slotCleanTimes();
    QDialog::changeEvent(event);
}

// The dialog gates the console: it ends by a login, the hidden exit or the
// shutdown, never by Escape or a window close.
void LoginWidget::reject()
{
}

// Waits while the event loop keeps running, in slices of at most 100 ms.
void LoginWidget::waitMs(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The timer guarantees an event at least every slice, so WaitForMoreEvents cannot block past
    // the deadline by more than one slice. For example, waitMs(3500) wakes about every 100 ms, and
    // waitMs(0) returns at once.
    QTimer slice;
    slice.start(qBound(1, ms, 100));
    while (elapsed.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
