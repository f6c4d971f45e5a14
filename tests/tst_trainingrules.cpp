/*
 * Drives the training-run rule objects directly and checks each decision they make. HeartbeatCheck
 * turns reply counts into one link verdict per window of ticks, and TrainingSession holds the run
 * state and splits trained seconds into active and passive. EmergencyRule::decide maps the button
 * state and the page situation to a set of actions. SpasmRule counts spasms and picks a resume
 * direction, and OverSpeedWatch counts consecutive records above 99 r/min. Each object is created
 * fresh in its test, so state carries over only within one test's sequence of calls.
 */
#include "comm/heartbeatcheck.h"
#include "training/emergencyrule.h"
#include "training/overspeedwatch.h"
#include "training/spasmrule.h"
#include "training/trainingsession.h"

#include <QtTest>

// The run page's rules without widgets: link check, training clock and time
// accounting, emergency, spasm and over-speed.
class TestTrainingRules : public QObject
{
    Q_OBJECT
private slots:
    void linkCheckPerWindow_data();
    void linkCheckPerWindow();
    void sessionStartPauseResume();
    void countdownAndAccounting_data();
    void countdownAndAccounting();
    void emergencyActions_data();
    void emergencyActions();
    void spasmsCountFlipAndStop();
    void overSpeedRun();
};

void TestTrainingRules::linkCheckPerWindow_data()
{
    QTest::addColumn<QList<int>>("replies"); // replies received in each 4-heartbeat window
    QTest::addColumn<QList<bool>>("connected");

    QTest::newRow("silent controller") << QList<int>{0, 0} << QList<bool>{false, false};
    QTest::newRow("answering controller") << QList<int>{4, 4, 3} << QList<bool>{true, true, true};
    QTest::newRow("two replies, then silence") << QList<int>{2, 0} << QList<bool>{true, false};
    // A verdict depends only on the replies within its own window: one reply, then none, then one
    // gives connected, disconnected, connected.
    QTest::newRow("one reply per window is enough") << QList<int>{1, 0, 1} << QList<bool>{true, false, true};
}

void TestTrainingRules::linkCheckPerWindow()
{
    QFETCH(QList<int>, replies);
    QFETCH(QList<bool>, connected);
    HeartbeatCheck check;
    for (int window = 0; window < replies.size(); ++window) {
        for (int tick = 1; tick <= HeartbeatCheck::TicksPerCheck; ++tick) {
            // Replies are delivered on the second tick, before tick() is called, so they fall
            // inside the window that closes on its last tick.
            if (tick == 2)
                for (int i = 0; i < replies.at(window); ++i)
                    check.replyReceived();
            const HeartbeatCheck::Verdict verdict = check.tick();
            // Every tick before the last of a window must return None; only the closing tick gives
            // a verdict.
            if (tick < HeartbeatCheck::TicksPerCheck) {
                QCOMPARE(verdict, HeartbeatCheck::Verdict::None);
                continue;
            }
            const auto expected = connected.at(window) ? HeartbeatCheck::Verdict::Connected
                                                       : HeartbeatCheck::Verdict::Disconnected;
            QCOMPARE(verdict, expected);
        }
    }
}

void TestTrainingRules::sessionStartPauseResume()
{
    TrainingSession session;
    // reset() makes the next start() a fresh one, which returns true.
    session.reset();
    session.setTrainMinutes(2);
    QCOMPARE(session.runState(), quint8(E_RUN_STOPPED));
    QVERIFY(session.start());
    QCOMPARE(session.trainingFlag(), quint8(1));
    // Mode 1 counts as active (see countdownAndAccounting), so the one second ticked next goes to
    // activeSeconds.
    session.noteRecord(1, 20);
    QCOMPARE(session.tick(10), TrainingSession::Tick::Counting);
    session.pause();
    QCOMPARE(session.runState(), quint8(E_RUN_PAUSED));
    // Pausing moves the training flag from 1 to 2 along with the run state.
    QCOMPARE(session.trainingFlag(), quint8(2));
    // A resume keeps what was counted; only a start after the page was shown clears it.
    QVERIFY(!session.start());
    // The single second counted before the pause survives the resume, both as trained and as
    // active time.
    QCOMPARE(session.trainSeconds(), 1);
    QCOMPARE(session.activeSeconds(), 1);
    session.stop();
    QCOMPARE(session.runState(), quint8(E_RUN_STOPPED));
    // Only after stop and reset does start() return true again and clear both counters.
    session.reset();
    QVERIFY(session.start());
    QCOMPARE(session.trainSeconds(), 0);
    QCOMPARE(session.activeSeconds(), 0);
}

void TestTrainingRules::countdownAndAccounting_data()
{
    // Every tick in the test passes 15 as the set speed, which mode 2 compares against the
    // measured speed.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("passive");

    // Each row: a one-minute training, every second counted in the given mode.
    QTest::newRow("0 passive") << 0 << 10 << 0 << 60;
    QTest::newRow("1 active") << 1 << 10 << 60 << 0;
    // Mode 2 counts a second as active only when the measured speed is above the set speed 15: 16
    // is active, while 15 itself is passive.
    QTest::newRow("2 faster than set: active") << 2 << 16 << 60 << 0;
    QTest::newRow("2 at the set speed: passive") << 2 << 15 << 0 << 60;
    // Modes 7 and 13 count neither kind, yet trainSeconds still reaches 60 for them.
    QTest::newRow("7 counts nothing") << 7 << 10 << 0 << 0;
    QTest::newRow("9 passive") << 9 << 10 << 0 << 60;
    QTest::newRow("10 active") << 10 << 10 << 60 << 0;
    // Modes 11 and 12 put each second into both counts, so active plus passive is 120 for a
    // 60-second training.
    QTest::newRow("11 both") << 11 << 10 << 60 << 60;
    QTest::newRow("12 both") << 12 << 10 << 60 << 60;
    QTest::newRow("13 nothing") << 13 << 10 << 0 << 0;
}

void TestTrainingRules::countdownAndAccounting()
{
    QFETCH(int, mode);
    QFETCH(int, measured);
    TrainingSession session;
    session.setTrainMinutes(1);
    session.start();
    // The record is noted once, before the ticks, and its mode and speed decide all 60 seconds.
    session.noteRecord(mode, measured);
    QList<int> shown;
    // Seconds 1 to 59 report Counting; the 60th tick returns Finished.
    for (int second = 1; second < 60; ++second) {
        QCOMPARE(session.tick(15), TrainingSession::Tick::Counting);
        shown << session.shownMinutes();
    }
    // After one second of a one-minute training the shown value is still 1, not 0.
    QCOMPARE(shown.first(), 1);
    QCOMPARE(session.tick(15), TrainingSession::Tick::Finished);
    QCOMPARE(session.trainSeconds(), 60);
    QTEST(session.activeSeconds(), "active");
    QTEST(session.passiveSeconds(), "passive");
    // Past the end nothing is counted any more.
    QCOMPARE(session.tick(15), TrainingSession::Tick::Expired);
    QCOMPARE(session.trainSeconds(), 60);
}

void TestTrainingRules::emergencyActions_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("dialogVisible");
    QTest::addColumn<bool>("trainingStarted");
    QTest::addColumn<bool>("pageVisible");
    QTest::addColumn<bool>("training");
    // Expected: handleRest, stopTraining, stopGame, showDialog, closeDialog, sendGameData.
    QTest::addColumn<QList<bool>>("actions");

    QTest::newRow("pressed during a training") << true << false << true << true << true
                                               << QList<bool>{true, true, true, true, false, false};
    // With the dialog already visible, a second press yields no action at all, not even the rest
    // handling.
    QTest::newRow("pressed again: shown once, rest skipped") << true << true << true << true << true
                                                             << QList<bool>{false, false, false, false, false, false};
    // Before a start nothing is training, so stopTraining stays false while the game is still
    // stopped on the run page; on another page only the rest handling and the dialog remain.
    QTest::newRow("pressed on the run page before a start") << true << false << false << true << false
                                                            << QList<bool>{true, false, true, true, false, false};
    QTest::newRow("pressed on another page") << true << false << false << false << false
                                             << QList<bool>{true, false, false, true, false, false};
    // A release with the dialog up closes it and sends the record to the game; a release while
    // idle only handles the rest.
    QTest::newRow("released: dialog closes, game gets the record") << false << true << true << true << true
                                                                   << QList<bool>{true, false, false, false, true, true};
    QTest::newRow("released while idle") << false << false << false << false << false
                                         << QList<bool>{true, false, false, false, false, false};
}

void TestTrainingRules::emergencyActions()
{
    QFETCH(bool, pressed);
    QFETCH(QList<bool>, actions);
    EmergencyRule::Situation situation;
    QFETCH(bool, dialogVisible);
    QFETCH(bool, trainingStarted);
    QFETCH(bool, pageVisible);
    QFETCH(bool, training);
    situation.dialogVisible = dialogVisible;
    situation.trainingStarted = trainingStarted;
    situation.pageVisible = pageVisible;
    situation.training = training;
    const EmergencyRule::Actions got = EmergencyRule::decide(pressed, situation);
    // pressed in the result echoes the button state passed in.
    QCOMPARE(got.pressed, pressed);
    const QList<bool> observed{got.handleRest, got.stopTraining, got.stopGame,
                               got.showDialog, got.closeDialog, got.sendGameData};
    QCOMPARE(observed, actions);
}

void TestTrainingRules::spasmsCountFlipAndStop()
{
    SpasmRule rule;
    // Starts at direction 1; each resume direction found is fed back as the current one.
    quint8 direction = 1;
    QList<int> counts;
    QList<quint8> resumes;
    QList<bool> stops;
    for (int record = 0; record < 4; ++record) {
        // A spasm record while the prompt is open is not a new spasm.
        QVERIFY(!rule.onRecord(true, true, direction));
        // A record without a spasm gives no result.
        QVERIFY(!rule.onRecord(false, false, direction));
        const std::optional<SpasmRule::Spasm> spasm = rule.onRecord(true, false, direction);
        QVERIFY(spasm);
        counts << spasm->count;
        resumes << spasm->resumeDirection;
        stops << spasm->stopsTraining;
        // Feeding the resume direction back makes it alternate: from 1 the training resumes with
        // 0, and from 0 with 1.
        direction = spasm->resumeDirection;
    }
    // The third stops the training and the count starts again.
    QCOMPARE(counts, (QList<int>{1, 2, 3, 1}));
    QCOMPARE(resumes, (QList<quint8>{0, 1, 0, 1}));
    QCOMPARE(stops, (QList<bool>{false, false, true, false}));
}

void TestTrainingRules::overSpeedRun()
{
    using Action = OverSpeedWatch::Action;
    OverSpeedWatch watch;
    // 40 records above 99 r/min, one at 99, 40 above again: never more than 40 in a row.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(watch.onRecord(100, false), Action::None);
    // A record at exactly 99 is not over speed: it ends the run of 40 and dismisses the prompt.
    QCOMPARE(watch.onRecord(99, false), Action::DismissPrompt);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(watch.onRecord(255, false), Action::None);
    // This is the 41st record above 99 in a row; it raises the prompt and resets the count to 0.
    QCOMPARE(watch.onRecord(100, false), Action::ShowPrompt);
    QCOMPARE(watch.count(), 0);
    // While the prompt is up the count runs on without raising it again.
    for (int i = 0; i < 45; ++i)
        QCOMPARE(watch.onRecord(100, true), Action::None);
    // Speed 0 ends the run while the prompt is open and dismisses it, even after 45 fast records
    // that raised nothing.
    QCOMPARE(watch.onRecord(0, true), Action::DismissPrompt);
    QCOMPARE(watch.count(), 0);
}

QTEST_MAIN(TestTrainingRules)
#include "tst_trainingrules.moc"
