/*
 * Drives the settings page against two simulator processes, a trainer controller and an FES hub,
 * each reached over its own serial link inside a temporary installation. initTestCase starts both
 * once, configures the links and keeps a copy of the installed password file. Before each case,
 * init writes that copy back, switches to Chinese and sets the torque level to 0. cleanup closes
 * any notice left open. The cases find widgets by object name, press buttons, and let DialogCloser
 * or whenModal answer modal dialogs. They read each simulator's log only from the size noted
 * before acting, because the simulators, the log and the singletons last for the whole run.
 */
#include "app/languagemanager.h"
#include "app/loginwidget.h"
#include "app/passwordstore.h"
#include "comm/ccommunicateapi.h"
#include "dialogcloser.h"
#include "fes/fescontroldialog.h"
#include "settings/ble.h"
#include "settings/maiboxueyangdialog.h"
#include "settings/settingwidget.h"
#include "settings/torquedialog.h"
#include "simulatorprocess.h"
#include "testinstalldir.h"
#include "trainingparams.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "whenmodal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// The credentials the installed password file accepts before any change. The reset test expects
// the user name under "user" after a reset.
const QString FactoryUser = QStringLiteral("qtmv");
const QString FactoryPassword = QStringLiteral("482915");
// Relative to the temporary installation. init rewrites this file before every case, so a password
// change does not leak into the next case.
const QString IdConf = QStringLiteral("DependFile/conf/IDconf.ini");

// Searches all descendants by object name. qFatal stops the whole run rather than failing one
// case, so a renamed widget is reported at once with its name.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Uses click() rather than a mouse event, so the page need not be shown or under a cursor. The
// button's slots run before press returns, including any modal dialog they open, so dialog answers
// must be set up before the call.
void press(QWidget *parent, const QString &name)
{
    child<QAbstractButton>(parent, name)->click();
}

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to the
// saved copy instead of failing here.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names are the form's object names, spelled as the form spells them. They map to torque
// levels 0, 1 and 2 in the data rows. Returns the first checked button, or an empty string when
// none is checked.
QString checkedTorque(QWidget *page)
{
    for (const char *name : {"torque_Low", "torque_Middle", "torque_Hign"})
        if (child<QRadioButton>(page, QLatin1String(name))->isChecked())
            return QLatin1String(name);
    return QString();
}

// What the operator sees after a torque button: the password prompt,
// answered by a person who types the password (or not) and confirms or cancels.
void answerTorquePrompt(DialogCloser &closer, const QString &password, int delayMs)
{
    // The closer waits this long before acting, which models an operator who reads the prompt or
    // types slowly.
    closer.setDelay(delayMs);
    // A null string means cancel. An empty but non-null string would be typed as an empty password
    // and confirmed.
    if (password.isNull()) {
        closer.answer(QStringLiteral("TorqueDialog"), QStringLiteral("cancel_Btn"));
        return;
    }
    // The field is filled before confirm is pressed, so the dialog checks the given text.
    closer.fill(QStringLiteral("TorqueDialog"), {{QStringLiteral("originalPassword_LineEdit"), password}});
    closer.answer(QStringLiteral("TorqueDialog"), QStringLiteral("confirm_Btn"));
}

} // namespace

// The settings page against the simulated controller and FES hub: the
// password rules on the installation's hashed password file, the torque
// behind the password, the version query, the hidden groups' actions and a
// Bluetooth search on a machine without an adapter.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void languageButtons();
    void passwordChange_data();
    void passwordChange();
    void tipOfWrongOldPasswordGoesOnceItIsRight();
    void resetThenFactoryLogin();
    void torqueChange_data();
    void torqueChange();
    void wrongTorquePasswordKeepsPrompt();
    void nextStartCarriesTorque();
    void versionShownAfterQuery();
    void liftOnlyWithoutEmergency();
    void fesBoxGroupOpensLink();
    void oximeterSearchWithoutAdapter();
    void renders();

private:
    // Brings the page to a confirmed torque by answering the prompt with the factory password at
    // once.
    void setTorque(SettingWidget &page, const QString &button);

    // Owns the temporary installation that every case and both simulators use. It is created once
    // and lives until the test object is destroyed.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_trainer;
    std::unique_ptr<SimulatorProcess> m_fesHub;
    // Stores what the controller answers, as in the console.
    std::unique_ptr<GameDisplayPage> m_runPage;
    // The password file as installed, taken once in initTestCase. init restores it and the
    // unchanged cases compare against it byte for byte.
    QByteArray m_installedIdConf;
};

void TestSettings::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    const QString trainerLink = m_dir->filePath(QStringLiteral("ttySimSettings"));
    const QString fesLink = m_dir->filePath(QStringLiteral("ttyFesSettings"));
    m_trainer = std::make_unique<SimulatorProcess>();
    // The trainer's reported version is set here. versionShownAfterQuery expects this text until
    // it sends the simulator a new one.
    QVERIFY(m_trainer->start({"--pty", trainerLink, "--rate", "20", "--version", "V2.3"}));
    m_fesHub = std::make_unique<SimulatorProcess>(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(m_fesHub->start({"--pty", fesLink}));
    // Both simulators are started before the installation is pointed at their links.
    QVERIFY(m_dir->useSerialLinks(trainerLink, fesLink));
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
    // Kept across cases so the run page stays connected as in the console. nextStartCarriesTorque
    // shows it and hides it again.
    m_runPage = std::make_unique<GameDisplayPage>();
    m_installedIdConf = fileBytes(m_dir->filePath(IdConf));
    // The installation holds a hashed password. The password cases rely on that to prove that no
    // plain text is written.
    QVERIFY(m_installedIdConf.contains("passwordHash"));
}

// Every case starts from the installation's password file, in Chinese.
void TestSettings::init()
{
    QFile file(m_dir->filePath(IdConf));
    // Truncate matters: a changed file may be longer than the installed one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(m_installedIdConf);
    file.close();
    // Chinese is the starting language, so captions and notice texts are compared in Chinese.
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
    // Level 0 checks the low button on a new page. wrongTorquePasswordKeepsPrompt expects exactly
    // that after a cancelled prompt.
    IceModule::getInstance()->setTorqueLevel(0);
}

void TestSettings::cleanup()
{
    // A notice that a failed case left open would otherwise be answered by the next case's closer
    // and counted in its seen() list.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("NoticeDialog"))
            widget->close();
}

// The language buttons switch the language (kept for the next start) and
// size the page buttons for its captions; a page built with English stored
// starts in English.
void TestSettings::languageButtons()
{
    // The product button is 230 by 60 in Chinese and 265 by 60 in English. The font is 15 point in
    // Chinese and 13 point bold in English.
    SettingWidget page;
    auto *product = child<QPushButton>(&page, QStringLiteral("productMsg_Btn"));
    QVERIFY(child<QRadioButton>(&page, QStringLiteral("CH_RadioButton"))->isChecked());
    QCOMPARE(product->size(), QSize(230, 60));

    child<QRadioButton>(&page, QStringLiteral("EN_RadioButton"))->click();
    QCOMPARE(LanguageManager::getInstance()->getLanguage(), int(E_LANGUAGE_EN));
    // Style sheet fonts take effect once the page is shown.
    page.show();
    // The size is checked only after show(), because of the style sheet comment above.
    QCOMPARE(product->size(), QSize(265, 60));
    QCOMPARE(product->font().pointSize(), 13);
    QVERIFY(product->font().bold());
    // QTRY because the caption is replaced after the click, not during it.
    QTRY_COMPARE(product->text(), QStringLiteral("Product information"));
    QCOMPARE(child<QLabel>(&page, QStringLiteral("label_7"))->text(), QStringLiteral("Output torque"));

    // Built after the switch, so it shows that the choice is stored and read when a page is built.
    SettingWidget second;
    QVERIFY(child<QRadioButton>(&second, QStringLiteral("EN_RadioButton"))->isChecked());
    QCOMPARE(child<QPushButton>(&second, QStringLiteral("productMsg_Btn"))->size(), QSize(265, 60));

    child<QRadioButton>(&page, QStringLiteral("CH_RadioButton"))->click();
    QCOMPARE(LanguageManager::getInstance()->getLanguage(), int(E_LANGUAGE_CN));
    QCOMPARE(product->size(), QSize(230, 60));
    QCOMPARE(product->font().pointSize(), 15);
    QTRY_COMPARE(product->text(), QStringLiteral("产品介绍"));
}

void TestSettings::passwordChange_data()
{
    // One row per outcome: which tip label shows, and whether the file is rewritten with a notice.
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmPassword");
    QTest::addColumn<bool>("oldTip");
    QTest::addColumn<bool>("confirmTip");
    QTest::addColumn<bool>("changed");
    // A wrong old password shows only the old password's tip, even when the new fields also
    // differ.
    QTest::newRow("wrong old password") << "111111" << "abc123" << "abc123" << true << false << false;
    QTest::newRow("wrong old, different new") << "111111" << "abc123" << "abc124" << true << false << false;
    QTest::newRow("different new passwords") << FactoryPassword << "abc123" << "abc124" << false << true << false;
    QTest::newRow("changed") << FactoryPassword << "n3w-Pass" << "n3w-Pass" << false << false << true;
    // An empty new password is accepted when both fields agree.
    QTest::newRow("changed to empty") << FactoryPassword << "" << "" << false << false << true;
}

void TestSettings::passwordChange()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmPassword);
    QFETCH(bool, oldTip);
    QFETCH(bool, confirmTip);
    QFETCH(bool, changed);
    DialogCloser closer;
    // The closer confirms the success notice and records the text of its message label.
    closer.answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"), {"noticeMsg_Label"});
    SettingWidget page;
    page.show();
    press(&page, QStringLiteral("secretManage_Btn"));
    // Index 1 of the stack is the password page that secretManage_Btn opens.
    QCOMPARE(child<QStackedWidget>(&page, QStringLiteral("stackedWidget"))->currentIndex(), 1);
    child<QLineEdit>(&page, QStringLiteral("originalPassword_LineEdit"))->setText(oldPassword);
    child<QLineEdit>(&page, QStringLiteral("newPassword_LineEdit"))->setText(newPassword);
    child<QLineEdit>(&page, QStringLiteral("confirmPassword_LineEdit"))->setText(confirmPassword);
    press(&page, QStringLiteral("savePassword_Btn"));

    QCOMPARE(child<QLabel>(&page, QStringLiteral("originalPasswordTips_Label"))->isVisible(), oldTip);
    QCOMPARE(child<QLabel>(&page, QStringLiteral("confirmPasswordTips_Label"))->isVisible(), confirmTip);
    const QByteArray stored = fileBytes(m_dir->filePath(IdConf));
    if (!changed) {
        // A rejected save leaves the file exactly as installed and shows no notice at all.
        QCOMPARE(stored, m_installedIdConf);
        QCOMPARE(closer.seen().size(), 0);
        return;
    }
    QVERIFY(PasswordStore::verify(FactoryUser, newPassword));
    QVERIFY(!PasswordStore::verify(FactoryUser, FactoryPassword));
    // After a change the file has no plain "password" key, and the new password's bytes do not
    // appear anywhere in it.
    QVERIFY(!QSettings(m_dir->filePath(IdConf), QSettings::IniFormat).contains(QStringLiteral("password")));
    if (!newPassword.isEmpty())
        QVERIFY2(!stored.contains(newPassword.toUtf8()), stored.constData());
    QVERIFY(child<QLineEdit>(&page, QStringLiteral("originalPassword_LineEdit"))->text().isEmpty());
    QVERIFY(child<QLineEdit>(&page, QStringLiteral("confirmPassword_LineEdit"))->text().isEmpty());
    // The notice comes after the save returns, hence QTRY.
    QTRY_COMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().first().texts.value("noticeMsg_Label"), QStringLiteral("密码更新成功"));
}

void TestSettings::tipOfWrongOldPasswordGoesOnceItIsRight()
{
    SettingWidget page;
    page.show();
    press(&page, QStringLiteral("secretManage_Btn"));
    auto *oldField = child<QLineEdit>(&page, QStringLiteral("originalPassword_LineEdit"));
    oldField->setText(QStringLiteral("000000"));
    press(&page, QStringLiteral("savePassword_Btn"));
    QVERIFY(child<QLabel>(&page, QStringLiteral("originalPasswordTips_Label"))->isVisible());
    oldField->setText(FactoryPassword);
    child<QLineEdit>(&page, QStringLiteral("newPassword_LineEdit"))->setText(QStringLiteral("a"));
    child<QLineEdit>(&page, QStringLiteral("confirmPassword_LineEdit"))->setText(QStringLiteral("b"));
    press(&page, QStringLiteral("savePassword_Btn"));
    // A correct old password hides its tip even though this save still fails on the mismatch.
    QVERIFY(!child<QLabel>(&page, QStringLiteral("originalPasswordTips_Label"))->isVisible());
    QVERIFY(child<QLabel>(&page, QStringLiteral("confirmPasswordTips_Label"))->isVisible());

    // Cancel clears the fields and leaves the tips; coming back hides them.
    press(&page, QStringLiteral("cancelPassword_Btn"));
    QVERIFY(oldField->text().isEmpty());
    QVERIFY(child<QLabel>(&page, QStringLiteral("confirmPasswordTips_Label"))->isVisible());
    // Leaving for another page and coming back hides the tips that cancel left visible.
    press(&page, QStringLiteral("systemSetting_Btn"));
    press(&page, QStringLiteral("secretManage_Btn"));
    QVERIFY(!child<QLabel>(&page, QStringLiteral("confirmPasswordTips_Label"))->isVisible());
}

// After a changed password, the reset brings the factory credentials back to
// the login, still as a hash only.
void TestSettings::resetThenFactoryLogin()
{
    // The password is changed first, so the reset has something to undo.
    QVERIFY(PasswordStore::setPassword(QStringLiteral("changed-1")));
    DialogCloser closer;
    closer.answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"), {"title_Label", "noticeMsg_Label"});
    SettingWidget page;
    page.show();
    press(&page, QStringLiteral("resetPassword_Btn"));
    QTRY_COMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().first().texts.value("title_Label"), QStringLiteral("提示"));
    QCOMPARE(closer.seen().first().texts.value("noticeMsg_Label"), QStringLiteral("密码重置成功"));
    const QSettings stored(m_dir->filePath(IdConf), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("user")).toString(), FactoryUser);
    // The factory password's plain text must not appear in the file after the reset.
    QVERIFY(!fileBytes(m_dir->filePath(IdConf)).contains(FactoryPassword.toLatin1()));

    LoginWidget login;
    login.show();
    child<QLineEdit>(&login, QStringLiteral("userName_LineEdit"))->setText(FactoryUser);
    child<QLineEdit>(&login, QStringLiteral("password_LineEdit"))->setText(FactoryPassword);
    press(&login, QStringLiteral("confirm_Btn"));
    // Result 1 means the login accepted the factory user and password.
    QCOMPARE(login.result(), 1);
}

void TestSettings::setTorque(SettingWidget &page, const QString &button)
{
    DialogCloser closer;
    answerTorquePrompt(closer, FactoryPassword, 0);
    child<QRadioButton>(&page, button)->click();
    QCOMPARE(checkedTorque(&page), button);
}

void TestSettings::torqueChange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("checkedAfter");
    QTest::addColumn<int>("level");
    // A cancelled prompt keeps the middle torque checked and level 1, whether it is cancelled at
    // once or after a pause.
    QTest::newRow("high, cancelled at once") << "torque_Hign" << QString() << 0 << "torque_Middle" << 1;
    QTest::newRow("high, cancelled after reading") << "torque_Hign" << QString() << 1500 << "torque_Middle" << 1;
    QTest::newRow("high, right password") << "torque_Hign" << FactoryPassword << 0 << "torque_Hign" << 2;
    // Going down to low also needs the password. A 1500 ms pause before confirming still changes
    // it.
    QTest::newRow("low, right password typed slowly") << "torque_Low" << FactoryPassword << 1500 << "torque_Low" << 0;
    QTest::newRow("middle again, right password") << "torque_Middle" << FactoryPassword << 0 << "torque_Middle" << 1;
}

// From a confirmed middle torque: a torque button changes the torque only
// with the password, and the buttons always show the torque in force. The
// controller hears nothing until the next start.
void TestSettings::torqueChange()
{
    QFETCH(QString, button);
    QFETCH(QString, password);
    QFETCH(int, delayMs);
    QFETCH(QString, checkedAfter);
    QFETCH(int, level);
    SettingWidget page;
    page.show();
    setTorque(page, QStringLiteral("torque_Middle"));
    QCOMPARE(IceModule::getInstance()->getTorqueLevel(), quint8(1));
    // Frames the trainer simulator receives from here on are the ones this click could have
    // caused.
    const int logFrom = m_trainer->logSize();

    DialogCloser closer;
    answerTorquePrompt(closer, password, delayMs);
    child<QRadioButton>(&page, button)->click();
    // Each click on a torque button opens exactly one prompt.
    QCOMPARE(closer.count(QStringLiteral("TorqueDialog")), 1);
    QCOMPARE(checkedTorque(&page), checkedAfter);
    QCOMPARE(int(page.torqueLevel()), level);
    QCOMPARE(int(IceModule::getInstance()->getTorqueLevel()), level);
    // No frame with this prefix reaches the trainer after the click. The torque goes out only when
    // training starts.
    QVERIFY(!m_trainer->log().mid(logFrom).contains(QStringLiteral("RX AB 0D 01")));
}

void TestSettings::wrongTorquePasswordKeepsPrompt()
{
    SettingWidget page;
    page.show();
    bool tipShown = false;
    bool stillOpen = false;
    TorqueDialog *seen = nullptr;
    // A zero timer runs inside the modal loop that the click below starts. It finds the prompt
    // among the top-level widgets and acts only once the prompt is modal.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TorqueDialog *>(widget))
                seen = dialog;
        QVERIFY(seen);
        whenModal(seen, [&] {
            // A wrong password is confirmed, then the case checks that the tip shows and the
            // prompt stays open before it cancels.
            child<QLineEdit>(seen, QStringLiteral("originalPassword_LineEdit"))->setText(QStringLiteral("482916"));
            press(seen, QStringLiteral("confirm_Btn"));
            tipShown = child<QLabel>(seen, QStringLiteral("originalPasswordTips_Label"))->isVisible();
            stillOpen = seen->isVisible();
            press(seen, QStringLiteral("cancel_Btn"));
        });
    });
    child<QRadioButton>(&page, QStringLiteral("torque_Hign"))->click();
    QVERIFY(tipShown);
    QVERIFY(stillOpen);
    // The low button and level 0 are the values init set, so a cancelled prompt leaves both
    // untouched.
    QCOMPARE(checkedTorque(&page), QStringLiteral("torque_Low"));
    QCOMPARE(IceModule::getInstance()->getTorqueLevel(), quint8(0));
}

void TestSettings::nextStartCarriesTorque()
{
    SettingWidget page;
    page.show();
    setTorque(page, QStringLiteral("torque_Hign"));

    DialogCloser closer;
    // The report that closes a training is dismissed without saving. Either report type may come,
    // depending on the training.
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    m_runPage->show();
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    const int logFrom = m_trainer->logSize();
    press(m_runPage.get(), QStringLiteral("start_Btn"));
    // Mode, part and speed come from the passive lower-limb parameters. The log is read only from
    // logFrom, so an earlier start cannot match.
    QVERIFY2(m_trainer->waitForLog(QStringLiteral("EVENT start mode 0 part 1 speed 12"), 5000, logFrom),
             qPrintable(m_trainer->log().mid(logFrom)));
    const QString started = m_trainer->log().mid(logFrom);
    // Torque 2 is the high level confirmed above. The regex ties it to the same start event line.
    QVERIFY2(started.contains(QRegularExpression(QStringLiteral("EVENT start [^\\n]* torque 2\\n"))),
             qPrintable(started));
    press(m_runPage.get(), QStringLiteral("stop_Btn"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), 5000, logFrom));
    // Stopping shows one report, which the closer dismisses.
    QTRY_COMPARE(closer.seen().size(), 1);
    m_runPage->hide();
}

// Each showing asks the controller for its version; the answer shows a
// moment later.
void TestSettings::versionShownAfterQuery()
{
    SettingWidget page;
    // The answer is shown 600 ms after it arrives. shownWhenAnswered captures the label at the
    // moment the answer arrives, to prove the delay.
    page.setVersionDelay(600);
    auto *version = child<QLabel>(&page, QStringLiteral("lowVersion_Label"));
    QString shownWhenAnswered = QStringLiteral("(not answered)");
    connect(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalVersionReceived, &page,
            [&] { shownWhenAnswered = version->text(); });
    int logFrom = m_trainer->logSize();
    page.show();
    QVERIFY(m_trainer->waitForLog(QStringLiteral("RX AB 04 08 00 00 00 00 CD"), 5000, logFrom));
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("V2.3"), 5000);
    // Empty at the first answer: a new page shows nothing until the delay runs out.
    QCOMPARE(shownWhenAnswered, QString());

    logFrom = m_trainer->logSize();
    m_trainer->command(QStringLiteral("version V3.1"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT version V3.1"), 5000, logFrom));
    page.hide();
    // Hiding and showing again sends a new query.
    page.show();
    QVERIFY(m_trainer->waitForLog(QStringLiteral("RX AB 04 08 00 00 00 00 CD"), 5000, logFrom));
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("V3.1"), 5000);
    // The label still showed the old version when the new answer arrived, so a new showing does
    // not clear it.
    QCOMPARE(shownWhenAnswered, QStringLiteral("V2.3"));
}

// The hidden lift moves only while the emergency button is released.
void TestSettings::liftOnlyWithoutEmergency()
{
    SettingWidget page;
    const int logFrom = m_trainer->logSize();
    press(&page, QStringLiteral("Up_Btn"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("RX AB 04 02 11 01 00 00 CD"), 5000, logFrom));

    DialogCloser closer;
    m_trainer->command(QStringLiteral("emergency on"));
    // QTRY waits for the controller's state to reach IceModule, because the press below depends on
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(IceModule::getInstance()->isEmergency(), quint8(1), 5000);
    // Only frames after this point are checked, so the first Up press does not count.
    const int pressedFrom = m_trainer->logSize();
    press(&page, QStringLiteral("down_Btn"));
    m_trainer->command(QStringLiteral("emergency off"));
    QTRY_COMPARE_WITH_TIMEOUT(IceModule::getInstance()->isEmergency(), quint8(0), 5000);
    press(&page, QStringLiteral("Up_Btn"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("RX AB 04 02 11 01 00 00 CD"), 5000, pressedFrom));
    // No down frame is sent while the emergency is on. The Up frame after release proves the link
    // was working.
    QVERIFY(!m_trainer->log().mid(pressedFrom).contains(QStringLiteral("RX AB 04 02 11 02")));
}

// The FES-box group shows where a hub is configured and opens its link; the
// lift and pulse-oximeter groups only where platform.ini switches them on.
void TestSettings::fesBoxGroupOpensLink()
{
    {
        // The inner scope destroys this page before platform.ini is changed below.
        SettingWidget page;
        page.show();
        QVERIFY(child<QWidget>(&page, QStringLiteral("groupBox_3"))->isVisible());
        QVERIFY(!child<QWidget>(&page, QStringLiteral("groupBox_13"))->isVisible());
        QVERIFY(!child<QWidget>(&page, QStringLiteral("groupBox_5"))->isVisible());
        auto *enable = child<QPushButton>(&page, QStringLiteral("OpenFES_Btn"));
        QCOMPARE(enable->text(), QStringLiteral("启用"));
        const int logFrom = m_fesHub->logSize();
        // A real mouse click on the shown page, as the operator would give.
        QTest::mouseClick(enable, Qt::LeftButton);
        QCOMPARE(enable->text(), QStringLiteral("已启用"));
        QVERIFY(FesControlDialog::getInstance()->isLinkOpen());
        QVERIFY(FesControlDialog::getInstance()->isVisible());
        // The hub simulator logs a scan once the link is open.
        QVERIFY2(m_fesHub->waitForLog(QStringLiteral("EVENT scan"), 5000, logFrom), qPrintable(m_fesHub->log()));
        FesControlDialog::getInstance()->hide();
        // Pressed again it shows the boxes; the link stays open.
        QTest::mouseClick(enable, Qt::LeftButton);
        QCOMPARE(enable->text(), QStringLiteral("已启用"));
        QVERIFY(FesControlDialog::getInstance()->isLinkOpen());
        FesControlDialog::getInstance()->hide();
    }
    QSettings platform(QString::fromLatin1(SettingWidget::PlatformSettingsPath), QSettings::IniFormat);
    platform.setValue(QStringLiteral("SettingsPage/liftGroup"), true);
    platform.setValue(QStringLiteral("SettingsPage/oximeterGroup"), true);
    platform.sync();
    // The guard removes the group on every return, including a failed check, so later cases and
    // runs see the defaults again.
    const auto restore = qScopeGuard([&platform] {
        platform.remove(QStringLiteral("SettingsPage"));
        platform.sync();
    });
    SettingWidget page;
    page.show();
    QVERIFY(child<QWidget>(&page, QStringLiteral("groupBox_13"))->isVisible());
    QVERIFY(child<QWidget>(&page, QStringLiteral("groupBox_5"))->isVisible());
}

// Without a Bluetooth adapter the search reports its error in the log and
// the dialog stays usable; pressing again neither piles up searches nor hangs.
void TestSettings::oximeterSearchWithoutAdapter()
{
    SettingWidget page;
    page.show();
    press(&page, QStringLiteral("bioelectricity_Btn"));
    auto *dialog = page.findChild<MaiBoXueyangDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    press(&page, QStringLiteral("bioelectricity_Btn"));
    // A second press reuses the same dialog rather than creating another child.
    QCOMPARE(page.findChildren<MaiBoXueyangDialog *>().size(), 1);

    QSignalSpy finished(dialog->ble(), &BLE::signal_scanFinished);
    // Search is pressed twice and then connect, to show that repeated presses neither start a
    // second search nor hang.
    press(dialog, QStringLiteral("serach_Btn"));
    press(dialog, QStringLiteral("serach_Btn"));
    press(dialog, QStringLiteral("connect_Btn"));
    // A search that does run ends within the agent's time limit.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->ble()->isScanning(), BLE::DiscoveryTimeoutMs + 5000);
    // At most one search finishes, which shows the repeated presses did not pile up searches.
    QVERIFY(finished.size() <= 1);
    // When no devices were found, the list must be empty too.
    if (dialog->ble()->getDevices().isEmpty())
        QCOMPARE(child<QListWidget>(dialog, QStringLiteral("listWidget"))->count(), 0);
    press(dialog, QStringLiteral("close_Btn"));
    QVERIFY(!dialog->isVisible());
}

// With VELMORANT_SETTINGS_RENDERS set, the page's three pages and its
// dialogs are saved as pictures in both languages.
void TestSettings::renders()
{
    // Rendering is opt-in: without the variable the case is skipped and nothing is written.
    const QString folder = qEnvironmentVariable("VELMORANT_SETTINGS_RENDERS");
    if (folder.isEmpty())
        QSKIP("VELMORANT_SETTINGS_RENDERS not set");
    QDir().mkpath(folder);
    for (const int language : {int(E_LANGUAGE_CN), int(E_LANGUAGE_EN)}) {
        LanguageManager::getInstance()->switchLanguage(language);
        const QString suffix = language == E_LANGUAGE_EN ? QStringLiteral("_en") : QStringLiteral("_cn");
        SettingWidget page;
        page.setVersionDelay(0);
        // 1920 by 980, presumably the page's area below the status bar. The dialogs are rendered
        // at their own sizes.
        page.resize(1920, 980);
        page.show();
        // Shown again once the controller's answer is in: the version is shown at once.
        QTRY_VERIFY(!IceModule::getInstance()->getLowVersion().isEmpty());
        page.hide();
        page.show();
        QTRY_VERIFY(!child<QLabel>(&page, QStringLiteral("lowVersion_Label"))->text().isEmpty());
        QVERIFY(page.grab().save(QDir(folder).filePath("settings" + suffix + ".png")));
        press(&page, QStringLiteral("secretManage_Btn"));
        // Both tips are shown by hand so the pictures include them.
        child<QLabel>(&page, QStringLiteral("originalPasswordTips_Label"))->show();
        child<QLabel>(&page, QStringLiteral("confirmPasswordTips_Label"))->show();
        QVERIFY(page.grab().save(QDir(folder).filePath("password" + suffix + ".png")));
        press(&page, QStringLiteral("productMsg_Btn"));
        QVERIFY(page.grab().save(QDir(folder).filePath("product" + suffix + ".png")));

        TorqueDialog torque;
        torque.resize(1920, 1080);
        torque.show();
        child<QLabel>(&torque, QStringLiteral("originalPasswordTips_Label"))->show();
        QVERIFY(torque.grab().save(QDir(folder).filePath("torque" + suffix + ".png")));
        torque.hide();

        MaiBoXueyangDialog oximeter;
        oximeter.show();
        QVERIFY(oximeter.grab().save(QDir(folder).filePath("oximeter" + suffix + ".png")));
    }
    // Chinese is restored, the language init expects for every case.
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
