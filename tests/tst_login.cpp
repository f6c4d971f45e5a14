/*
 * Widget tests of the login dialog, each run against a fresh scratch installation. They cover user
 * name and password checks with their tip labels, storage of the password as a salted hash in
 * IDconf.ini, and the upgrade of a plain legacy value. They also cover the remember option with
 * its token in remberIDconf.ini, default credentials taken from platform.ini, the hidden exit by
 * tapping the logo, and shutdown. The exit and shutdown tests first open the process-wide FES link
 * on a pseudo-terminal, to see whether stimulation is switched off when the program ends.
 */
#include "app/loginwidget.h"
#include "app/passwordstore.h"
#include "fes/fescontroldialog.h"
#include "platform/poweroff.h"
#include "dialogcloser.h"
#include "ptypair.h"
#include "testinstalldir.h"

#include <QtTest>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include <memory>

namespace {

const QString DefaultUser = QStringLiteral("qtmv");
const QString DefaultPassword = QStringLiteral("482915");
const QString IdConf = QStringLiteral("DependFile/conf/IDconf.ini");
const QString RememberConf = QStringLiteral("DependFile/conf/remberIDconf.ini");

// The login dialog with its quit observed instead of performed.
class Login : public LoginWidget
{
public:
    // Counts quit requests; the override keeps the test process running.
    int quits = 0;

protected:
    void quitApplication() override { ++quits; }
};

template <typename T>
T *child(QWidget *login, const char *name)
{
    // Looks children up by object name; in debug builds a missing name trips the assertion.
    auto *found = login->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

QLineEdit *userField(QWidget *login) { return child<QLineEdit>(login, "userName_LineEdit"); }
QLineEdit *passwordField(QWidget *login) { return child<QLineEdit>(login, "password_LineEdit"); }
// A tip counts as shown when its own hidden flag is clear, whether or not the dialog is visible.
bool shown(QWidget *login, const char *label) { return !child<QLabel>(login, label)->isHidden(); }
void press(QWidget *login, const char *button) { child<QAbstractButton>(login, button)->click(); }

bool loggedIn(const QDialog &login)
{
    // Result 1 is QDialog::Accepted, and the dialog must also have hidden itself.
    return login.result() == 1 && !login.isVisible();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeIni(const QString &path, const QVariantMap &values)
{
    // The old file is removed first so its keys do not survive beside the new ones; QSettings
    // writes the values when it goes out of scope.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// Logs in with the installation's credentials, remembering them.
void loginOnce()
{
    Login login;
    login.show();
    userField(&login)->setText(DefaultUser);
    passwordField(&login)->setText(DefaultPassword);
    // The remember option starts checked, so this also leaves a remembered login for the next
    // dialog.
    press(&login, "confirm_Btn");
    QVERIFY(loggedIn(login));
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void installationHoldsHashedDefault();
    void loginErrors_data();
    void loginErrors();
    void editingHidesTips();
    void passwordIsStoredAsSaltedHash();
    void legacyPlainPasswordIsUpgraded();
    void rememberChoice_data();
    void rememberChoice();
    void rememberedLogin_data();
    void rememberedLogin();
    void legacyRememberedPasswordIsRemoved();
    void defaultCredentialsComeFromSettings_data();
    void defaultCredentialsComeFromSettings();
    void logoTaps_data();
    void logoTaps();
    void shutdown_data();
    void shutdown();
    void dialogEndsOnlyOnPurpose();

private:
    // Opens the process-wide FES link on a pseudo-terminal the test reads.
    void openFesLink();
    // Whether the link switched every box off since it was opened.
    bool fesSwitchedOff();

    // init recreates it for every test and data row, and cleanup removes it.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<PtyPair> m_fesHub;
};

void TestLogin::openFesLink()
{
    // The test reads whatever the link writes, from the other side of this pseudo-terminal.
    m_fesHub = std::make_unique<PtyPair>(m_dir->filePath(QStringLiteral("ttyFesLogin")));
    QVERIFY(m_fesHub->isOpen());
    QVERIFY(m_dir->useSerialLinks(QString(), m_fesHub->linkPath()));
    // Closed first: the link of the last test may have found this one's port.
    FesControlDialog::getInstance()->refreshSerialPorts();
    QVERIFY(FesControlDialog::getInstance()->openFesLink());
    FesControlDialog::getInstance()->hide();
    // What opening sends: every channel switched off (8 frames), then the scan.
    const QByteArray opening = m_fesHub->readAtLeast(9 * 8, 2000);
    QVERIFY2(opening.endsWith(QByteArray::fromHex("AA047B0000017C55")), opening.toHex(' ').constData());
    // There must be eight frames with this prefix, one for each channel switched off.
    QCOMPARE(opening.count(QByteArray::fromHex("AA0472")), 8);
}

bool TestLogin::fesSwitchedOff()
{
    // True only if exactly this frame, and nothing else, arrives within 300 ms.
    return m_fesHub->read(300) == QByteArray::fromHex("AA047A0100017C55");
}

void TestLogin::init()
{
    m_dir.reset(new TestInstallDir);
    QVERIFY(m_dir->isValid());
}

void TestLogin::cleanup()
{
    // The process-wide dialog, which holds the FES link, goes before the pseudo-terminal and the
    // directory it uses.
    delete FesControlDialog::getInstance();
    m_fesHub.reset();
    m_dir.reset();
}

void TestLogin::installationHoldsHashedDefault()
{
    const QSettings stored(IdConf, QSettings::IniFormat);
    QCOMPARE(stored.value("userName").toString(), DefaultUser);
    QVERIFY(stored.contains("passwordHash"));
    QVERIFY(!stored.contains("password"));
    // The raw file is checked too, not only the parsed keys.
    QVERIFY(!fileBytes(IdConf).contains(DefaultPassword.toLatin1()));

    QVERIFY(PasswordStore::verify(DefaultUser, DefaultPassword));
    // An empty password is rejected even for the right user.
    QVERIFY(!PasswordStore::verify(DefaultUser, QString()));
    QVERIFY(!PasswordStore::verify(QString(), QString()));
}

enum Outcome { UserNameError, PasswordError, LoggedIn };
Q_DECLARE_METATYPE(Outcome)

void TestLogin::loginErrors_data()
{
    QTest::addColumn<bool>("withoutIdConf");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Outcome>("outcome");

    // The user name is judged first: a wrong or differently cased name shows only the user-name
    // tip, whatever the password.
    QTest::newRow("wrong user, wrong password") << false << "admin" << "000000" << UserNameError;
    QTest::newRow("wrong user, right password") << false << "admin" << "482915" << UserNameError;
    QTest::newRow("user name differs in case") << false << "QTMV" << "482915" << UserNameError;
    QTest::newRow("empty credentials") << false << "" << "" << UserNameError;
    QTest::newRow("wrong password") << false << "qtmv" << "482916" << PasswordError;
    QTest::newRow("empty password") << false << "qtmv" << "" << PasswordError;
    QTest::newRow("right credentials") << false << "qtmv" << "482915" << LoggedIn;
    // Without IDconf.ini the expected outcome flips: empty credentials log in and the defaults do
    // not.
    QTest::newRow("no IDconf.ini, empty credentials") << true << "" << "" << LoggedIn;
    QTest::newRow("no IDconf.ini, default credentials") << true << "qtmv" << "482915" << UserNameError;
}

void TestLogin::loginErrors()
{
    QFETCH(bool, withoutIdConf);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(Outcome, outcome);
    if (withoutIdConf)
        m_dir->removeFile(IdConf);

    Login login;
    login.show();
    userField(&login)->setText(user);
    passwordField(&login)->setText(password);
    press(&login, "confirm_Btn");

    // Each tip is checked both ways, so a row also fails when the other tip shows.
    QCOMPARE(shown(&login, "userNameTips_Label"), outcome == UserNameError);
    QCOMPARE(shown(&login, "passwordTips_Label"), outcome == PasswordError);
    QCOMPARE(loggedIn(login), outcome == LoggedIn);
    if (outcome == UserNameError)
        QCOMPARE(child<QLabel>(&login, "userNameTips_Label")->text(), QStringLiteral("用户名输入错误"));
    if (outcome == PasswordError)
        QCOMPARE(child<QLabel>(&login, "passwordTips_Label")->text(), QStringLiteral("密码输入错误"));
}

void TestLogin::editingHidesTips()
{
    Login login;
    login.show();
    userField(&login)->setText(QStringLiteral("nobody"));
    press(&login, "confirm_Btn");
    press(&login, "forgetPassword_Btn");
    QVERIFY(shown(&login, "userNameTips_Label"));
    QVERIFY(shown(&login, "forgetPasswordTips_Label"));
    QCOMPARE(child<QLabel>(&login, "forgetPasswordTips_Label")->text(), QStringLiteral("请联系管理员获取初始密码"));

    passwordField(&login)->setText(QStringLiteral("1"));
    QVERIFY(!shown(&login, "forgetPasswordTips_Label"));
    QVERIFY(shown(&login, "userNameTips_Label"));

    // Each field's tip is expected to disappear as soon as that field changes.
    userField(&login)->setText(DefaultUser);
    QVERIFY(!shown(&login, "userNameTips_Label"));
    press(&login, "confirm_Btn");
    QVERIFY(shown(&login, "passwordTips_Label"));
    passwordField(&login)->setText(DefaultPassword);
    QVERIFY(!shown(&login, "passwordTips_Label"));
}

void TestLogin::passwordIsStoredAsSaltedHash()
{
    const QString secret = QStringLiteral("Zq7-geheim");
    QVERIFY(PasswordStore::setPassword(secret));
    QSettings stored(IdConf, QSettings::IniFormat);
    const QString firstHash = stored.value("passwordHash").toString();
    const QString firstSalt = stored.value("passwordSalt").toString();
    // The test requires a 64-character hash, a salt of at least 32 characters and at least 100000
    // iterations.
    QCOMPARE(firstHash.size(), 64);
    QVERIFY(firstSalt.size() >= 32);
    QVERIFY(stored.value("passwordIterations").toInt() >= 100000);
    QVERIFY(!stored.contains("password"));
    QVERIFY(!fileBytes(IdConf).contains(secret.toUtf8()));
    QVERIFY(PasswordStore::verify(DefaultUser, secret));
    QVERIFY(!PasswordStore::verify(DefaultUser, DefaultPassword));

    // The same password again gets a fresh salt, so a fresh hash.
    QVERIFY(PasswordStore::setPassword(secret));
    // sync() rereads the file, which setPassword rewrote after this object first read it.
    stored.sync();
    QVERIFY(stored.value("passwordSalt").toString() != firstSalt);
    QVERIFY(stored.value("passwordHash").toString() != firstHash);

    PasswordStore::resetToDefault();
    QVERIFY(PasswordStore::verify(DefaultUser, DefaultPassword));
    QVERIFY(!PasswordStore::verify(DefaultUser, secret));
}

void TestLogin::legacyPlainPasswordIsUpgraded()
{
    const QString legacy = QStringLiteral("legacy-7");
    // A file in the old form, with the password in plain text under "password" and no hash.
    writeIni(IdConf, {{"userName", DefaultUser}, {"password", legacy}});

    Login login;
    login.show();
    userField(&login)->setText(DefaultUser);
    passwordField(&login)->setText(QStringLiteral("legacy-8"));
    press(&login, "confirm_Btn");
    QVERIFY(shown(&login, "passwordTips_Label"));
    // A failed attempt leaves the legacy file untouched; only a successful login replaces the
    // plain value with a hash.
    QVERIFY(fileBytes(IdConf).contains(legacy.toUtf8()));

    passwordField(&login)->setText(legacy);
    press(&login, "confirm_Btn");
    QVERIFY(loggedIn(login));

    const QSettings stored(IdConf, QSettings::IniFormat);
    QVERIFY(!stored.contains("password"));
    QVERIFY(stored.contains("passwordHash"));
    QVERIFY(!fileBytes(IdConf).contains(legacy.toUtf8()));
    QVERIFY(PasswordStore::verify(DefaultUser, legacy));
    QVERIFY(!PasswordStore::verify(DefaultUser, QStringLiteral("legacy-8")));
}

void TestLogin::rememberChoice_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("not remembered") << false;
}

void TestLogin::rememberChoice()
{
    QFETCH(bool, remember);
    {
        Login login;
        login.show();
        // The option starts checked, and one press is expected to clear it.
        QVERIFY(child<QAbstractButton>(&login, "remember_RadioButton")->isChecked());
        if (!remember)
            press(&login, "remember_RadioButton");
        QCOMPARE(child<QAbstractButton>(&login, "remember_RadioButton")->isChecked(), remember);
        userField(&login)->setText(DefaultUser);
        passwordField(&login)->setText(DefaultPassword);
        press(&login, "confirm_Btn");
        QVERIFY(loggedIn(login));
    }
    QCOMPARE(QFile::exists(RememberConf), remember);
    if (remember) {
        const QSettings remembered(RememberConf, QSettings::IniFormat);
        QCOMPARE(remembered.value("userName").toString(), DefaultUser);
        // The file must hold a non-empty token in place of the password, which must appear neither
        // as a key nor in the raw bytes.
        QVERIFY(!remembered.value("token").toString().isEmpty());
        QVERIFY(!remembered.contains("password"));
        QVERIFY(!fileBytes(RememberConf).contains(DefaultPassword.toLatin1()));
    }

    Login next;
    QCOMPARE(userField(&next)->text(), remember ? DefaultUser : QString());
    // Only emptiness is checked; what the remembered field holds is not compared.
    QCOMPARE(passwordField(&next)->text().isEmpty(), !remember);
}

enum AfterRestart { Unchanged, PasswordChanged, PasswordReset, FieldEditedWrong, FieldRetypedRight };
Q_DECLARE_METATYPE(AfterRestart)

void TestLogin::rememberedLogin_data()
{
    QTest::addColumn<AfterRestart>("change");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("password unchanged") << Unchanged << true;
    QTest::newRow("password changed") << PasswordChanged << false;
    // A reset restores the same default password that loginOnce used, yet the remembered login is
    // still expected to fail.
    QTest::newRow("password reset") << PasswordReset << false;
    QTest::newRow("field edited") << FieldEditedWrong << false;
    QTest::newRow("field retyped with the password") << FieldRetypedRight << true;
}

void TestLogin::rememberedLogin()
{
    QFETCH(AfterRestart, change);
    QFETCH(bool, accepted);
    // Leaves a remembered login with the default credentials before any change is made.
    loginOnce();
    if (change == PasswordChanged)
        QVERIFY(PasswordStore::setPassword(QStringLiteral("neu-9")));
    if (change == PasswordReset)
        PasswordStore::resetToDefault();

    Login restarted;
    restarted.show();
    QCOMPARE(userField(&restarted)->text(), DefaultUser);
    QVERIFY(!passwordField(&restarted)->text().isEmpty());
    if (change == FieldEditedWrong)
        QTest::keyClick(passwordField(&restarted), Qt::Key_Backspace);
    if (change == FieldRetypedRight) {
        passwordField(&restarted)->clear();
        QTest::keyClicks(passwordField(&restarted), DefaultPassword);
    }
    press(&restarted, "confirm_Btn");

    QCOMPARE(loggedIn(restarted), accepted);
    QCOMPARE(shown(&restarted, "passwordTips_Label"), !accepted);
}

void TestLogin::legacyRememberedPasswordIsRemoved()
{
    // An old remember file that held the plain password: the dialog must keep the user name and
    // drop the password from the file.
    writeIni(RememberConf, {{"userName", DefaultUser}, {"password", DefaultPassword}});
    Login login;
    QCOMPARE(userField(&login)->text(), DefaultUser);
    QCOMPARE(passwordField(&login)->text(), QString());
    QVERIFY(!QSettings(RememberConf, QSettings::IniFormat).contains("password"));
    QVERIFY(!fileBytes(RememberConf).contains(DefaultPassword.toLatin1()));
}

void TestLogin::defaultCredentialsComeFromSettings_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("factory") << false << "qtmv" << "482915";
    QTest::newRow("configured") << true << "operator" << "pw-31";
}

void TestLogin::defaultCredentialsComeFromSettings()
{
    QFETCH(bool, configured);
    QFETCH(QString, user);
    QFETCH(QString, password);
    // Keys in the Login group of platform.ini override the factory defaults qtmv / 482915.
    if (configured)
        writeIni(QStringLiteral("DependFile/conf/platform.ini"),
                 {{"Login/defaultUserName", user}, {"Login/defaultPassword", password}});

    QCOMPARE(PasswordStore::LoginDefaults::userName(), user);
    QCOMPARE(PasswordStore::LoginDefaults::password(), password);

    // A language change puts the form's texts, the default credentials, back.
    Login login;
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&login, &languageChange);
    QCOMPARE(userField(&login)->text(), user);
    QCOMPARE(passwordField(&login)->text(), password);

    QVERIFY(PasswordStore::setPassword(QStringLiteral("something-else")));
    // The reset must use the configured default password, not the factory one.
    PasswordStore::resetToDefault();
    QVERIFY(PasswordStore::verify(PasswordStore::userName(), password));
}

void TestLogin::logoTaps_data()
{
    // Tap times in ms; -1 stands for a change event of the dialog.
    QTest::addColumn<QList<qint64>>("taps");
    QTest::addColumn<bool>("exits");
    QTest::newRow("ten within five seconds")
        << QList<qint64>{0, 400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600} << true;
    // Ten taps are needed, with the tenth less than 5000 ms after the first: 4999 exits and 5000
    // does not.
    QTest::newRow("tenth just inside the window")
        << QList<qint64>{0, 100, 200, 300, 400, 500, 600, 700, 800, 4999} << true;
    QTest::newRow("tenth at five seconds")
        << QList<qint64>{0, 100, 200, 300, 400, 500, 600, 700, 800, 5000} << false;
    // By the 6000 ms tap the first nine taps are too old; the next row shows that a new series of
    // ten, from 6000 to 6900, still exits.
    QTest::newRow("nine, a pause, one more")
        << QList<qint64>{0, 100, 200, 300, 400, 500, 600, 700, 800, 6000} << false;
    QTest::newRow("a full series after the pause")
        << QList<qint64>{0, 100, 200, 300, 400, 500, 600, 700, 800,
                         6000, 6100, 6200, 6300, 6400, 6500, 6600, 6700, 6800, 6900} << true;
    // These are ten taps in under a second, but the change event after the fifth is expected to
    // start the count again, so neither part reaches ten.
    QTest::newRow("change event between the taps")
        << QList<qint64>{0, 100, 200, 300, 400, -1, 500, 600, 700, 800, 900} << false;
}

void TestLogin::logoTaps()
{
    QFETCH(QList<qint64>, taps);
    QFETCH(bool, exits);

    openFesLink();
    Login login;
    qint64 now = 0;
    // The dialog reads tap times from this clock, so the test sets each time exactly without
    // waiting.
    login.setTapClock([&now] { return now; });
    login.show();
    for (const qint64 tap : taps) {
        if (tap < 0) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&login, &change);
            continue;
        }
        now = tap;
        press(&login, "company_Label");
    }
    // An exit goes through quitApplication once and hides the dialog.
    QCOMPARE(login.quits, exits ? 1 : 0);
    QCOMPARE(login.isVisible(), !exits);
    // Neither path accepts the dialog.
    QVERIFY(login.result() != 1);
    // Stimulation stops with the program.
    QCOMPARE(fesSwitchedOff(), exits);
}

void TestLogin::shutdown_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("poweredOff");
    QTest::newRow("confirmed") << "confirm_Btn" << true;
    QTest::newRow("cancelled") << "cancel_Btn" << false;
}

void TestLogin::shutdown()
{
    QFETCH(QString, answer);
    QFETCH(bool, poweredOff);

    // The power-off command only records its arguments here.
    const QString recorder = m_dir->filePath(QStringLiteral("recorder.sh"));
    const QString record = m_dir->filePath(QStringLiteral("poweroff.log"));
    QFile script(recorder);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script appends its arguments, as one line, to poweroff.log in its own directory.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/poweroff.log\"\n");
    script.close();
    writeIni(QStringLiteral("DependFile/conf/platform.ini"),
             {{"Platform/powerOffCommand", QStringLiteral("/bin/sh \"%1\" poweroff --now").arg(recorder)}});
    QVERIFY(PowerOff::command().contains(recorder));

    openFesLink();
    DialogCloser closer;
    // DialogCloser answers the dialog named ShutdeonDialog with this row's button, and count()
    // below shows that dialog appeared once.
    closer.answer(QStringLiteral("ShutdeonDialog"), answer);
    Login login;
    login.setPowerOffDelay(100);
    login.show();
    press(&login, "pushButton");

    QCOMPARE(closer.count(QStringLiteral("ShutdeonDialog")), 1);
    QCOMPARE(login.quits, poweredOff ? 1 : 0);
    QCOMPARE(fesSwitchedOff(), poweredOff);
    if (poweredOff) {
        // The record may appear after press() returns, so it is polled for up to 10 s until its
        // line ends; "$*" is expected to be "poweroff --now".
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(record).endsWith('\n'), 10000);
        QCOMPARE(fileBytes(record), QByteArray("poweroff --now\n"));
    } else {
        QVERIFY(!QFile::exists(record));
    }
}

void TestLogin::dialogEndsOnlyOnPurpose()
{
    Login login;
    login.show();
    // Escape and close() would normally end a QDialog, but here both leave it open.
    QTest::keyClick(&login, Qt::Key_Escape);
    QVERIFY(login.isVisible());
    login.close();
    QVERIFY(login.isVisible());

    // Only slotShowCompleted hides it, with result 0 (Rejected) and no quit request.
    login.slotShowCompleted();
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), 0);
    QCOMPARE(login.quits, 0);
}

// QTEST_MAIN, unlike the GUILESS variant used by the other tests, creates a QApplication, which
// widgets need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
