/*
 * Exercises the application's prompt dialogs under QtTest, with a serial simulator standing in for
 * the controller so that frames the dialogs send can be read back from its log. initTestCase
 * builds a temporary install directory, starts the simulator on a pseudo-terminal and writes a
 * config that points the communication singleton at it; every later test shares that link.
 * Data-driven tests pair a _data function, which fills rows of factories, button names and
 * expected values, with a test function that fetches one row at a time. Modal dialogs are driven
 * by whenModal callbacks that act once exec's loop is running. The last tests check card layout
 * from grabbed pixels and, on request, save a picture of each dialog.
 */
#include "app/languagemanager.h"
#include "comm/ccommunicateapi.h"
#include "data/deletereportdialog.h"
#include "data/deleteuserdialog.h"
#include "data/exportfiledialog.h"
#include "data/selectuserdialog.h"
#include "data/userdialog.h"
#include "fes/fesboxtipsdialog.h"
#include "fes/festipsdialog.h"
#include "fes/festotalparamdialog.h"
#include "game/protectgamestart.h"
#include "settings/sounddialog.h"
#include "comm/configreader.h"
#include "game/quitgamedialog.h"
#include "settings/emergencystopdialog.h"
#include "settings/horizontaltoverticaldialog.h"
#include "settings/machinestartdialog.h"
#include "settings/noticedialog.h"
#include "settings/paramtipsdialog.h"
#include "settings/quitbyspeeddialog.h"
#include "settings/shutdeondialog.h"
#include "settings/spasmtipsdialog.h"
#include "settings/verticaltohorizondialog.h"
#include "whenmodal.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"

#include <QSignalSpy>
#include <QtTest>

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QDataStream>
#include <QLabel>
#include <QPushButton>
#include <QSoundEffect>

#include <functional>
#include <memory>

namespace {

// Finds a push button by object name anywhere under the dialog; Q_ASSERT is compiled out in builds
// without debug checks, where a wrong name hands null to the caller.
QPushButton *button(QWidget *dialog, const char *name)
{
    auto *found = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// Same lookup for a QLabel, returning its text at the moment of the call, so tests read it while
// the dialog is open.
QString labelText(QWidget *dialog, const char *name)
{
    auto *found = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found->text();
}

// A short, valid 16-bit mono PCM file.
void writeWav(const QString &path)
{
    // 800 samples at 8000 Hz give a tenth of a second; at two bytes per sample the data chunk is
    // 1600 bytes.
    const quint32 rate = 8000;
    const quint32 samples = 800;
    QFile file(path);
    // QFile::open does not create folders, so the parent path is made first; a failing QVERIFY
    // here returns from this helper only, after recording the failure.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QDataStream out(&file);
    // WAV header integers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the bytes after this field: 36 for the rest of the header plus the
    // data, 36 + 1600 = 1636.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk of 16 bytes: PCM format 1, one channel, the sample rate, byte rate 8000 * 2 =
    // 16000, block align 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // i / 10 changes parity every ten samples, so the sign flips every ten samples: a square wave
    // with a 20-sample period, 8000 / 20 = 400 Hz.
    for (quint32 i = 0; i < samples; ++i)
        out << qint16((i / 10) % 2 ? 3000 : -3000);
}

QString controllerLine(const char *frame)
{
    // Builds the line as the simulator logs a received frame, with the RX prefix and the line
    // break, so a search matches the frame up to the end of its logged line.
    return QStringLiteral("RX %1\n").arg(QLatin1String(frame));
}

} // namespace

using DialogFactory = std::function<PromptDialogBase *()>;
// Registering the std::function type lets factories be QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(DialogFactory)
using ChildDialogFactory = std::function<QWidget *(QWidget *)>;
// Takes a parent so the dialog is created as a child of a styled page and picks up that page's
// style sheet.
Q_DECLARE_METATYPE(ChildDialogFactory)

class TestPromptDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void confirmationResults_data();
    void confirmationResults();

    void emergencyPresses_data();
    void emergencyPresses();
    void emergencyAlarm_data();
    void emergencyAlarm();

    void spasmMessages_data();
    void spasmMessages();
    void spasmConfirmResumes_data();
    void spasmConfirmResumes();
    void spasmWhileOpenChangesMessageOnly();
    void spasmAlarm_data();
    void spasmAlarm();

    void overSpeedCountDown();
    void stopCountDownNeverSignals();

    void machineStartBoarding();

    void noticeShownOnceAndClosedByItsButton();

    void rotationInstructionInInterfaceLanguage_data();
    void rotationInstructionInInterfaceLanguage();
    void titleInsideCardUnderPageStyle_data();
    void titleInsideCardUnderPageStyle();

    void renders();

private:
    // Returns a log position after all frames sent so far, or -1 when the simulator did not log
    // the heartbeat in time.
    int controllerLogMark();
    void syncEmergencyCounter();
    void setAlarmFile(const char *path, bool present);

    // Temporary install directory holding the config, the port path and files the dialogs load; it
    // lives for the whole test run.
    std::unique_ptr<TestInstallDir> m_dir;
    // Simulator process owning the pseudo-terminal; cleanupTestCase stops it.
    std::unique_ptr<SimulatorProcess> m_sim;
};

void TestPromptDialogs::initTestCase()
{
    // Made first, since the port path and the config file both live inside it.
    m_dir.reset(new TestInstallDir);
    QVERIFY(m_dir->isValid());
    // The process id in the port name keeps concurrent test runs from sharing one pseudo-terminal
    // path.
    const QString port = m_dir->filePath(QStringLiteral("ttyDialogs-%1").arg(QCoreApplication::applicationPid()));
    m_sim.reset(new SimulatorProcess);
    // The simulator must be up and its port created before the config is read, because reading the
    // config opens the port it names.
    QVERIFY(m_sim->start({"--pty", port, "--rate", "0"}));
    m_dir->writeConfig(
        QStringLiteral("<communicateType type=\"0\"/><serialPort portName=\"%1\" baud=\"115200\"/>").arg(port));
    // Reading the config sets up the communication singleton; hasTransport then confirms a link
    // exists before any test sends frames.
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
}

void TestPromptDialogs::cleanupTestCase()
{
    m_sim.reset();
}

// Frames sent earlier may still be on their way; a heartbeat sent now arrives
// after all of them. Returns the log position behind it.
int TestPromptDialogs::controllerLogMark()
{
    // Searching from this position ignores heartbeat lines logged by earlier calls.
    const int before = m_sim->logSize();
    CCommunicateAPI::getInstance()->sendHeartBeat();
    // The simulator logs frames in the order they arrive, so once this heartbeat shows up every
    // earlier frame is logged too; after 5 s without it the caller gets -1.
    if (!m_sim->waitForLog(controllerLine("AB 04 05 00 00 00 00 CD"), 5000, before))
        return -1;
    // Later searches start from here and skip all earlier traffic.
    return m_sim->logSize();
}

void TestPromptDialogs::setAlarmFile(const char *path, bool present)
{
    // Writes a playable WAV at the path the dialog loads, or removes it so the dialog meets a
    // missing file; removing a file that is not there just returns false, which is ignored.
    if (present)
        writeWav(QString::fromLatin1(path));
    else
        QFile::remove(QString::fromLatin1(path));
}

// --- confirmation dialogs ---------------------------------------------------

void TestPromptDialogs::confirmationResults_data()
{
    // One fresh dialog per row from the factory; action is the object name of the button to click,
    // empty meaning close without a button; result is the expected getResult value.
    QTest::addColumn<DialogFactory>("factory");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");

    // All five dialogs use the same button names, so each gets the same three rows.
    const QList<QPair<const char *, DialogFactory>> dialogs = {
        {"ParamTipsDialog", [] { return new ParamTipsDialog; }},
        {"ShutdeonDialog", [] { return new ShutdeonDialog; }},
        {"HorizontalToVerticalDialog", [] { return new HorizontalToVerticalDialog; }},
        {"VerticalToHorizonDialog", [] { return new VerticalToHorizonDialog; }},
        {"QuitGameDialog", [] { return new QuitGameDialog; }},
    };
    for (const auto &dialog : dialogs) {
        // For example "QuitGameDialog confirm" clicks confirm_Btn and expects 1, and its cancel
        // row clicks cancel_Btn and expects 0.
        QTest::addRow("%s confirm", dialog.first) << dialog.second << "confirm_Btn" << 1;
        QTest::addRow("%s cancel", dialog.first) << dialog.second << "cancel_Btn" << 0;
        // Closed without a button after an earlier confirm: the old answer does not stick.
        QTest::addRow("%s closed", dialog.first) << dialog.second << "" << 0;
    }
}

void TestPromptDialogs::confirmationResults()
{
    QFETCH(DialogFactory, factory);
    QFETCH(QString, action);
    QFETCH(int, result);

    // The factory returns a heap dialog; unique_ptr deletes it when the row ends, also on a failed
    // check.
    std::unique_ptr<PromptDialogBase> dialog(factory());
    // A new dialog reports 0 before it has ever run.
    QCOMPARE(int(dialog->getResult()), 0);
    // For the close row the dialog first runs once and is confirmed, so getResult is 1 before the
    // second run; that run then shows closing sets it back to 0.
    if (action.isEmpty()) {
        // exec blocks until the dialog closes, so clicks are queued through whenModal to run
        // inside its modal loop.
        whenModal(dialog.get(), [&dialog] { QTest::mouseClick(button(dialog.get(), "confirm_Btn"), Qt::LeftButton); });
        dialog->exec();
        QCOMPARE(int(dialog->getResult()), 1);
    }
    // action is captured by value; the dialog is reached through the unique_ptr, which outlives
    // exec.
    whenModal(dialog.get(), [&dialog, action] {
        if (action.isEmpty())
            dialog->close();
        else
            QTest::mouseClick(button(dialog.get(), qPrintable(action)), Qt::LeftButton);
    });
    dialog->exec();
    // Whether closed by a button or by close(), the dialog must be hidden once exec returns.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(dialog->getResult()), result);
}

// --- emergency stop ------------------------------------------------------------

// Presses until a dialog closes, which leaves the shared counter at 0.
void TestPromptDialogs::syncEmergencyCounter()
{
    EmergencyStopDialog dialog;
    dialog.show();
    // Stops after ClosingPress presses, or earlier once the dialog hides: when the shared count is
    // already partway, fewer presses close it.
    for (int i = 0; i < EmergencyStopDialog::ClosingPress && dialog.isVisible(); ++i)
        QTest::mouseClick(button(&dialog, "emergency_Btn"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestPromptDialogs::emergencyPresses_data()
{
    // How many of the 31 presses land on the first dialog before the second is shown and takes the
    // rest.
    QTest::addColumn<int>("pressesOnFirst");

    QTest::newRow("all presses on one dialog") << 31;
    // With 20, presses 1 to 20 go to the first dialog and 21 to 31 to the second, so the closing
    // press is counted across both.
    QTest::newRow("presses shared by two dialogs") << 20;
}

void TestPromptDialogs::emergencyPresses()
{
    QFETCH(int, pressesOnFirst);
    // Brings the shared count to zero so the rounds do not depend on presses left over from other
    // tests.
    syncEmergencyCounter();

    EmergencyStopDialog first;
    EmergencyStopDialog second;
    first.show();
    // The second round needs another full 31 presses, which shows the count starts over after a
    // close.
    for (int round = 0; round < 2; ++round) {
        EmergencyStopDialog *pressed = &first;
        for (int press = 1; press <= 31; ++press) {
            // Reached at press 21 in the shared row; in the single-dialog row press 32 never
            // comes, so the second dialog stays hidden.
            if (press == pressesOnFirst + 1) {
                second.show();
                pressed = &second;
            }
            // Every press must find its dialog still open; the message names the round and press
            // that failed.
            QVERIFY2(pressed->isVisible(), qPrintable(QStringLiteral("round %1, press %2").arg(round).arg(press)));
            QTest::mouseClick(button(pressed, "emergency_Btn"), Qt::LeftButton);
        }
        // The 31st press closes the dialog it lands on, and only that one.
        QVERIFY(!pressed->isVisible());
        // The first dialog stays open only when the closing press landed on the second.
        QCOMPARE(first.isVisible(), pressed != &first);
        // Shown again for the next round; the second dialog is left as it is.
        first.show();
    }
}

void TestPromptDialogs::emergencyAlarm_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("sound file installed") << true;
    QTest::newRow("sound file missing") << false;
}

void TestPromptDialogs::emergencyAlarm()
{
    QFETCH(bool, fileThere);
    // The sound file is written or removed before the dialog exists, so the dialog meets the state
    // this row sets up.
    setAlarmFile(EmergencyStopDialog::SoundPath, fileThere);

    EmergencyStopDialog dialog;
    dialog.show();
    // The test expects a QSoundEffect child exactly when the file is there, and none when it is
    // missing.
    auto *sound = dialog.findChild<QSoundEffect *>();
    QCOMPARE(sound != nullptr, fileThere);
    if (sound) {
        QVERIFY(sound->isPlaying());
        // The alarm loops without end until something stops it.
        QCOMPARE(sound->loopCount(), int(QSoundEffect::Infinite));
        QVERIFY(sound->source().toLocalFile().endsWith(QLatin1String("DependFile/Music/emergency.wav")));
    }
    // After 50 ms the dialog must still be open: the alarm does not close it.
    QTest::qWait(50);
    QVERIFY(dialog.isVisible());
    // Closing the dialog must stop the sound.
    dialog.close();
    if (sound)
        QVERIFY(!sound->isPlaying());
    // Shown again, the alarm starts again.
    dialog.show();
    if (sound)
        QVERIFY(sound->isPlaying());
    dialog.close();
}

// --- spasm ---------------------------------------------------------------------------

void TestPromptDialogs::spasmMessages_data()
{
    // count goes to showSpasmTips; message is the expected label text, and an empty one means the
    // dialog still opens with an empty label.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");

    QTest::newRow("first") << 1 << QStringLiteral("请注意发生1次痉挛!");
    QTest::newRow("second") << 2 << QStringLiteral("请注意发生2次痉挛!");
    // Only count 3 gets the longer message that adds that training will stop; counts 4, 0 and -1
    // show nothing.
    QTest::newRow("third stops the training") << 3 << QStringLiteral("请注意发生3次痉挛,训练将停止!");
    QTest::newRow("fourth") << 4 << QString();
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestPromptDialogs::spasmMessages()
{
    QFETCH(int, count);
    QFETCH(QString, message);

    SpasmTipsDialog dialog;
    // Stays as this marker when the modal callback never ran, so a dialog that did not open fails
    // even against an expected empty message.
    QString shown = QStringLiteral("<not shown>");
    whenModal(&dialog, [&dialog, &shown] {
        shown = labelText(&dialog, "tips_Label");
        QTest::mouseClick(button(&dialog, "confirm_Btn"), Qt::LeftButton);
    });
    // showSpasmTips runs the modal loop itself and returns once the callback has clicked confirm.
    dialog.showSpasmTips(count);
    QCOMPARE(shown, message);
    QVERIFY(!dialog.isVisible());
}

void TestPromptDialogs::spasmConfirmResumes_data()
{
    // The direction stored with setDirection, which the confirm signal must carry.
    QTest::addColumn<int>("direction");

    QTest::newRow("forward") << 1;
    QTest::newRow("reverse") << 0;
}

// The confirm hands the stored direction on, once, to whoever sends the
// resume (the owner of motion, which sends it while the training runs).
void TestPromptDialogs::spasmConfirmResumes()
{
    QFETCH(int, direction);

    SpasmTipsDialog dialog;
    dialog.setDirection(uint8_t(direction));
    QSignalSpy confirmed(&dialog, &SpasmTipsDialog::signalResumeConfirmed);
    int confirmedBefore = -1;
    // The 100 ms wait while open shows the signal is not sent on showing; confirmedBefore stays -1
    // if the callback never ran.
    whenModal(&dialog, [&dialog, &confirmed, &confirmedBefore] {
        QTest::qWait(100);
        confirmedBefore = confirmed.count();
        QTest::mouseClick(button(&dialog, "confirm_Btn"), Qt::LeftButton);
    });
    dialog.showSpasmTips(2);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(confirmedBefore, 0);
    // Exactly one signal per confirm, with the stored direction as its first argument.
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(confirmed.first().at(0).toInt(), direction);
}

// A spasm reported while the prompt is open changes its message; one confirm closes it.
void TestPromptDialogs::spasmWhileOpenChangesMessageOnly()
{
    SpasmTipsDialog dialog;
    QString shown;
    // This callback runs inside the modal loop of the first call, so the second call only updates
    // the label of the open dialog.
    whenModal(&dialog, [&dialog, &shown] {
        dialog.showSpasmTips(2); // returns at once: no second modal loop
        shown = labelText(&dialog, "tips_Label");
        QTest::mouseClick(button(&dialog, "confirm_Btn"), Qt::LeftButton);
    });
    dialog.showSpasmTips(1);
    // The label shows the count from the later report, 2, not the 1 that opened the dialog.
    QCOMPARE(shown, QStringLiteral("请注意发生2次痉挛!"));
    QVERIFY(!dialog.isVisible());
}

void TestPromptDialogs::spasmAlarm_data()
{
    QTest::addColumn<bool>("fileThere");
    // When set, the prompt is ended as the run page does it, by stopSound and close, instead of by
    // the confirm button.
    QTest::addColumn<bool>("closeBySoundStop");
    QTest::newRow("confirmed") << true << false;
    QTest::newRow("stopped by the run page") << true << true;
    QTest::newRow("sound file missing") << false << false;
}

void TestPromptDialogs::spasmAlarm()
{
    QFETCH(bool, fileThere);
    QFETCH(bool, closeBySoundStop);
    setAlarmFile(SpasmTipsDialog::SoundPath, fileThere);

    SpasmTipsDialog dialog;
    QSoundEffect *sound = nullptr;
    bool playingWhileOpen = false;
    // The sound effect is looked up while the dialog is open; everything is captured by reference
    // for the checks after showSpasmTips returns.
    whenModal(&dialog, [&] {
        sound = dialog.findChild<QSoundEffect *>();
        // Counts as playing only when it both plays and loops without end.
        playingWhileOpen = sound && sound->isPlaying() && sound->loopCount() == QSoundEffect::Infinite;
        if (closeBySoundStop) {
            dialog.stopSound();
            dialog.close();
        } else {
            QTest::mouseClick(button(&dialog, "confirm_Btn"), Qt::LeftButton);
        }
    });
    dialog.showSpasmTips(1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(sound != nullptr, fileThere);
    QCOMPARE(playingWhileOpen, fileThere);
    // The effect outlives the close as the dialog's child, and must be stopped by then on both
    // closing paths.
    if (sound)
        QVERIFY(!sound->isPlaying());
}

// --- over-speed ---------------------------------------------------------------------

namespace {

// One snapshot per timeout of the countdown timer; operator== lets QCOMPARE compare whole lists of
// ticks.
struct Tick
{
    QString label;
    int closedSignals;
    bool visible;
    bool operator==(const Tick &other) const
    {
        return label == other.label && closedSignals == other.closedSignals && visible == other.visible;
    }
};

// Lists of ticks are compared element by element, each printed with this.
char *toString(const Tick &tick)
{
    // Found by QtTest for Tick, so a failed list comparison prints the differing ticks readably;
    // QtTest frees the returned string.
    return QTest::toString(QStringLiteral("(%1, %2 signals, %3)")
                               .arg(tick.label)
                               .arg(tick.closedSignals)
                               .arg(QLatin1String(tick.visible ? "shown" : "closed")));
}

// Records the label, the signals so far and the visibility after each tick of
// the dialog's countdown.
constexpr int QuickTickMs = 50;

// Takes the first QTimer child of the dialog as its countdown timer and appends a Tick on each of
// its timeouts; the timer is returned so tests can check its interval and whether it runs.
QTimer *watchTicks(QuitBySpeedDialog &dialog, const QSignalSpy &closed, QList<Tick> &ticks)
{
    auto *timer = dialog.findChild<QTimer *>();
    Q_ASSERT(timer);
    // The dialog is the connection's context, so the slot goes away with it; closed and ticks must
    // live as long as the dialog.
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, &closed, &ticks] {
        ticks.append({labelText(&dialog, "downTime_Label"), int(closed.count()), dialog.isVisible()});
    });
    return timer;
}

} // namespace

void TestPromptDialogs::overSpeedCountDown()
{
    QuitBySpeedDialog dialog;
    QSignalSpy closed(&dialog, &QuitBySpeedDialog::signalClosed);
    QList<Tick> ticks;
    QTimer *timer = watchTicks(dialog, closed, ticks);
    // The real countdown ticks once per second.
    QCOMPARE(timer->interval(), 1000);
    // The count runs on a shorter clock here; what it shows and signals stays the same.
    dialog.setTickInterval(QuickTickMs);

    // Starting shows the dialog at once with 5 on it.
    dialog.startCountDown();
    QVERIFY(dialog.isVisible());
    QCOMPARE(labelText(&dialog, "downTime_Label"), QStringLiteral("5"));
    // At 50 ms per tick the six ticks take about 300 ms; QTRY allows up to 5 s for the single
    // signal.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
    // Ticks showing 5 to 1 leave the dialog open with no signal; the tick showing 0 sends the
    // signal once and the dialog is closed.
    const QList<Tick> expected = {
        {"5", 0, true}, {"4", 0, true}, {"3", 0, true}, {"2", 0, true}, {"1", 0, true}, {"0", 1, false},
    };
    QCOMPARE(ticks, expected);

    // The countdown is over: no further ticks, no second signal.
    QTest::qWait(3 * QuickTickMs);
    // Three more tick intervals pass with no new ticks, so the timer stopped at zero.
    QCOMPARE(ticks.size(), expected.size());
    QCOMPARE(closed.count(), 1);

    // Started again, it counts from 5 again.
    ticks.clear();
    dialog.startCountDown();
    QCOMPARE(labelText(&dialog, "downTime_Label"), QStringLiteral("5"));
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, 5000);
    // The second run shows the same ticks, each with one more signal, since the spy still holds
    // the first run's.
    QList<Tick> expectedAgain = expected;
    for (Tick &tick : expectedAgain)
        ++tick.closedSignals;
    QCOMPARE(ticks, expectedAgain);
}

void TestPromptDialogs::stopCountDownNeverSignals()
{
    QuitBySpeedDialog dialog;
    QSignalSpy closed(&dialog, &QuitBySpeedDialog::signalClosed);
    QList<Tick> ticks;
    QTimer *timer = watchTicks(dialog, closed, ticks);
    // Slow enough that the test sees the fourth tick before the fifth.
    dialog.setTickInterval(4 * QuickTickMs);

    dialog.startCountDown();
    // The fourth tick shows 2; at 200 ms per tick the stop comes before the fifth.
    QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 4, 10000); // showing 2
    dialog.stopCountDown();
    QVERIFY(!dialog.isVisible());
    // Stopping hides the dialog and halts the timer.
    QVERIFY(!timer->isActive());
    // 600 ms, three intervals at the slow rate, pass with no further ticks and no signal.
    QTest::qWait(12 * QuickTickMs);
    QCOMPARE(ticks.size(), 4);
    QCOMPARE(closed.count(), 0);

    // Stopping a countdown that is not running changes nothing either.
    dialog.stopCountDown();
    // A second stop on an idle countdown sends no signal either.
    QCOMPARE(closed.count(), 0);
}

// --- one-click boarding ---------------------------------------------------------

void TestPromptDialogs::machineStartBoarding()
{
    // The three frames the test expects, named by the button whose press should send them.
    const QString lower = controllerLine("AB 04 02 12 01 00 00 CD");
    const QString upper = controllerLine("AB 04 02 12 02 00 00 CD");
    const QString end = controllerLine("AB 04 02 12 00 00 00 CD");

    MachineStartDialog dialog;
    // The mark is taken before the dialog runs, so only frames it sends are searched.
    const int from = controllerLogMark();
    QVERIFY(from >= 0);
    bool pressSent = false;
    bool upperSent = false;
    bool openAfterCancelPress = false;
    whenModal(&dialog, [&] {
        // The lower-limb start goes out on press, before the button is released.
        QTest::mousePress(button(&dialog, "confirm_Btn"), Qt::LeftButton);
        // Waiting while the button is still held down shows the frame goes out on press, not on
        // release.
        pressSent = m_sim->waitForLog(lower, 5000, from);
        QTest::mouseRelease(button(&dialog, "confirm_Btn"), Qt::LeftButton);
        QTest::mousePress(button(&dialog, "UpLimbOnClick_Btn"), Qt::LeftButton);
        upperSent = m_sim->waitForLog(upper, 5000, from);
        QTest::mouseRelease(button(&dialog, "UpLimbOnClick_Btn"), Qt::LeftButton);
        // The end of boarding goes out on the click of cancel, which closes the dialog.
        QTest::mousePress(button(&dialog, "cancel_Btn"), Qt::LeftButton);
        // Checked between press and release of cancel: the dialog is still open, so it closes on
        // the click.
        openAfterCancelPress = dialog.isVisible();
        QTest::mouseRelease(button(&dialog, "cancel_Btn"), Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(pressSent);
    QVERIFY(upperSent);
    QVERIFY(openAfterCancelPress);
    QVERIFY(!dialog.isVisible());
    // Leaving through cancel gives result 0.
    QCOMPARE(int(dialog.getResult()), 0);
    // The end frame may arrive after exec returns, so it is waited for; on failure the log since
    // the mark is printed.
    QVERIFY2(m_sim->waitForLog(end, 5000, from), qPrintable(m_sim->log().mid(from)));

    // Each press sent once, releases sent nothing, in the order of the buttons.
    const QString log = m_sim->log().mid(from);
    // All three frames share this prefix, so a count of 3 means no frame was sent twice and
    // releases sent none.
    QCOMPARE(log.count(QLatin1String("RX AB 04 02 12")), 3);
    QVERIFY(log.indexOf(lower) < log.indexOf(upper));
    QVERIFY(log.indexOf(upper) < log.indexOf(end));
}

// A notice opens without waiting, above the windows, once for the same words;
// its button closes it and it goes away with its window.
void TestPromptDialogs::noticeShownOnceAndClosedByItsButton()
{
    // showNotice returns the dialog without blocking; QPointer turns null once the dialog is
    // deleted.
    QPointer<NoticeDialog> notice =
        NoticeDialog::showNotice(QStringLiteral("警告"), QStringLiteral("训练报告保存失败：数据库为只读。请检查数据库文件或联系维护人员，然后再次保存或导出报告。"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QVERIFY(notice->isModal());
    QCOMPARE(labelText(notice.data(), "title_Label"), QStringLiteral("警告"));
    QCOMPARE(labelText(notice.data(), "noticeMsg_Label"), QStringLiteral("训练报告保存失败：数据库为只读。请检查数据库文件或联系维护人员，然后再次保存或导出报告。"));
    // The same title and message bring back the open dialog instead of a second one.
    QCOMPARE(NoticeDialog::showNotice(QStringLiteral("警告"), QStringLiteral("训练报告保存失败：数据库为只读。请检查数据库文件或联系维护人员，然后再次保存或导出报告。")),
             notice.data());
    QPointer<NoticeDialog> other =
        NoticeDialog::showNotice(QStringLiteral("提示"), QStringLiteral("游戏已结束。"));
    // Different words get their own dialog.
    QVERIFY(other && other != notice);

    notice->findChild<QPushButton *>(QStringLiteral("confirm_Btn"))->click();
    // QTRY_VERIFY spins the event loop, so a deletion that happens later in the loop is still
    // seen.
    QTRY_VERIFY(notice.isNull());
    // Closing one notice leaves the other open.
    QVERIFY(other && other->isVisible());
    other->findChild<QPushButton *>(QStringLiteral("confirm_Btn"))->click();
    QTRY_VERIFY(other.isNull());
}

namespace {

// One factory per dialog type, giving the page as parent; the type must have a constructor taking
// a QWidget pointer.
template <typename Dialog>
ChildDialogFactory factory()
{
    return [](QWidget *parent) -> QWidget * { return new Dialog(parent); };
}

// The style sheet a page form gives its children.
QString formStyleSheet(const QString &form)
{
    // Reads the page's .ui file from the source tree, at a path set when the test is built.
    QFile file(QStringLiteral(VELMORANT_SOURCE_DIR "/forms/%1.ui").arg(form));
    // A missing form gives an empty sheet, which the caller's QGroupBox check then rejects.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Takes the first styleSheet property in document order; readNextStartElement moves into
        // its child string element, whose text is the sheet.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("property")
            && xml.attributes().value(QLatin1String("name")) == QLatin1String("styleSheet")
            && xml.readNextStartElement())
            return xml.readElementText();
    }
    return QString();
}

bool isCardWhite(const QImage &image, const QPoint &point)
{
    // Opaque and within 10 of white in every channel: page colour showing through, or a
    // translucent overlay, fails.
    const QRgb pixel = image.pixel(point);
    return qAlpha(pixel) == 255 && qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

} // namespace

void TestPromptDialogs::rotationInstructionInInterfaceLanguage_data()
{
    // shown lists the texts of the visible labels among four named ones, in a fixed order.
    QTest::addColumn<DialogFactory>("factory");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("shown");

    const DialogFactory toVertical = [] { return new HorizontalToVerticalDialog; };
    const DialogFactory toHorizontal = [] { return new VerticalToHorizonDialog; };
    QTest::newRow("to vertical, Chinese") << toVertical << int(E_LANGUAGE_CN)
        << QStringList{"请将上肢训练部分由水平", "旋转至垂直进行训练"};
    QTest::newRow("to vertical, English") << toVertical << int(E_LANGUAGE_EN)
        << QStringList{"Please rotate the upper limb training part", "from horizontal to vertical for training"};
    QTest::newRow("to horizontal, Chinese") << toHorizontal << int(E_LANGUAGE_CN)
        << QStringList{"请将上肢训练部分由垂直", "旋转至水平进行训练"};
    QTest::newRow("to horizontal, English") << toHorizontal << int(E_LANGUAGE_EN)
        << QStringList{"Please rotate the upper limb training part", "from vertical to horizontal for training"};
}

// The rotation prompt tells its instruction once, in the interface language,
// also when the language changes while the dialog exists.
void TestPromptDialogs::rotationInstructionInInterfaceLanguage()
{
    QFETCH(DialogFactory, factory);
    QFETCH(int, language);
    QFETCH(QStringList, shown);
    const int other = language == E_LANGUAGE_EN ? E_LANGUAGE_CN : E_LANGUAGE_EN;
    // The dialog is built under the other language, so the check proves it follows a later switch
    // and not only the language it was built in.
    LanguageManager::getInstance()->switchLanguage(other);
    std::unique_ptr<PromptDialogBase> dialog(factory());
    // The change reaches the windows as a posted event.
    LanguageManager::getInstance()->switchLanguage(language);
    // Delivers the posted language-change event before the labels are read.
    QCoreApplication::processEvents();
    dialog->show();
    QStringList visible;
    // Only visible labels are collected, so the instruction must appear once, in one language.
    for (const char *name : {"leftText_label", "rightText_label", "English1_label", "english2_label"}) {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY(label);
        if (label->isVisible())
            visible << label->text();
    }
    // Chinese is restored before the comparison, because a failing QCOMPARE returns at once and
    // would leave the language switched for later tests.
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
    QCOMPARE(visible, shown);
}

void TestPromptDialogs::titleInsideCardUnderPageStyle_data()
{
    QTest::addColumn<ChildDialogFactory>("make");
    // The title label's object name differs between dialogs; each is paired with its dialog here.
    QTest::addColumn<QString>("titleLabel");

    const QList<QPair<const char *, QPair<ChildDialogFactory, QString>>> dialogs = {
        {"emergency stop", {factory<EmergencyStopDialog>(), QStringLiteral("label")}},
        {"spasm", {factory<SpasmTipsDialog>(), QStringLiteral("label")}},
        {"over-speed", {factory<QuitBySpeedDialog>(), QStringLiteral("label")}},
        {"parameter", {factory<ParamTipsDialog>(), QStringLiteral("label")}},
        {"to vertical", {factory<HorizontalToVerticalDialog>(), QStringLiteral("tip_label")}},
        {"to horizontal", {factory<VerticalToHorizonDialog>(), QStringLiteral("tip_label")}},
        {"boarding", {factory<MachineStartDialog>(), QStringLiteral("label")}},
        {"shutdown", {factory<ShutdeonDialog>(), QStringLiteral("label")}},
        {"notice", {factory<NoticeDialog>(), QStringLiteral("title_Label")}},
        {"delete report", {factory<DeleteReportDialog>(), QStringLiteral("title_Label")}},
        {"delete user", {factory<DeleteUserDialog>(), QStringLiteral("title_Label")}},
        {"select user", {factory<SelectUserDialog>(), QStringLiteral("title_Label")}},
        {"quit game", {factory<QuitGameDialog>(), QStringLiteral("label")}},
        {"electrode", {factory<FesTipsDialog>(), QStringLiteral("title_Label")}},
        {"FES box", {factory<FesBoxTipsDialog>(), QStringLiteral("title_Label")}},
        {"FES time", {factory<FesTotalParamDialog>(), QStringLiteral("title_Label")}},
    };
    for (const auto &dialog : dialogs)
        QTest::newRow(dialog.first) << dialog.second.first << dialog.second.second;
}

// The set-up page owns the rotation and boarding dialogs, and its style sheet
// gives its group boxes a top margin for their titles: the dialogs' cards
// must keep their titles inside all the same, under any page.
void TestPromptDialogs::titleInsideCardUnderPageStyle()
{
    QFETCH(ChildDialogFactory, make);
    QFETCH(QString, titleLabel);
    // Each dialog is checked under the style sheets of both pages.
    for (const QString &form : {QStringLiteral("armorleg"), QStringLiteral("settingwidget")}) {
        QWidget page;
        const QString style = formStyleSheet(form);
        // Guards against an empty or wrong sheet, under which the layout check would pass without
        // testing anything.
        QVERIFY2(style.contains(QLatin1String("QGroupBox")), qPrintable(form));
        page.setStyleSheet(style);
        page.resize(1920, 1080);
        // As the page's child the dialog inherits its style sheet; being declared after the page,
        // the unique_ptr deletes it first.
        std::unique_ptr<QWidget> dialog(make(&page));
        dialog->resize(1920, 1080);
        dialog->show();
        // grab renders the widget into a pixmap, so pixels can be checked off screen.
        const QImage image = dialog->grab().toImage();
        auto *card = dialog->findChild<QWidget *>(QStringLiteral("groupBox"));
        auto *title = dialog->findChild<QLabel *>(titleLabel);
        QVERIFY(card && title);
        // Both rectangles are mapped into the dialog's coordinates to match the grabbed image.
        const QRect cardRect(card->mapTo(dialog.get(), QPoint()), card->size());
        const QRect titleRect(title->mapTo(dialog.get(), QPoint()), title->size());
        QVERIFY(cardRect.contains(titleRect));
        // The card is painted from its top edge: above the title, at its
        // left end and its middle, there is the card and not the dimmed page.
        for (const QPoint &point : {QPoint(cardRect.center().x(), cardRect.top() + 4),
                                    QPoint(cardRect.left() + 24, titleRect.top()),
                                    QPoint(cardRect.left() + 24, titleRect.bottom())})
            QVERIFY2(isCardWhite(image, point), qPrintable(form + QStringLiteral(": card not painted at %1,%2")
                                                                       .arg(point.x() - cardRect.left())
                                                                       .arg(point.y() - cardRect.top())));
        // Hidden before the page goes out of scope at the end of this loop pass.
        dialog->hide();
    }
}

// With VELMORANT_PROMPT_RENDERS set, every prompt dialog is saved as a
// picture in both languages, under the console's style sheet.
void TestPromptDialogs::renders()
{
    // The variable names the output folder; when unset the test is skipped.
    const QString folder = qEnvironmentVariable("VELMORANT_PROMPT_RENDERS");
    if (folder.isEmpty())
        QSKIP("VELMORANT_PROMPT_RENDERS not set");
    QDir().mkpath(folder);
    // Relative path, resolved from the working directory.
    QFile styleSheet(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    // The global sheet applies to every dialog below and is cleared at the end.
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    // Folders made in the install directory give the export dialog's folder list entries to show.
    QDir(m_dir->path()).mkpath(QStringLiteral("reports/2024"));
    QDir(m_dir->path()).mkpath(QStringLiteral("U盘"));
    for (const int language : {int(E_LANGUAGE_CN), int(E_LANGUAGE_EN)}) {
        LanguageManager::getInstance()->switchLanguage(language);
        const QString suffix = language == E_LANGUAGE_EN ? QStringLiteral("_en.png") : QStringLiteral("_cn.png");
        // Shows the dialog at full size and processes events so layout and style are applied
        // before grabbing; the file name gets the language suffix.
        const auto save = [&](QWidget *dialog, const QString &name) {
            dialog->resize(1920, 1080);
            dialog->show();
            QCoreApplication::processEvents();
            QVERIFY(dialog->grab().save(QDir(folder).filePath(name + suffix)));
            dialog->hide();
        };
        EmergencyStopDialog emergency;
        save(&emergency, QStringLiteral("emergencystop"));
        SpasmTipsDialog spasm;
        // Sets the longest spasm message straight into the label, without opening the modal loop.
        spasm.findChild<QLabel *>(QStringLiteral("tips_Label"))->setText(SpasmTipsDialog::tr("请注意发生3次痉挛,训练将停止!"));
        save(&spasm, QStringLiteral("spasmtips"));
        QuitBySpeedDialog speed;
        save(&speed, QStringLiteral("quitbyspeed"));
        ParamTipsDialog param;
        param.setTipText(ParamTipsDialog::tr("设定速度已超30r/min，确认使用该速度训练吗？"));
        save(&param, QStringLiteral("paramtips"));
        HorizontalToVerticalDialog toVertical;
        save(&toVertical, QStringLiteral("horizontaltovertical"));
        VerticalToHorizonDialog toHorizontal;
        save(&toHorizontal, QStringLiteral("verticaltohorizon"));
        MachineStartDialog boarding;
        save(&boarding, QStringLiteral("machinestart"));
        ShutdeonDialog shutdown;
        save(&shutdown, QStringLiteral("shutdeon"));
        NoticeDialog notice;
        notice.setNotice(NoticeDialog::tr("保存"), NoticeDialog::tr("报告保存成功"));
        save(&notice, QStringLiteral("notice"));
        SoundDialog sound;
        save(&sound, QStringLiteral("sound"));
        DeleteReportDialog deleteReport;
        save(&deleteReport, QStringLiteral("deletereport"));
        DeleteUserDialog deleteUser;
        save(&deleteUser, QStringLiteral("deleteuser"));
        SelectUserDialog selectUser;
        save(&selectUser, QStringLiteral("selectuser"));
        QuitGameDialog quitGame;
        save(&quitGame, QStringLiteral("quitgame"));
        ProtectGameStart protect;
        save(&protect, QStringLiteral("protectgamestart"));
        FesTipsDialog fesTips;
        save(&fesTips, QStringLiteral("festips"));
        FesBoxTipsDialog fesBoxTips;
        save(&fesBoxTips, QStringLiteral("fesboxtips"));
        FesTotalParamDialog fesTotal;
        save(&fesTotal, QStringLiteral("festotalparam"));

        ExportFileDialog exportFile;
        exportFile.setCaption(ExportFileDialog::tr("保存文件"));
        exportFile.setFileName(QStringLiteral("张三-100001-20240102100000"));
        exportFile.resize(1920, 1080);
        exportFile.show();
        auto *list = exportFile.findChild<QAbstractItemView *>(QStringLiteral("folder_ListView"));
        // The folder list model fills in later, so the grab waits for more than two rows.
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 2);
        QVERIFY(exportFile.grab().save(QDir(folder).filePath(QStringLiteral("exportfile") + suffix)));
        exportFile.hide();

        UserDialog user;
        user.resize(1920, 1080);
        user.show();
        auto *date = user.findChild<QDateEdit *>(QStringLiteral("dateEdit"));
        QCalendarWidget *calendar = date->calendarWidget();
        // A click 20 px from the right edge of the date edit opens its calendar popup.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 20, date->height() / 2));
        QTRY_VERIFY(calendar->isVisible());
        // The calendar popup is its own top-level window, so it is grabbed separately from the
        // user dialog.
        QVERIFY(calendar->window()->grab().save(QDir(folder).filePath(QStringLiteral("calendar") + suffix)));
        QVERIFY(user.grab().save(QDir(folder).filePath(QStringLiteral("userdialog") + suffix)));
        calendar->window()->hide();
        user.hide();
    }
    qApp->setStyleSheet(QString());
    // Leaves the interface in Chinese for anything that runs after.
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
}

// Builds the QApplication the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestPromptDialogs)
#include "tst_promptdialogs.moc"
