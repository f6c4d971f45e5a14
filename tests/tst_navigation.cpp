// Page navigation: the page-switch hub, the title bar's back table and titles,
// the home page buttons and its language pictures. With VELMORANT_RENDER_DIR
// set, the home page and the title bar are also rendered there as PNG, in
// Chinese and in English.
#include "app/languagemanager.h"
#include "app/mainwindowpagecontrol.h"
#include "app/titlewidget.h"
#include "app/trainmanager.h"
#include "data/currentuserdata.h"
#include "dialogcloser.h"
#include "settings/questiondialog.h"
#include "testinstalldir.h"
#include "training/icemodule.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Questions are answered at a person's pace.
constexpr int HumanMs = 1000;
} // namespace

namespace {

// Expected-switch value for back-table rows where the click must emit nothing; no row uses -1 as a
// page.
constexpr int NoSwitch = -1;

// Resource pictures for the two link states, compared pixel by pixel with the label's pixmap.
const char *const ConnectedPicture = ":/DependFile/Source/signal/deviceConnected.png";
const char *const DisconnectedPicture = ":/DependFile/Source/signal/deviceDisconnected.png";

// Both sides are brought to one pixel format, so QImage equality compares pixels and is not thrown
// off by a pixmap round-trip using a different format than the file load.
QImage normalised(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool showsPicture(const QLabel *label, const QString &path)
{
    return normalised(label->pixmap(Qt::ReturnByValue).toImage()) == normalised(QImage(path));
}

// The icon is rendered at the button's iconSize before comparing, so it matches only if the file's
// picture at that size has the same pixels.
bool showsPicture(const QPushButton *button, const QString &path)
{
    return normalised(button->icon().pixmap(button->iconSize()).toImage()) == normalised(QImage(path));
}

// Closes every LoginWidget that comes up (the re-login of the home page) and
// notes how it was shown.
class LoginCloser : public QObject
{
public:
    // Polling needs a running event loop. A login window opened with exec() during a click runs
    // its own loop, so the closer acts while the click is still in progress. It must therefore
    // exist before the click.
    LoginCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &LoginCloser::poll);
        m_timer.start();
    }

    // shown counts login windows seen; windowModal stays true only if every one seen was
    // window-modal; parentWindow holds the parent's window of the last one seen.
    int shown = 0;
    bool windowModal = true;
    QWidget *parentWindow = nullptr;

private:
    void poll()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || !widget->inherits("LoginWidget"))
                continue;
            ++shown;
            // Accumulated with AND, so a single login window of another modality fails the check.
            windowModal = windowModal && widget->windowModality() == Qt::WindowModal;
            parentWindow = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
            // done(0) ends a dialog's exec() loop so the click that opened it can return. Once
            // closed, the widget is no longer visible, so later polls do not count it again.
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->done(0);
            else
                widget->close();
        }
    }

    QTimer m_timer;
};

} // namespace

// All tests share one title bar and one home page. init puts the hub back on the home page and the
// bar's flow flag back to 0, so no row inherits the previous row's state.
class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void hubStoresAndDelivers_data();
    void hubStoresAndDelivers();
    void backTable_data();
    void backTable();
    void titleByPage_data();
    void titleByPage();
    void titleButtons();
    void linkPictureFollowsHub();
    void homeButtons_data();
    void homeButtons();
    void homeShowsCurrentPatient();
    void englishPicturesAfterLanguageSwitch();
    void saveUpPicture();
    // Last: quitting leaves the application's event loops unusable.
    void shutDownQuits();

private:
    void render(QWidget *widget, const QString &name);
    template<typename T>
    T *child(QWidget *parent, const char *name) const
    {
        return parent->findChild<T *>(QLatin1String(name));
    }

    // Released in cleanupTestCase in the reverse order of creation: the widgets go first, the
    // install directory last.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<TitleWidget> m_title;
    std::unique_ptr<TrainManager> m_home;
};

void TestNavigation::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    // A relative path, so it resolves against the working directory. A failed open stops the whole
    // test case before any widget is built.
    QFile styleSheet(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    m_title = std::make_unique<TitleWidget>();
    m_home = std::make_unique<TrainManager>();
}

void TestNavigation::cleanupTestCase()
{
    m_home.reset();
    m_title.reset();
    m_dir.reset();
}

void TestNavigation::init()
{
    // Runs before every test and every data row.
    MainWindowPageControl::getInstance()->setCurrentPage(MAIN_PAGE);
    m_title->setFlowFlag(0);
}

// ---------------------------------------------------------------- hub

void TestNavigation::hubStoresAndDelivers_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("home") << 0;
    QTest::newRow("FES page, cycling") << 7;
    QTest::newRow("vision") << 10;
    // 42 names no page, yet it must still be stored and emitted unchanged.
    QTest::newRow("no such page") << 42;
}

// The page is kept and delivered as it was given, also through a queued
// connection (the page type is registered by its name, which the spy needs too).
void TestNavigation::hubStoresAndDelivers()
{
    QFETCH(int, page);
    MainWindowPageControl *hub = MainWindowPageControl::getInstance();
    QSignalSpy direct(hub, &MainWindowPageControl::signalSwitchPage);
    QList<int> queued;
    // A plain receiver on this thread. Its queued lambda runs only when events are processed,
    // which QTRY_COMPARE does while it retries. The connection goes away when the receiver is
    // destroyed at the end of the row.
    QObject receiver;
    connect(hub, &MainWindowPageControl::signalSwitchPage, &receiver,
            [&queued](E_PAGENAME value) { queued << int(value); }, Qt::QueuedConnection);

    // A single call must both store the page and emit it once; getCurrentPage and the direct spy
    // check each half.
    hub->switchPage(page);
    QCOMPARE(hub->getCurrentPage(), page);
    QCOMPARE(direct.count(), 1);
    QCOMPARE(int(direct.at(0).at(0).value<E_PAGENAME>()), page);
    QTRY_COMPARE(queued, QList<int>{page});
}

// ---------------------------------------------------------------- title bar

void TestNavigation::backTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("flowFlag");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("switchedTo");
    QTest::addColumn<bool>("login");

    // Rows alternate between the two back buttons, which shows that both follow the same table.
    const QString arrow = QStringLiteral("back1_Btn");
    const QString caption = QStringLiteral("back2_Btn");
    // Columns: current page, flow flag, button clicked, page emitted (or NoSwitch), and whether
    // one login window appears. For example, page 5 goes to 0 with flow 0, to 4 with flow 1, and
    // nowhere with flow 2.
    QTest::newRow("home: re-login") << 0 << 0 << arrow << NoSwitch << true;
    QTest::newRow("game start: stays") << 1 << 0 << caption << NoSwitch << false;
    QTest::newRow("patients") << 2 << 0 << arrow << 0 << false;
    QTest::newRow("settings") << 3 << 1 << caption << 0 << false;
    QTest::newRow("cycling set-up") << 4 << 0 << arrow << 0 << false;
    QTest::newRow("FES, flow 0: home") << 5 << 0 << caption << 0 << false;
    QTest::newRow("FES, flow 1: cycling set-up") << 5 << 1 << arrow << 4 << false;
    QTest::newRow("FES, flow 2: stays") << 5 << 2 << caption << NoSwitch << false;
    QTest::newRow("FES cycling set-up") << 6 << 1 << arrow << 0 << false;
    QTest::newRow("FES page of FES cycling") << 7 << 1 << caption << 6 << false;
    QTest::newRow("parameters, flow 0: cycling set-up") << 8 << 0 << arrow << 4 << false;
    QTest::newRow("parameters, flow 1: FES cycling set-up") << 8 << 1 << caption << 6 << false;
    QTest::newRow("parameters, flow 3: stays") << 8 << 3 << arrow << NoSwitch << false;
    QTest::newRow("brain") << 9 << 0 << caption << 0 << false;
    QTest::newRow("vision: brain") << 10 << 0 << arrow << 9 << false;
    // Pages outside the table act like page 0: no switch and one login window.
    QTest::newRow("11 counts as home") << 11 << 0 << caption << NoSwitch << true;
    QTest::newRow("99 counts as home") << 99 << 1 << arrow << NoSwitch << true;
}

void TestNavigation::backTable()
{
    QFETCH(int, page);
    QFETCH(int, flowFlag);
    QFETCH(QString, button);
    QFETCH(int, switchedTo);
    QFETCH(bool, login);

    MainWindowPageControl *hub = MainWindowPageControl::getInstance();
    hub->setCurrentPage(page);
    m_title->setFlowFlag(flowFlag);
    QCOMPARE(m_title->flowFlag(), flowFlag);
    // Created after the page and flag are set, so only the click's emission is counted.
    QSignalSpy switched(hub, &MainWindowPageControl::signalSwitchPage);
    LoginCloser closer;

    auto *back = m_title->findChild<QPushButton *>(button);
    QVERIFY(back);
    back->click();

    // With no switch, the stored page must be unchanged. Otherwise only the emitted value is
    // checked.
    if (switchedTo == NoSwitch) {
        QCOMPARE(switched.count(), 0);
        QCOMPARE(hub->getCurrentPage(), page);
    } else {
        QCOMPARE(switched.count(), 1);
        QCOMPARE(int(switched.at(0).at(0).value<E_PAGENAME>()), switchedTo);
    }
    QCOMPARE(closer.shown, login ? 1 : 0);
    if (login) {
        QVERIFY(closer.windowModal);
        // The login window must hang off the title bar's own window.
        QCOMPARE(closer.parentWindow, m_title->window());
    }
}

void TestNavigation::titleByPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("backShown");

    // Before each row the bar is set for page 1 (back and quit hidden); pages
    // that do not touch the buttons leave them hidden.
    QTest::newRow("0") << 0 << QStringLiteral("功能选择") << true;
    // Pages 1, 7 and 11 leave the title empty and the back buttons hidden, which is the state set
    // for page 1 before each row.
    QTest::newRow("1") << 1 << QString() << false;
    QTest::newRow("2") << 2 << QStringLiteral("用户管理") << true;
    QTest::newRow("3") << 3 << QStringLiteral("软件设置") << true;
    QTest::newRow("4") << 4 << QStringLiteral("参数设置") << true;
    QTest::newRow("5") << 5 << QStringLiteral("FES参数") << true;
    QTest::newRow("6") << 6 << QStringLiteral("踏车参数") << true;
    QTest::newRow("7") << 7 << QString() << false;
    QTest::newRow("8") << 8 << QStringLiteral("参数设置") << true;
    QTest::newRow("9") << 9 << QStringLiteral("脑控康复") << true;
    QTest::newRow("10") << 10 << QStringLiteral("视觉脑机康复训练") << true;
    QTest::newRow("11") << 11 << QString() << false;
}

void TestNavigation::titleByPage()
{
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(bool, backShown);

    auto *titleLabel = child<QLabel>(m_title.get(), "title_Label");
    auto *back1 = child<QPushButton>(m_title.get(), "back1_Btn");
    auto *back2 = child<QPushButton>(m_title.get(), "back2_Btn");
    auto *quit = child<QPushButton>(m_title.get(), "quit_Btn");
    // Sets the page-1 state that every row starts from; the QVERIFY confirms that all three
    // buttons start hidden.
    m_title->setTitleByPage(GAME_START);
    QVERIFY(back1->isHidden() && back2->isHidden() && quit->isHidden());
    // Hub page set to 5 beforehand, so the final check shows only MAIN_PAGE moves the hub (to 0)
    // and every other page leaves it at 5.
    MainWindowPageControl::getInstance()->setCurrentPage(5);

    m_title->setTitleByPage(static_cast<E_PAGENAME>(page));
    QCOMPARE(titleLabel->text(), title);
    QCOMPARE(!back1->isHidden(), backShown);
    QCOMPARE(!back2->isHidden(), backShown);
    QVERIFY(quit->isHidden());
    QCOMPARE(MainWindowPageControl::getInstance()->getCurrentPage(), page == MAIN_PAGE ? 0 : 5);
}

void TestNavigation::titleButtons()
{
    // A freshly built bar, to check its default title and buttons without the shared bar's
    // history.
    TitleWidget title;
    QCOMPARE(child<QLabel>(&title, "title_Label")->text(), QStringLiteral("功能选择"));
    QVERIFY(!child<QPushButton>(&title, "back1_Btn")->isHidden());
    QVERIFY(child<QPushButton>(&title, "quit_Btn")->isHidden());

    QSignalSpy switched(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    child<QPushButton>(&title, "user_Btn")->click();
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).value<E_PAGENAME>(), USER_PAGE);

    QSignalSpy closeWindow(&title, &TitleWidget::signalCloseWindow);
    child<QPushButton>(&title, "quit_Btn")->click();
    QCOMPARE(closeWindow.count(), 1);

    // The sound button must open exactly one SoundDialog, which the closer answers with cancel_Btn
    // so the click can return.
    DialogCloser closer;
    closer.answer(QStringLiteral("SoundDialog"), QStringLiteral("cancel_Btn"));
    child<QPushButton>(&title, "sound_Button")->click();
    QCOMPARE(closer.count(QStringLiteral("SoundDialog")), 1);

    // The user name and the device state text are shown exactly as given.
    title.setUserName(QStringLiteral("张三"));
    title.slotStateChanged(QStringLiteral("DeviceNotFoundError"));
    QCOMPARE(child<QPushButton>(&title, "user_Btn")->text(), QStringLiteral("张三"));
    QCOMPARE(child<QLabel>(&title, "state_label")->text(), QStringLiteral("DeviceNotFoundError"));
}

// The link picture follows the parameter hub's connected flag on the bar's
// own 3-second check.
void TestNavigation::linkPictureFollowsHub()
{
    auto *link = child<QLabel>(m_title.get(), "wifiSignal_Label");
    IceModule *hub = IceModule::getInstance();
    // The test assumes the hub starts out connected.
    QCOMPARE(hub->isConnected(), quint8(1));
    QVERIFY(showsPicture(link, QLatin1String(ConnectedPicture)));

    hub->setConnected(0);
    // A 10-second limit, longer than several of the bar's 3-second checks.
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(link, QLatin1String(DisconnectedPicture)), 10000);
    hub->setConnected(1);
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(link, QLatin1String(ConnectedPicture)), 10000);
}

// ---------------------------------------------------------------- home page

void TestNavigation::homeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("cycling") << QStringLiteral("bicycleTrain_Btn") << 4;
    QTest::newRow("FES cycling") << QStringLiteral("fesBicycleTrain_Btn") << 6;
    QTest::newRow("FES") << QStringLiteral("fesTrain_Btn") << 5;
    QTest::newRow("settings") << QStringLiteral("setting_Btn") << 3;
    QTest::newRow("BCI") << QStringLiteral("brain_Btn") << 9;
    QTest::newRow("patients") << QStringLiteral("user_Btn") << 2;
}

// Each home button must both emit its page once and leave that page stored in the hub.
void TestNavigation::homeButtons()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    MainWindowPageControl *hub = MainWindowPageControl::getInstance();
    QSignalSpy switched(hub, &MainWindowPageControl::signalSwitchPage);
    auto *target = m_home->findChild<QPushButton *>(button);
    QVERIFY(target);
    target->click();
    QCOMPARE(switched.count(), 1);
    QCOMPARE(int(switched.at(0).at(0).value<E_PAGENAME>()), page);
    QCOMPARE(hub->getCurrentPage(), page);
}

void TestNavigation::homeShowsCurrentPatient()
{
    // The button shows its caption when there is no patient and the patient's name once one is
    // set; a default ST_PatientMsg brings the caption back.
    auto *user = child<QPushButton>(m_home.get(), "user_Btn");
    QCOMPARE(user->text(), QStringLiteral("用户管理"));
    ST_PatientMsg patient;
    patient.ID = 100001;
    patient.name = QStringLiteral("李四");
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    QCOMPARE(user->text(), QStringLiteral("李四"));
    CurrentUserData::getInstance()->setCurrentUserMsg(ST_PatientMsg());
    QCOMPARE(user->text(), QStringLiteral("用户管理"));
}

void TestNavigation::englishPicturesAfterLanguageSwitch()
{
    // The five training and settings buttons plus the shut-down button, each with a picture per
    // language.
    const QStringList buttons{QStringLiteral("bicycleTrain_Btn"), QStringLiteral("fesBicycleTrain_Btn"),
                              QStringLiteral("fesTrain_Btn"),     QStringLiteral("setting_Btn"),
                              QStringLiteral("brain_Btn"),        QStringLiteral("shutDown_Btn")};
    // True only when every listed button's icon matches the picture picturePath gives for that
    // language.
    auto showsLanguage = [this, &buttons](int language) {
        for (const QString &name : buttons) {
            if (!showsPicture(m_home->findChild<QPushButton *>(name), TrainManager::picturePath(name, language)))
                return false;
        }
        return true;
    };
    // The English picture path of brain_Btn is fixed exactly; the other buttons are compared only
    // through picturePath.
    QCOMPARE(TrainManager::picturePath(QStringLiteral("brain_Btn"), E_LANGUAGE_EN),
             QStringLiteral(":/DependFile/Source/MainPage/brain_E.png"));
    // Each language has its own picture.
    for (const QString &name : buttons)
        QVERIFY(normalised(QImage(TrainManager::picturePath(name, E_LANGUAGE_CN)))
                != normalised(QImage(TrainManager::picturePath(name, E_LANGUAGE_EN))));

    LanguageManager *languages = LanguageManager::getInstance();
    const int before = languages->getLanguage();
    // The scope guard restores the starting language even when a failed check returns early.
    const auto restore = qScopeGuard([languages, before] { languages->switchLanguage(before); });
    languages->switchLanguage(E_LANGUAGE_CN);
    // QTRY, because the pictures may change only after events are processed.
    QTRY_VERIFY(showsLanguage(E_LANGUAGE_CN));
    // The title is set while Chinese is active, so the English check below shows the bar
    // retranslates its current title when the language switches.
    m_title->setTitleByPage(BICYCLE_PARAM_PAGE);
    render(m_home.get(), QStringLiteral("home-cn.png"));
    render(m_title.get(), QStringLiteral("title-cn.png"));

    languages->switchLanguage(E_LANGUAGE_EN);
    QTRY_VERIFY(showsLanguage(E_LANGUAGE_EN));
    QCOMPARE(child<QLabel>(m_title.get(), "title_Label")->text(),
             QCoreApplication::translate("TitleWidget", "参数设置"));
    render(m_home.get(), QStringLiteral("home-en.png"));
    render(m_title.get(), QStringLiteral("title-en.png"));
    // The patient page says what it manages, as its card on the home page does.
    m_title->setTitleByPage(USER_PAGE);
    QCOMPARE(child<QLabel>(m_title.get(), "title_Label")->text(), QStringLiteral("Patients"));
    // Setting an empty patient makes user_Btn show its caption again, now in English.
    CurrentUserData::getInstance()->setCurrentUserMsg(ST_PatientMsg());
    QCOMPARE(child<QPushButton>(m_home.get(), "user_Btn")->text(), QStringLiteral("Patients"));
    render(m_title.get(), QStringLiteral("title-patients-en.png"));

    // Back to Chinese, so later tests see the Chinese pictures and texts.
    languages->switchLanguage(E_LANGUAGE_CN);
    QTRY_VERIFY(showsLanguage(E_LANGUAGE_CN));
}

// Does nothing unless VELMORANT_RENDER_DIR is set. A grab that cannot be saved fails the test.
void TestNavigation::render(QWidget *widget, const QString &name)
{
    const QString renders = qEnvironmentVariable("VELMORANT_RENDER_DIR");
    if (!renders.isEmpty())
        QVERIFY(widget->grab().save(QDir(renders).filePath(name)));
}

// The run page shows the title bar's picture from the application folder.
void TestNavigation::saveUpPicture()
{
    QDir dependFile(QCoreApplication::applicationDirPath() + QStringLiteral("/DependFile"));
    // Remembers whether DependFile existed, so cleanup removes only what this test created.
    const bool hadDependFile = dependFile.exists();
    QDir folder(dependFile.filePath(QStringLiteral("Source/trainDisplayPage")));
    // The folder must be absent for the failing save that follows.
    QVERIFY(!folder.exists() || folder.removeRecursively());
    const QString file = folder.filePath(QStringLiteral("upPicture.png"));

    // Without the folder, saveUpPicture logs this debug message and writes nothing. ignoreMessage
    // keeps the message out of the output and fails the test if it is never logged.
    QTest::ignoreMessage(QtDebugMsg, "保存图片失败");
    m_title->saveUpPicture();
    QVERIFY(!QFile::exists(file));

    QVERIFY(folder.mkpath(QStringLiteral(".")));
    // Cleanup runs even when the size check fails.
    const auto removeFolder = qScopeGuard([&] {
        folder.removeRecursively();
        if (!hadDependFile)
            dependFile.removeRecursively();
    });
    m_title->saveUpPicture();
    // The saved title-bar picture is 1920×100.
    QCOMPARE(QImage(file).size(), QSize(1920, 100));
}

// 退出 asks first: cancelled, the console stays; confirmed, it quits.
void TestNavigation::shutDownQuits()
{
    auto *quit = m_home->findChild<QPushButton *>(QStringLiteral("shutDown_Btn"));
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    // Cancel is tried first, because a confirmed quit leaves event loops unusable.
    for (const char *answer : {"cancel_Btn", "confirm_Btn"}) {
        QEventLoop loop;
        // The click runs inside loop.exec(). The question dialog's own exec() then blocks inside
        // the click, and the answer timer fires in that nested loop.
        QTimer::singleShot(0, this, [quit] { quit->click(); });
        QTimer::singleShot(HumanMs, this, [answer] {
            auto *question = qobject_cast<QuestionDialog *>(QApplication::activeModalWidget());
            QVERIFY(question);
            QCOMPARE(question->text(), QStringLiteral("确定退出系统吗？"));
            question->findChild<QPushButton *>(QString::fromLatin1(answer))->click();
        });
        // Fallback that ends the round with 1 after three seconds. A confirmed quit makes the
        // running event loops exit with 0 first, so exec() returns 0 only when the console quits.
        QTimer::singleShot(3 * HumanMs, &loop, [&loop] { loop.exit(1); });
        const bool quits = QByteArray(answer) == "confirm_Btn";
        QCOMPARE(loop.exec(), quits ? 0 : 1);
    }
}

// QTEST_MAIN builds the QApplication that the widgets and the stylesheet need.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
