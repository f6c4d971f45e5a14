// The windows of a game training under a real X server without a window
// manager, where showing a window neither raises it nor gives it the
// keyboard. Training after training, each dialog of the training (the quit
// question, the report, the box confirming the save) is the topmost window
// and takes a tap sent through the X server; a game whose window shows late
// does not leave the waiting screen over it once the run page shows.

#include "app/cmainwindow.h"
#include "app/mainwindowpagecontrol.h"
#include "comm/ccommunicateapi.h"
#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "game/gamecontrol.h"
#include "game/gamehost.h"
#include "game/protectgamestart.h"
#include "processstate.h"
#include "consoleroad.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"
#include "xserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// The set-up page's wait in the late game's training, longer than the game's
// three seconds with room to spare.
constexpr int LateGameWaitMs = 8000;

// The X window of a shown top-level widget (0 when it has none yet).
WId windowId(const QWidget *widget)
{
    return widget && widget->windowHandle() ? widget->windowHandle()->winId() : 0;
}

// Answers the dialogs of a training by tapping them through the X server, as
// the therapist would: once a dialog of a registered class is up, it waits
// the answer delay, notes whether the dialog is the topmost window, taps its
// registered button and notes whether the dialog took the tap (it went, or
// opened the next dialog over itself). A dialog that has not taken the tap
// after a few seconds is answered directly, so that the training can end and
// the test report the fault.
class XTapper : public QObject
{
public:
    struct Seen
    {
        QString className;
        bool topmost = false;
        bool tookTap = false;
    };

    static constexpr int TapTimeoutMs = 8000;

    explicit XTapper(XServer *server)
        : m_server(server)
    {
        m_timer.setInterval(25);
        connect(&m_timer, &QTimer::timeout, this, &XTapper::poll);
        m_timer.start();
    }

    // `button` is an object name; empty: a message box's default button.
    void answer(const QString &className, const QString &button) { m_rules.insert(className, button); }
    void setDelay(int ms) { m_delayMs = ms; }
    const QList<Seen> &seen() const { return m_seen; }
    int count(const QString &className) const
    {
        int n = 0;
        for (const Seen &seen : m_seen)
            n += seen.className == className ? 1 : 0;
        return n;
    }

private:
    struct Tapped
    {
        QPointer<QWidget> dialog;
        int seenIndex;
        QElapsedTimer since;
        bool answeredDirectly = false;
    };

    QAbstractButton *buttonOf(QWidget *dialog) const
    {
        const QString name = m_rules.value(QString::fromLatin1(dialog->metaObject()->className()));
        if (!name.isEmpty())
            return dialog->findChild<QAbstractButton *>(name);
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return nullptr;
        if (QAbstractButton *chosen = box->defaultButton())
            return chosen;
        return box->buttons().value(0);
    }

    bool isTapped(QWidget *dialog) const
    {
        for (const Tapped &tapped : m_tapped) {
            if (tapped.dialog == dialog)
                return true;
        }
        return false;
    }

    void poll()
    {
        followTapped();
        if (m_waiting) {
            if (m_waitingSince.elapsed() >= m_delayMs)
                tap();
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || isTapped(widget) || !widget->windowHandle()
                || !m_rules.contains(QString::fromLatin1(widget->metaObject()->className())))
                continue;
            m_waiting = widget;
            m_waitingSince.start();
            return;
        }
    }

    void tap()
    {
        QWidget *dialog = m_waiting;
        m_waiting = nullptr;
        QAbstractButton *button = dialog ? buttonOf(dialog) : nullptr;
        if (!button || !dialog->isVisible())
            return;
        Seen seen{QString::fromLatin1(dialog->metaObject()->className()), false, false};
        seen.topmost = m_server->topmost() == windowId(dialog);
        m_seen << seen;
        Tapped tapped{dialog, int(m_seen.size() - 1), QElapsedTimer()};
        tapped.since.start();
        m_tapped << tapped;
        m_server->tap(button->mapToGlobal(button->rect().center()));
    }

    // A tapped dialog has taken the tap once it is gone or another modal
    // dialog has opened over it.
    void followTapped()
    {
        for (int i = m_tapped.size() - 1; i >= 0; --i) {
            Tapped &tapped = m_tapped[i];
            Seen &seen = m_seen[tapped.seenIndex];
            if (!tapped.dialog || !tapped.dialog->isVisible()) {
                seen.tookTap = seen.tookTap || !tapped.answeredDirectly;
                m_tapped.removeAt(i);
                continue;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != tapped.dialog && !tapped.answeredDirectly)
                seen.tookTap = true;
            if (seen.tookTap || tapped.answeredDirectly || tapped.since.elapsed() < TapTimeoutMs)
                continue;
            tapped.answeredDirectly = true;
            QPointer<QAbstractButton> button(buttonOf(tapped.dialog));
            QTimer::singleShot(0, this, [button] {
                if (button)
                    button->click();
            });
        }
    }

    XServer *m_server;
    QHash<QString, QString> m_rules;
    QTimer m_timer;
    QList<Seen> m_seen;
    QList<Tapped> m_tapped;
    QPointer<QWidget> m_waiting;
    QElapsedTimer m_waitingSince;
    int m_delayMs = 300;
};

ProtectGameStart *waitingScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<ProtectGameStart *>(widget))
            return screen;
    }
    return nullptr;
}


} // namespace

class TestDialogStacking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogsOnTopTrainingAfterTraining();
    void waitingScreenLeavesOnceRunPageShows();

private:
    // From the set-up page to the run page over the game, as the therapist
    // starts a lower-limb passive training.
    bool startTraining();
    // After a stop: the run page and the game are gone and the home page is back.
    bool trainingClosed(qint64 gamePid);
    QAbstractButton *runPageButton(const char *name) const;

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<XServer> m_server;
};

void TestDialogStacking::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_server = std::make_unique<XServer>();
    QVERIFY2(m_server->isValid(), "no X server with the XTEST extension");
    const QString failed = startConsoleRoad(m_dir, m_sim, m_window, QStringLiteral("ttyStacking"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestDialogStacking::cleanupTestCase()
{
    m_window.reset();
    m_sim.reset();
}

QAbstractButton *TestDialogStacking::runPageButton(const char *name) const
{
    return m_window->gameDisplayPage()->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

bool TestDialogStacking::startTraining()
{
    auto *stack = m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    auto *setUp = qobject_cast<ArmOrLeg *>(stack->currentWidget());
    if (!setUp)
        return false;
    setUp->findChild<QAbstractButton *>(QStringLiteral("downLimp_Button"))->click();
    setUp->findChild<QAbstractButton *>(QStringLiteral("passive1_Button"))->click();
    // Runs through the waiting screen's five seconds.
    setUp->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    return QTest::qWaitFor(
        [&] {
            return runPage->isVisible() && m_window->gameHost()->container() != nullptr
                   && runPage->windowHandle()->isExposed();
        },
        20000);
}

bool TestDialogStacking::trainingClosed(qint64 gamePid)
{
    auto *stack = m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    return QTest::qWaitFor([&] { return !m_window->gameDisplayPage()->isVisible(); }, 15000)
           && !m_window->gameHostDialog()->isVisible()
           && stack->currentWidget()->objectName() == QLatin1String("Main_Page")
           && QTest::qWaitFor([&] { return isProcessGone(gamePid); }, 10000);
}

// The dialogs are shown again in each training (the run page keeps them) and
// the run page is raised over the game each time: each dialog must come over
// it all the same. One training is answered at a person's pace.
void TestDialogStacking::dialogsOnTopTrainingAfterTraining()
{
    const QString report = QStringLiteral("TrainReportTwoThree"); // lower limb, passive
    for (int round = 1; round <= 3; ++round) {
        XTapper tapper(m_server.get());
        tapper.answer(QStringLiteral("QuitGameDialog"), QStringLiteral("cancel_Btn"));
        tapper.answer(report, QStringLiteral("save_Btn"));
        tapper.answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"));
        tapper.setDelay(round == 2 ? 1500 : 300);

        QVERIFY2(startTraining(), qPrintable(QStringLiteral("round %1").arg(round)));
        GameDisplayPage *runPage = m_window->gameDisplayPage();
        // The quit question, declined: the training goes on.
        runPageButton("back1_Btn")->click();
        QVERIFY(runPage->isVisible());

        const int logFrom = m_sim->logSize();
        runPageButton("start_Btn")->click();
        QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000, logFrom));
        const qint64 gamePid = m_window->gameHost()->processId();
        // The report is saved with a tap on its save button, and the box that
        // says so is closed with a tap too.
        runPageButton("stop_Btn")->click();
        QVERIFY(trainingClosed(gamePid));

        const QString where = QStringLiteral("round %1: ").arg(round);
        QCOMPARE(tapper.count(QStringLiteral("QuitGameDialog")), 1);
        QCOMPARE(tapper.count(report), 1);
        QCOMPARE(tapper.count(QStringLiteral("NoticeDialog")), 1);
        for (const XTapper::Seen &seen : tapper.seen()) {
            QVERIFY2(seen.topmost, qPrintable(where + seen.className + QStringLiteral(" is not the topmost window")));
            QVERIFY2(seen.tookTap, qPrintable(where + seen.className + QStringLiteral(" did not take the tap")));
        }
        QCOMPARE(trainRecordCount(), round);
    }
}

// A game whose window shows three seconds after its start, before the set-up
// page's wait is over: once the run page is up the waiting screen is gone for
// the rest of the training. Left mapped it would sit over the game wherever
// the stacking put it (and a window manager keeps it on top).
void TestDialogStacking::waitingScreenLeavesOnceRunPageShows()
{
    const QString wrapper = m_dir->filePath(QStringLiteral("games/late-game"));
    QFile script(wrapper);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec \"$(dirname \"$0\")/demo-game\" --id 1 --window-delay 3000\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    QFile catalogue(QStringLiteral("./DependFile/ConfigFile/gameListConfig.xml"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalogue.write("<gameList><game ID=\"1\" path=\"./games/\" gameName=\"late-game\"/></gameList>");
    catalogue.close();
    GameControl::getInstance()->readGameConfig();

    // The set-up page waits long enough for the run page to show during its wait.
    auto *setUp = m_window->findChild<ArmOrLeg *>();
    QVERIFY(setUp);
    setUp->setStartWaitMs(LateGameWaitMs);
    const auto restoreWait = qScopeGuard([setUp] { setUp->setStartWaitMs(ArmOrLeg::DefaultStartWaitMs); });

    // Watches the screen from the moment the run page shows.
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QStringList faults;
    int looks = 0;
    qint64 runPageShownAt = -1;
    QElapsedTimer sinceConfirm;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, this, [&] {
        const WId page = runPage->isVisible() ? windowId(runPage) : 0;
        if (page == 0)
            return;
        const QList<WId> stack = m_server->mappedStack();
        const int pageAt = stack.indexOf(page);
        if (pageAt < 0)
            return;
        if (looks++ == 0)
            runPageShownAt = sinceConfirm.elapsed();
        const int waitingAt = stack.indexOf(windowId(waitingScreen()));
        if (waitingAt >= 0)
            faults << QStringLiteral("look %1: the waiting screen is mapped at %2, the game host at %3, the run page "
                                     "at %4")
                          .arg(looks)
                          .arg(waitingAt)
                          .arg(stack.indexOf(windowId(m_window->gameHostDialog())))
                          .arg(pageAt);
    });
    watch.start();

    XTapper tapper(m_server.get());
    tapper.answer(QStringLiteral("TrainReportTwoThree"), QStringLiteral("noSave_Btn"));
    tapper.answer(QStringLiteral("QuestionDialog"), QStringLiteral("confirm_Btn"));
    sinceConfirm.start();
    QVERIFY(startTraining());
    QVERIFY2(runPageShownAt >= 3000 && runPageShownAt < LateGameWaitMs,
             qPrintable(QStringLiteral("the run page showed %1 ms after the start").arg(runPageShownAt)));
    const int logFrom = m_sim->logSize();
    runPageButton("start_Btn")->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000, logFrom));
    // Two seconds of the training under watch.
    const int looksAtStart = looks;
    QTRY_VERIFY_WITH_TIMEOUT(looks >= looksAtStart + 40, 10000);
    const qint64 gamePid = m_window->gameHost()->processId();
    runPageButton("stop_Btn")->click();
    watch.stop();
    QVERIFY(trainingClosed(gamePid));
    QCOMPARE(tapper.count(QStringLiteral("TrainReportTwoThree")), 1);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDialogStacking)
#include "tst_dialogstacking.moc"
