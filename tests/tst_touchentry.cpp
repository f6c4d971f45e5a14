// The installed console on a bare X server (no window manager, as on the kiosk
// PC), entered by taps only: the login's user name and password typed on the
// on-screen keyboard, a new patient's Chinese name typed in pinyin and stored,
// the field and its form's buttons above the keys all along, and the console
// ending with code 0 after the keyboard was used.
#include "installation.h"
#include "remoteconsole.h"
#include "simulatorprocess.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#define REMOTE(command) QVERIFY2(m_console.run(command), qPrintable(m_console.lastError()))

namespace {
constexpr int HumanMs = 2000;
}

class TestTouchEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginByTaps();
    void chineseNameByTaps();
    void searchByOneTap();
    void consoleEndsCleanly();

private:
    QString path(const QString &relative) const { return m_dir.filePath(QStringLiteral("install/") + relative); }
    // Taps keys of the on-screen keyboard at a finger's pace.
    bool tapKeys(const QStringList &keys);
    QString patientName(const QString &id);
    // With TOUCH_SCREENS=DIR the screens along the way are kept there to look at.
    void saveScreen(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatorProcess> m_trainer;
    std::unique_ptr<SimulatorProcess> m_hub;
    RemoteConsole m_console;
};

void TestTouchEntry::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_dir.isValid());
    QVERIFY(Installation::install(m_dir.filePath(QStringLiteral("install"))));
    QVERIFY(Installation::startDevices(path(QString()), m_trainer, m_hub));
    QVERIFY(m_console.start(path(QString()), {}));
}

void TestTouchEntry::cleanupTestCase()
{
    if (m_console.isRunning())
        m_console.terminate();
    m_trainer.reset();
    m_hub.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("touch"));
}

bool TestTouchEntry::tapKeys(const QStringList &keys)
{
    // A person looks at the keys before tapping the first.
    QTest::qWait(HumanMs / 4);
    for (const QString &key : keys) {
        if (!m_console.run(QStringLiteral("tap OnScreenKeyboard ") + key))
            return false;
        QTest::qWait(150);
    }
    return true;
}

void TestTouchEntry::saveScreen(const QString &name)
{
    const QString dir = qEnvironmentVariable("TOUCH_SCREENS");
    if (!dir.isEmpty())
        m_console.run(QStringLiteral("screen %1/%2").arg(dir, name));
}

QString TestTouchEntry::patientName(const QString &id)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("touch"));
    db.setDatabaseName(path(QStringLiteral("DependFile/DBFile/Velmo.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QString name;
    if (db.open()) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT name FROM PatientTable WHERE ID = ?"));
        query.addBindValue(id.toLongLong());
        if (query.exec() && query.next())
            name = query.value(0).toString();
    }
    db.close();
    return name;
}

void TestTouchEntry::loginByTaps()
{
    REMOTE("shown LoginWidget");
    REMOTE("tap LoginWidget userName_LineEdit");
    REMOTE("shown OnScreenKeyboard");
    QVERIFY(tapKeys({"key_q", "key_t", "key_m", "key_v"}));
    // No capitals added to a user name.
    REMOTE("expect LoginWidget userName_LineEdit qtmv");
    REMOTE("tap LoginWidget password_LineEdit");
    QVERIFY(tapKeys({"key_4", "key_8", "key_2", "key_9", "key_1", "key_5"}));
    // The field typed into and the login button stay above the keys.
    const QRect keys = m_console.place(QStringLiteral("OnScreenKeyboard"), QStringLiteral("candidate_Bar"));
    const QRect field = m_console.place(QStringLiteral("LoginWidget"), QStringLiteral("password_LineEdit"));
    const QRect login = m_console.place(QStringLiteral("LoginWidget"), QStringLiteral("confirm_Btn"));
    QVERIFY(keys.isValid() && field.isValid() && login.isValid());
    QVERIFY2(field.bottom() < keys.top() && field.top() >= 0, qPrintable(m_console.lastText()));
    QVERIFY2(login.bottom() < keys.top(), qPrintable(QStringLiteral("login %1 keys %2").arg(login.bottom()).arg(keys.top())));
    saveScreen(QStringLiteral("login-keys.png"));
    REMOTE("click LoginWidget confirm_Btn");
    REMOTE("gone LoginWidget");
    REMOTE("shown TrainManager");
    REMOTE("gone OnScreenKeyboard");
}

void TestTouchEntry::chineseNameByTaps()
{
    REMOTE("click TrainManager user_Btn");
    REMOTE("shown UserManager");
    REMOTE("click UserManager newUser_Btn");
    REMOTE("shown UserDialog");
    REMOTE("text UserDialog ID_LineEdit");
    const QString id = m_console.lastText();
    REMOTE("tap UserDialog name_LineEdit");
    REMOTE("shown OnScreenKeyboard");
    // Chinese first in the Chinese interface: pinyin, then the candidate.
    QVERIFY(tapKeys({"key_z", "key_h", "key_a", "key_n", "key_g", "key_s", "key_a", "key_n"}));
    REMOTE("expect OnScreenKeyboard candidate_0 张三");
    QVERIFY(tapKeys({"candidate_0"}));
    REMOTE("expect UserDialog name_LineEdit 张三");
    const QRect keys = m_console.place(QStringLiteral("OnScreenKeyboard"), QStringLiteral("candidate_Bar"));
    const QRect field = m_console.place(QStringLiteral("UserDialog"), QStringLiteral("name_LineEdit"));
    QVERIFY(keys.isValid() && field.isValid());
    QVERIFY(field.bottom() < keys.top() && field.top() >= 0);
    saveScreen(QStringLiteral("name-keys.png"));
    // The phone number on the keypad, then 保存 above the keys.
    REMOTE("tap UserDialog phone_LineEdit");
    QVERIFY(tapKeys({"pad_1", "pad_3", "pad_8", "pad_0", "pad_0", "pad_0", "pad_0", "pad_1", "pad_2", "pad_3", "pad_4"}));
    REMOTE("expect UserDialog phone_LineEdit 13800001234");
    const QRect save = m_console.place(QStringLiteral("UserDialog"), QStringLiteral("save_Btn"));
    QVERIFY2(save.bottom() < keys.top(), qPrintable(QStringLiteral("save %1 keys %2").arg(save.bottom()).arg(keys.top())));
    saveScreen(QStringLiteral("phone-keys.png"));
    REMOTE("click UserDialog save_Btn");
    REMOTE("expect NoticeDialog noticeMsg_Label 添加成功");
    QTest::qWait(HumanMs);
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone UserDialog");
    QCOMPARE(patientName(id), QStringLiteral("张三"));
}

// The search field's list of names and numbers does not swallow the tap on
// 搜索: one tap closes it and searches.
void TestTouchEntry::searchByOneTap()
{
    REMOTE("shown UserManager");
    REMOTE("tap UserManager searchUser_LineEdit");
    REMOTE("shown OnScreenKeyboard");
    QVERIFY(tapKeys({"key_1", "key_0", "key_0", "key_0", "key_0"}));
    REMOTE("shown searchCompleter_List");
    saveScreen(QStringLiteral("search-list.png"));
    const QStringList notesBefore = m_console.notes();
    REMOTE("click UserManager searchUser_Btn");
    QCOMPARE(m_console.notes(), notesBefore);
    REMOTE("gone searchCompleter_List");
    REMOTE("gone OnScreenKeyboard");
}

void TestTouchEntry::consoleEndsCleanly()
{
    QCOMPARE(m_console.terminate(), 0);
}

QTEST_MAIN(TestTouchEntry)
#include "tst_touchentry.moc"
