/*
 * Qt Test cases for waitMs, the advanced training dialog, the prescription notice and the
 * game-start waiting screen. init gives every test a fresh TestInstallDir, so relative resource
 * paths such as the waiting animation resolve in a disposable copy that a test may change, and
 * cleanup drops it. Dialog tests run the dialog's exec() and press its buttons through whenModal
 * once the modal loop is up. WarningCatcher replaces the message handler for one object's lifetime
 * so that a test can assert that no warning was printed.
 */
#include "app/waitms.h"
#include "game/protectgamestart.h"
#include "training/advanceddialog.h"
#include "training/prescriptiondialog.h"
#include "whenmodal.h"
#include "testinstalldir.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

template <typename T>
T *child(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<T *>(name);
    // Q_ASSERT checks only in debug builds; in other builds a wrong name returns null and the test
    // fails at its first use.
    Q_ASSERT(found);
    return found;
}

QImage imageOf(const QIcon &icon)
{
    // One fixed size and format, so that two icons compare pixel by pixel with QImage's
    // operator==.
    return icon.pixmap(QSize(96, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage picture(const QString &path)
{
    return imageOf(QIcon(path));
}

const QString SwitchOn = QStringLiteral(":/DependFile/Source/gamePage/switchOn.png");
const QString SwitchOff = QStringLiteral(":/DependFile/Source/gamePage/switchOff.png");
// Relative to the working directory, that is, the test's install copy, unlike the switch pictures,
// which come from resources.
const QString WaitingGif = QStringLiteral("DependFile/Source/dialog/waiting.gif");

// Collects warnings while it lives.
class WarningCatcher
{
public:
    // The list is static because a message handler is a plain function; each catcher clears it, so
    // two catchers alive at once would share it.
    WarningCatcher() { s_warnings.clear(); m_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    const QStringList &warnings() const { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Warnings, criticals and fatals are kept, debug and info messages are dropped, and
        // nothing is passed on to the previous handler.
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings << text;
    }
    static QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};
QStringList WarningCatcher::s_warnings;

} // namespace

class TestAdvanced : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void waitMsHandlesEvents_data();
    void waitMsHandlesEvents();

    void advancedValueLists_data();
    void advancedValueLists();
    void advancedConfirmCopiesForm();
    void advancedCancelKeepsRecord();
    void advancedSwitchesTogglePictures();

    void prescriptionNotice();

    void waitingScreenPlaysAnimation();
    void waitingScreenWithoutAnimation();

private:
    std::unique_ptr<TestInstallDir> m_dir;
};

void TestAdvanced::init()
{
    // A new directory for each test function gives each its own working directory and database.
    m_dir.reset(new TestInstallDir);
    QVERIFY(m_dir->isValid());
}

void TestAdvanced::cleanup()
{
    // Destroying it restores the working directory and TMPDIR before the next test.
    m_dir.reset();
}

void TestAdvanced::waitMsHandlesEvents_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("below one slice") << 40;
    QTest::newRow("several slices") << 350;
    // A negative wait is expected to return at once, as zero does, after still handling the queued
    // call.
    QTest::newRow("negative") << -5;
}

// A queued call and a timer both run inside the wait; the wait lasts at least
// the time asked for.
void TestAdvanced::waitMsHandlesEvents()
{
    QFETCH(int, ms);
    bool queuedRan = false;
    bool timerRan = false;
    // The queued call can run only if waitMs processes events, even for 0 or -5 ms.
    QMetaObject::invokeMethod(this, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
    if (ms > 0)
        QTimer::singleShot(ms / 2, this, [&timerRan] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    waitMs(ms);
    QVERIFY(clock.elapsed() >= ms);
    QVERIFY(queuedRan);
    QCOMPARE(timerRan, ms > 0);
}

void TestAdvanced::advancedValueLists_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("warm-up time") << "preheatContinueTime_ComboBox" << 0 << 60;
    QTest::newRow("acceleration time") << "preheatAContinueTime_ComboBox" << 0 << 60;
    QTest::newRow("warm-up speed") << "preheatCompensate_ComboBox" << -30 << 30;
    QTest::newRow("warm-up power") << "preheatMaxPower_ComboBox" << 0 << 50;
    QTest::newRow("FES rise") << "transitionalFesRise_ComboBox" << 0 << 100;
    QTest::newRow("forward time") << "positiveFChiXuTime_ComboBox" << 0 << 120;
    QTest::newRow("forward speed") << "positiveFControlSpeed_ComboBox" << 5 << 60;
    QTest::newRow("backward time") << "positiveBChiXuTime_ComboBox" << 0 << 120;
    QTest::newRow("backward speed") << "positiveBSpeedCompensate_ComboBox" << -30 << 30;
    QTest::newRow("backward torque") << "positiveBresistance_ComboBox" << -20 << 20;
    QTest::newRow("time threshold") << "timeLimit_ComboBox" << 0 << 240;
    // The descending lists: speedLimit runs -1, -2 ... -50, which makes 50 items.
    QTest::newRow("speed threshold") << "speedLimit_ComboBox" << -1 << -50;
    QTest::newRow("passive speed") << "negativeSpeedCompensate_ComboBox" << -30 << 30;
    QTest::newRow("fatigue time") << "tiredContinueTime_ComboBox" << 0 << 30;
    QTest::newRow("fatigue speed") << "tiredSpeedCompensate_ComboBox" << 0 << -30;
}

// Each list runs from its first to its last value in steps of one and starts
// at the first.
void TestAdvanced::advancedValueLists()
{
    QFETCH(QString, box);
    QFETCH(int, first);
    QFETCH(int, last);
    AdvancedDialog dialog;
    auto *combo = child<QComboBox>(&dialog, box);
    // Example: first -1 and last -50 give step -1 and 50 items; first -30 and last 30 give 61.
    const int step = last >= first ? 1 : -1;
    QCOMPARE(combo->count(), qAbs(last - first) + 1);
    for (int i = 0; i < combo->count(); ++i)
        QCOMPARE(combo->itemText(i).toInt(), first + i * step);
    QCOMPARE(combo->currentIndex(), 0);
}

void TestAdvanced::advancedConfirmCopiesForm()
{
    AdvancedDialog dialog;
    // Before any confirmation each of the FieldCount values is 0.
    QCOMPARE(dialog.getValue(), QVector<int>(AdvancedDialog::FieldCount, 0));
    whenModal(&dialog, [&dialog] {
        // Indexes map to values through the lists above: index 10 of 0..60 is 10, index 4 of
        // -1..-50 is -5, index 30 of 0..-30 is -30.
        child<QComboBox>(&dialog, "preheatContinueTime_ComboBox")->setCurrentIndex(10);
        child<QComboBox>(&dialog, "speedLimit_ComboBox")->setCurrentIndex(4);
        child<QComboBox>(&dialog, "tiredSpeedCompensate_ComboBox")->setCurrentIndex(30);
        child<QPushButton>(&dialog, "skipPassive_Btn")->click();
        child<QPushButton>(&dialog, "confirm_Btn")->click();
    });
    dialog.exec();
    QCOMPARE(int(dialog.getResult()), int(PromptDialogBase::ResultConfirm));
    // Untouched fields keep their list's first entry, such as -30 for the lists that run from -30
    // to 30 and 5 for forward speed.
    const QVector<int> expected{10, 0, -30, 1, 0, 0, 0, 5, 0, -30, -20, 0, -5, 0, -30, 0, -30};
    QCOMPARE(dialog.getValue(), expected);
}

// Cancelling after changes leaves the record of the last confirmation.
void TestAdvanced::advancedCancelKeepsRecord()
{
    AdvancedDialog dialog;
    // A first confirmation with nothing changed sets the record that the cancel case is compared
    // with.
    whenModal(&dialog, [&dialog] { child<QPushButton>(&dialog, "confirm_Btn")->click(); });
    dialog.exec();
    const QVector<int> confirmed = dialog.getValue();
    // With no changes the FES switch reads 1, and forward speed reads 5, the first entry of its
    // 5..60 list.
    QCOMPARE(confirmed.value(AdvancedDialog::PreheatFesSwitch), 1);
    QCOMPARE(confirmed.value(AdvancedDialog::PositiveFControlSpeed), 5);

    // whenModal is armed again for the second exec, because the first poll timer deleted itself
    // after it fired.
    whenModal(&dialog, [&dialog] {
        child<QComboBox>(&dialog, "timeLimit_ComboBox")->setCurrentIndex(100);
        child<QPushButton>(&dialog, "preheatFesSwitch_Btn")->click();
        child<QPushButton>(&dialog, "cancel_Btn")->click();
    });
    dialog.exec();
    QCOMPARE(int(dialog.getResult()), int(PromptDialogBase::ResultCancel));
    // The changed combo box and switch do not reach getValue, because the dialog was cancelled.
    QCOMPARE(dialog.getValue(), confirmed);
}

void TestAdvanced::advancedSwitchesTogglePictures()
{
    AdvancedDialog dialog;
    const QImage on = picture(SwitchOn);
    const QImage off = picture(SwitchOff);
    // Guards the comparisons below: two null or equal pictures would let the toggle checks pass
    // without testing anything.
    QVERIFY(!on.isNull() && !off.isNull() && on != off);
    for (const char *name : {"preheatFesSwitch_Btn", "skipPassive_Btn"}) {
        auto *button = child<QPushButton>(&dialog, QString::fromLatin1(name));
        // Each switch starts on and flips with every click.
        QCOMPARE(imageOf(button->icon()), on);
        button->click();
        QCOMPARE(imageOf(button->icon()), off);
        button->click();
        QCOMPARE(imageOf(button->icon()), on);
    }
}

void TestAdvanced::prescriptionNotice()
{
    PrescriptionDialog dialog;
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("提示"));
    QCOMPARE(child<QLabel>(&dialog, "label_2")->text(), QStringLiteral("未查询到您上一次训练处方！"));
    auto *confirm = child<QPushButton>(&dialog, "confirm_Btn");
    QCOMPARE(confirm->text(), QStringLiteral("确认"));
    whenModal(&dialog, [confirm] { confirm->click(); });
    dialog.exec();
    // Confirming closes the notice, so exec returns and the dialog is hidden.
    QVERIFY(!dialog.isVisible());
}

void TestAdvanced::waitingScreenPlaysAnimation()
{
    QVERIFY(QFileInfo(WaitingGif).isFile());
    ProtectGameStart screen;
    auto *label = child<QLabel>(&screen, "gif_Label");
    QCOMPARE(child<QLabel>(&screen, "text_Label_2")->text(), QStringLiteral("加载中..."));
    // Stay-on-top is checked as a window flag only, not against a real window stack.
    QVERIFY(screen.windowFlags() & Qt::WindowStaysOnTopHint);

    screen.show();
    // Checked after show(): the label must hold a movie, running, once the screen is shown.
    QMovie *movie = label->movie();
    QVERIFY(movie);
    // The leading ./ means the file is read relative to the working directory, which is the test's
    // install copy.
    QCOMPARE(movie->fileName(), QStringLiteral("./") + WaitingGif);
    QCOMPARE(movie->state(), QMovie::Running);
    QCOMPARE(movie->scaledSize(), label->size());
    // More than one frame shows that the file decoded as an animation.
    QVERIFY(movie->frameCount() > 1);

    screen.hide();
    QCOMPARE(movie->state(), QMovie::NotRunning);
    screen.show();
    // Showing the screen again reuses the same movie object and restarts it.
    QCOMPARE(label->movie(), movie);
    QCOMPARE(movie->state(), QMovie::Running);
}

void TestAdvanced::waitingScreenWithoutAnimation()
{
    // The gif is removed only from this test's install copy; init gives the next test a fresh one.
    m_dir->removeFile(WaitingGif);
    WarningCatcher catcher;
    ProtectGameStart screen;
    screen.show();
    // Lets events run, so that any deferred loading has its chance to warn.
    QTest::qWait(50);
    screen.hide();
    QVERIFY(!child<QLabel>(&screen, "gif_Label")->movie());
    // No movie and no warning: a missing animation is tolerated silently.
    QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
}

QTEST_MAIN(TestAdvanced)
#include "tst_advanced.moc"
