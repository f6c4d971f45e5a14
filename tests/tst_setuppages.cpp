// The training set-up pages: part and mode choice, game choice, the speed
// question, prescription import, the start guard and the record handed to the
// parameter hub; and every caption and button shown whole in both languages,
// under the console's style sheet. With VELMORANT_SETUP_RENDERS set the pages
// and their dialogs are also written there as PNG, in Chinese and English.

#include "app/mainwindowpagecontrol.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/datarecords.h"
#include "game/gamecontrol.h"
#include "training/advanceddialog.h"
#include "training/armorleg.h"
#include "training/icemodule.h"
#include "training/prescriptiondialog.h"
#include "training/trainingparamsetting.h"

#include "dialogcloser.h"
#include "testinstalldir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QToolButton>
#include <QTranslator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Finds a button by object name and returns null when there is none; callers dereference the
// result directly.
QAbstractButton *button(QWidget *page, const char *name)
{
    return page->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

QComboBox *combo(QWidget *page, const char *name)
{
    return page->findChild<QComboBox *>(QString::fromLatin1(name));
}

// Copies the record's raw bytes, padding included, so a hex dump compares the exact in-memory
// layout.
QByteArray bytesOf(const ST_BicycleParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(&param), sizeof param);
}

// Why a shown text of the window is not seen whole, or a button is too small
// for a finger; empty when everything fits.
QStringList clippedTexts(QWidget *window, const QSize &screen)
{
    QStringList faults;
    const auto fault = [&faults](const QWidget *widget, const QString &what) {
        faults << widget->objectName() + QStringLiteral(": ") + what;
    };
    // The larger of the size hint and the set minimum must fit the screen. The window must also be
    // exactly the screen size, so a window left at another size counts as a fault.
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (needed.width() > screen.width() || needed.height() > screen.height() || window->size() != screen)
        fault(window, QStringLiteral("needs %1x%2, more than the screen").arg(needed.width()).arg(needed.height()));
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Hidden children are skipped, such as the mode captions or the spasm levels a page hides.
        if (!widget->isVisibleTo(window))
            continue;
        const QSize size = widget->size();
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QSize hint = button->sizeHint();
            // A button without text is checked only for its finger size.
            if (!button->text().isEmpty() && (hint.width() > size.width() || hint.height() > size.height()))
                fault(widget, QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                                  .arg(button->text()).arg(hint.width()).arg(hint.height())
                                  .arg(size.width()).arg(size.height()));
            // A button fails when either side is under 48 px; a 120x40 button fails on its height.
            if (size.height() < 48 || size.width() < 48)
                fault(widget, QStringLiteral("smaller than a finger"));
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().isEmpty())
                continue;
            // A wrapped label needs the height it takes at its actual width. An unwrapped one
            // needs its hint's height and also its hint's width.
            const int needed = label->wordWrap() ? label->heightForWidth(size.width()) : label->sizeHint().height();
            if ((!label->wordWrap() && label->sizeHint().width() > size.width()) || needed > size.height())
                fault(widget, QStringLiteral("\"%1\" cut").arg(label->text()));
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            // The title's text width plus a fixed 48 px must fit the group box.
            const int titleWidth = box->fontMetrics().horizontalAdvance(box->title()) + 48;
            if (titleWidth > size.width())
                fault(widget, QStringLiteral("title \"%1\" cut").arg(box->title()));
        } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
            if (box->sizeHint().width() > size.width() || size.height() < 48)
                fault(widget, QStringLiteral("combo box too small"));
        }
    }
    // No control lies over another one.
    QList<QWidget *> controls;
    // Only visible buttons and combo boxes take part in the overlap check.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window) && (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)))
            controls << widget;
    }
    // Each pair is compared once: four controls give six pairs. The fault is reported on the first
    // control of the pair.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            // Both rectangles are mapped into window coordinates, so controls with different
            // parents can be compared. Controls that only touch edge to edge do not intersect.
            const QRect first(controls[i]->mapTo(window, QPoint()), controls[i]->size());
            const QRect second(controls[j]->mapTo(window, QPoint()), controls[j]->size());
            if (first.intersects(second))
                fault(controls[i], QStringLiteral("lies over ") + controls[j]->objectName());
        }
    }
    return faults;
}

// Writes name.png into the render directory only when the environment variable is set. The result
// of the save is not checked.
void render(QWidget *window, const QString &name)
{
    const QString renders = qEnvironmentVariable("VELMORANT_SETUP_RENDERS");
    if (!renders.isEmpty())
        window->grab().save(QDir(renders).filePath(name + QStringLiteral(".png")));
}

} // namespace

// Each test builds its own pages. Shared state between tests is the current patient, the dialog
// answerer and the prescription table, all reset in init and cleanup.
class TestSetupPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordCodes_data();
    void recordCodes();
    void verticalUpperLimbFixesGameFour();
    void gameArrowsStepThroughThreeGames();
    void gameNameUnderPicture_data();
    void gameNameUnderPicture();
    void recordReachesHubByteForByte();
    void doubleTapStartsOneTraining();
    void startWithoutPatientAsksFirst_data();
    void startWithoutPatientAsksFirst();
    void declinedOrientationStartsNothing();
    void highSpeedAsks_data();
    void highSpeedAsks();
    void prescriptionWithoutRowOpensDialog();
    void prescriptionRowSetsPage();
    void fastSpeedShownIsStartedAndStored_data();
    void fastSpeedShownIsStartedAndStored();
    void settingPageReturnsByVariant_data();
    void settingPageReturnsByVariant();
    void spasmSwitchGatesLevels();
    void defaultSpasmLevelShownIsSent();
    void partNamesAreTheConsoles();
    void textsFitInBothLanguages_data();
    void textsFitInBothLanguages();

private:
    // Builds an ordinary set-up page with no start delay and shows it, since several checks rely
    // on a shown page.
    std::unique_ptr<ArmOrLeg> newPage();
    // Clicks start and returns the record sent to the hub. A default record comes back unless
    // exactly one was sent, so later comparisons fail instead of reading a missing spy entry.
    ST_BicycleParam startAndCatch(ArmOrLeg *page);

    // Holds the database and the style and translation files the tests open.
    std::unique_ptr<TestInstallDir> m_dir;
    // Answers the modal dialogs that the pages open, by dialog class and button name.
    std::unique_ptr<DialogCloser> m_dialogs;
};

// The meta types are registered before any spy, so the recorded arguments can be read back with
// value<>().
void TestSetupPages::initTestCase()
{
    TrainingTypes::registerMetaTypes();
    m_dir.reset(new TestInstallDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(m_dir->openDatabase());
}

// Patient 7 is chosen before every test, so a start tap does not ask about a missing patient. Both
// orientation dialogs are confirmed by default; single tests override one of the answers.
void TestSetupPages::init()
{
    ST_PatientMsg patient;
    patient.ID = 7;
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    m_dialogs.reset(new DialogCloser);
    m_dialogs->answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    m_dialogs->answer(QStringLiteral("HorizontalToVerticalDialog"), QStringLiteral("confirm_Btn"));
}

// The answerer is dropped first. Deleting the prescription rows keeps one test's rows from being
// imported in the next.
void TestSetupPages::cleanup()
{
    m_dialogs.reset();
    CDatabaseInterface::getInstance()->exec(QStringLiteral("delete from TrainParamTable"));
}

std::unique_ptr<ArmOrLeg> TestSetupPages::newPage()
{
    std::unique_ptr<ArmOrLeg> page(new ArmOrLeg);
    page->setStartWaitMs(0);
    page->setPageVariant(ArmOrLeg::VariantOrdinary);
    page->show();
    return page;
}

ST_BicycleParam TestSetupPages::startAndCatch(ArmOrLeg *page)
{
    QSignalSpy spy(IceModule::getInstance(), &IceModule::signalSetBicycleParam);
    button(page, "confirm_Btn")->click();
    if (spy.count() != 1)
        return ST_BicycleParam();
    return spy.at(0).at(0).value<ST_BicycleParam>();
}

// There are 3 parts times 5 modes, giving 15 rows, plus 4 both-limb rows. For example,
// downLimp_Button with speedTrain_Button expects part 1 and mode 3.
void TestSetupPages::recordCodes_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("partCode");
    QTest::addColumn<int>("modeCode");

    const QStringList parts{"upLimp_Button", "downLimp_Button", "verticalUpLimp_Button"};
    const QList<int> partCodes{0, 1, 3};
    const QStringList modes{"passive1_Button", "active1_Button", "assistant1_Button", "speedTrain_Button",
                            "activePassive1_Button"};
    const QList<int> modeCodes{0, 1, 2, 3, 10};
    for (int p = 0; p < parts.size(); ++p)
        for (int m = 0; m < modes.size(); ++m)
            QTest::addRow("%s/%s", qPrintable(parts[p]), qPrintable(modes[m]))
                << parts[p] << modes[m] << partCodes[p] << modeCodes[m];
    // With both limbs the modes take their own codes: passive is sent as 4 and active-passive as
    // 7.
    QTest::newRow("both limbs/passive") << "upDownLimp_Button" << "passive1_Button" << 2 << 4;
    QTest::newRow("both limbs/active-passive") << "upDownLimp_Button" << "activePassive1_Button" << 2 << 7;
    // With both limbs the other modes cannot be chosen: active-passive stays.
    QTest::newRow("both limbs/active refused") << "upDownLimp_Button" << "active1_Button" << 2 << 7;
    QTest::newRow("both limbs/isokinetic refused") << "upDownLimp_Button" << "speedTrain_Button" << 2 << 7;
}

// The same codes must reach both the record sent to the hub and the game control's kept
// parameters.
void TestSetupPages::recordCodes()
{
    QFETCH(QString, part);
    QFETCH(QString, mode);
    QFETCH(int, partCode);
    QFETCH(int, modeCode);

    auto page = newPage();
    button(page.get(), qPrintable(part))->click();
    button(page.get(), qPrintable(mode))->click();
    const ST_BicycleParam param = startAndCatch(page.get());
    QCOMPARE(int(param.trainLimp), partCode);
    QCOMPARE(int(param.trainMode), modeCode);
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainLimp, partCode);
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainMode, modeCode);
}

// The vertical upper limb forces index 3, whatever the arrows did before or after. Index 3 starts
// game ID 4, which is one more than the index.
void TestSetupPages::verticalUpperLimbFixesGameFour()
{
    auto page = newPage();
    button(page.get(), "forward_Btn")->click();
    button(page.get(), "verticalUpLimp_Button")->click();
    QCOMPARE(page->gameIndex(), 3);
    button(page.get(), "forward_Btn")->click();
    button(page.get(), "backward_Btn")->click();
    button(page.get(), "backward_Btn")->click();
    QCOMPARE(page->gameIndex(), 3);
    startAndCatch(page.get());
    QCOMPARE(GameControl::getInstance()->getCurrentGameID(), 4);
    QCOMPARE(GameControl::getInstance()->getTrainParam().gameID, 4);

    // Choosing another part returns the game choice to index 0.
    button(page.get(), "downLimp_Button")->click();
    QCOMPARE(page->gameIndex(), 0);
}

// The arrows wrap over indices 0 to 2. Forward from 0 gives 1, 2, 0, and backward from 0 gives 2,
// 1, 0.
void TestSetupPages::gameArrowsStepThroughThreeGames()
{
    auto page = newPage();
    QList<int> forward;
    for (int i = 0; i < 3; ++i) {
        button(page.get(), "forward_Btn")->click();
        forward << page->gameIndex();
    }
    QCOMPARE(forward, (QList<int>{1, 2, 0}));
    QList<int> backward;
    for (int i = 0; i < 3; ++i) {
        button(page.get(), "backward_Btn")->click();
        backward << page->gameIndex();
    }
    QCOMPARE(backward, (QList<int>{2, 1, 0}));
}

void TestSetupPages::gameNameUnderPicture_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QStringList>("names"); // games 1 to 4
    // An empty translation path means no translator is installed, so the source texts are shown.
    QTest::newRow("cn") << QString()
                        << QStringList{"单人自行车赛", "多人自行车赛", "多人科幻竞速", "捕鱼"};
    QTest::newRow("en") << QStringLiteral("./Velmorant_EN.qm")
                        << QStringList{"Solo Bicycle Race", "Group Bicycle Race", "Sci-Fi Space Race", "Catch the Fish"};
}

// The chosen game's name stands under its picture in the interface language,
// whole, under the console's style sheet. With VELMORANT_SETUP_RENDERS set the
// page is rendered there as PNG for each game.
void TestSetupPages::gameNameUnderPicture()
{
    QFETCH(QString, translation);
    QFETCH(QStringList, names);
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    // The style sheet is applied to the whole application. The scope guard clears it and removes
    // the translator even when a check returns early.
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    QTranslator translator;
    const auto restore = qScopeGuard([&translator] {
        QCoreApplication::removeTranslator(&translator);
        qApp->setStyleSheet(QString());
    });
    auto page = newPage();
    page->resize(1920, 980);
    // Waiting for exposure lets the page lay out at its size before any geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator); // the page follows a change of language
        // Processing events delivers the language change to the page before its label is read.
        QCoreApplication::processEvents();
    }
    auto *name = page->findChild<QLabel *>(QStringLiteral("gameName_Label"));
    QVERIFY(name);
    const QWidget *picture = button(page.get(), "gameDisplay_Btn");
    const QString renders = qEnvironmentVariable("VELMORANT_SETUP_RENDERS");
    // Games 1 to 3 are reached with the forward arrow; game 4 only through the vertical upper
    // limb.
    for (int game = 1; game <= 4; ++game) {
        if (game == 4)
            button(page.get(), "verticalUpLimp_Button")->click();
        else if (game > 1)
            button(page.get(), "forward_Btn")->click();
        QCOMPARE(page->gameIndex(), game - 1);
        QCoreApplication::processEvents();
        QCOMPARE(name->text(), names.at(game - 1));
        QVERIFY(name->isVisible());
        // The label must be at least as wide as its text needs.
        QVERIFY2(name->width() >= name->sizeHint().width(), qPrintable(name->text()));
        // The label's top must be below the picture's last pixel row, compared in global
        // coordinates.
        QVERIFY(name->mapToGlobal(QPoint(0, 0)).y() > picture->mapToGlobal(QPoint(0, picture->height() - 1)).y());
        if (!renders.isEmpty())
            QVERIFY(page->grab().save(QDir(renders).filePath(
                QStringLiteral("setup-game%1-%2.png").arg(game).arg(QLatin1String(QTest::currentDataTag())))));
    }
}

void TestSetupPages::recordReachesHubByteForByte()
{
    auto page = newPage();
    ST_BicycleParam received;
    received.controlState = 3;   // not taken: a start record always says stop
    received.torqueLevel = 2;    // not taken: the run page writes it
    received.spasmProtect = 1;
    received.spasmLevel = 3;
    received.trainDirection = 0;
    received.trainSpeed = 42;
    received.trainResistance = 17;
    received.spasmDirection = 1; // not taken
    received.trainTime = 95;
    // The record arrives the way the parameter page delivers it, before part and mode are chosen.
    page->slotRecvTrainParamChanged(received);
    button(page.get(), "downLimp_Button")->click();
    button(page.get(), "assistant1_Button")->click();

    const ST_BicycleParam param = startAndCatch(page.get());
    const QByteArray expected = QByteArray::fromHex("00 01 02 01 03 00 00 00 00 2a 11 00 5f");
    // Comparing spaced hex strings makes a failure show which byte differs.
    QCOMPARE(bytesOf(param).toHex(' '), expected.toHex(' '));
}

void TestSetupPages::doubleTapStartsOneTraining()
{
    auto page = newPage();
    QSignalSpy hub(IceModule::getInstance(), &IceModule::signalSetBicycleParam);
    QSignalSpy pages(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    // Two clicks in a row produce one record and one switch to the game page.
    button(page.get(), "confirm_Btn")->click();
    button(page.get(), "confirm_Btn")->click();
    QCOMPARE(hub.count(), 1);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).value<E_PAGENAME>(), GAME_START);

    // A fresh show re-arms the button, but the start guard still holds.
    page->hide();
    page->show();
    button(page.get(), "confirm_Btn")->click();
    QCOMPARE(hub.count(), 1);
}

void TestSetupPages::startWithoutPatientAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("page");
    // Confirming leads to the patient page and sends nothing. Cancelling starts the training
    // unassigned, so exactly one record goes out.
    QTest::newRow("choose the patient") << "confirm_Btn" << int(USER_PAGE);
    QTest::newRow("train unassigned") << "cancel_Btn" << int(GAME_START);
}

// With no patient chosen the therapist is told where the training would go
// and may choose the patient first; a second tap asks nothing more.
void TestSetupPages::startWithoutPatientAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, page);
    // The answer is delayed, so the second tap lands while the question is still open.
    constexpr int HumanMs = 1000; // a person reads the question first
    ST_PatientMsg unassigned;
    unassigned.ID = CurrentUserData::DefaultPatientID;
    CurrentUserData::getInstance()->setCurrentUserMsg(unassigned, true);
    // The guard resets the current patient afterwards; init chooses patient 7 again for the next
    // test.
    const auto chosen = qScopeGuard([] { CurrentUserData::getInstance()->setCurrentUserMsg(ST_PatientMsg()); });
    m_dialogs->setDelay(HumanMs);
    // The question label's text is captured so its wording can be checked afterwards.
    m_dialogs->answer(QStringLiteral("QuestionDialog"), answer, {"question_Label"});
    auto setUp = newPage();
    QSignalSpy hub(IceModule::getInstance(), &IceModule::signalSetBicycleParam);
    QSignalSpy pages(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    button(setUp.get(), "confirm_Btn")->click();
    button(setUp.get(), "confirm_Btn")->click();
    // The wait allows three times the answer delay for the page switch to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(pages.count(), 1, 3 * HumanMs);
    QCOMPARE(pages.at(0).at(0).value<E_PAGENAME>(), E_PAGENAME(page));
    QCOMPARE(hub.count(), page == GAME_START ? 1 : 0);
    // Only one question is seen although start was tapped twice.
    QCOMPARE(m_dialogs->count(QStringLiteral("QuestionDialog")), 1);
    QVERIFY(m_dialogs->seen().last().texts.value("question_Label").contains(QStringLiteral("还没有选择患者")));
}

void TestSetupPages::declinedOrientationStartsNothing()
{
    m_dialogs->answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("cancel_Btn"));
    auto page = newPage();
    QSignalSpy hub(IceModule::getInstance(), &IceModule::signalSetBicycleParam);
    button(page.get(), "confirm_Btn")->click();
    QCOMPARE(hub.count(), 0);
    QCOMPARE(m_dialogs->count(QStringLiteral("VerticalToHorizonDialog")), 1);

    // Declining re-arms the button: the next click asks again.
    m_dialogs->answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    button(page.get(), "confirm_Btn")->click();
    QCOMPARE(hub.count(), 1);
}

void TestSetupPages::highSpeedAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("questions");
    // Speeds up to 30 are taken silently. Above 30 a question appears, and declining it sets 30;
    // for example, 55 declined becomes 30.
    QTest::newRow("30 not asked") << "cancel_Btn" << "30" << "30" << 0;
    QTest::newRow("31 declined") << "cancel_Btn" << "31" << "30" << 1;
    QTest::newRow("31 confirmed") << "confirm_Btn" << "31" << "31" << 1;
    QTest::newRow("55 declined") << "cancel_Btn" << "55" << "30" << 1;
}

void TestSetupPages::highSpeedAsks()
{
    QFETCH(QString, answer);
    QFETCH(QString, speed);
    QFETCH(QString, expected);
    QFETCH(int, questions);

    m_dialogs->answer(QStringLiteral("ParamTipsDialog"), answer);
    TrainingParamSetting setting;
    ArmOrLeg page;
    // The same rule holds for the parameter page's box and the set-up page's box. The count is
    // cleared before each box so each one is counted alone.
    for (QComboBox *box : {combo(&setting, "speed1_ComboBox"), combo(&page, "upSpeed2_ComboBox")}) {
        m_dialogs->clear();
        box->setCurrentText(speed);
        QCOMPARE(box->currentText(), expected);
        QCOMPARE(m_dialogs->count(QStringLiteral("ParamTipsDialog")), questions);
    }
}

void TestSetupPages::prescriptionWithoutRowOpensDialog()
{
    auto page = newPage();
    bool seen = false;
    // The click runs the dialog's own event loop, so this 20 ms timer fires inside it and closes
    // the dialog once it is the active modal.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->inherits("PrescriptionDialog")) {
            seen = true;
            modal->close();
        }
    });
    closer.start(20);
    QSignalSpy changed(page.get(), &ArmOrLeg::signalBicycleParamChanged);
    button(page.get(), "importPrescription_Btn")->click();
    // With no stored row the dialog opens. Closing it leaves the page's defaults untouched and
    // sends no change.
    QVERIFY(seen);
    QCOMPARE(changed.count(), 0);
    QVERIFY(button(page.get(), "upLimp_Button")->isChecked());
    QVERIFY(button(page.get(), "activePassive1_Button")->isChecked());
    QCOMPARE(page->gameIndex(), 0);
}

void TestSetupPages::prescriptionRowSetsPage()
{
    ST_TrainParam row;
    row.ID = 7;
    row.trainLimp = 1;
    row.trainMode = 2;
    row.trainTime = 45;
    row.trainResistance = 9;
    row.trainSpeed = 24;
    row.trainDirection = 0;
    row.spasmProtect = 1;
    row.spasmLevel = 3;
    row.gameID = 3;
    // The row's ID matches the patient chosen in init. A second row for patient 8 with another
    // part must not be taken.
    QVERIFY(CDatabaseInterface::getInstance()->insertRowTable(QStringLiteral("TrainParamTable"),
                                                              trainParamToVariantMap(row)));
    ST_TrainParam other = row;
    other.ID = 8;
    other.trainLimp = 3;
    QVERIFY(CDatabaseInterface::getInstance()->insertRowTable(QStringLiteral("TrainParamTable"),
                                                              trainParamToVariantMap(other)));

    auto page = newPage();
    TrainingParamSetting setting;
    // The parameter page receives the imported values through this connection only.
    connect(page.get(), &ArmOrLeg::signalBicycleParamChanged, &setting, &TrainingParamSetting::slotBicycleParamChanged);
    button(page.get(), "importPrescription_Btn")->click();

    QVERIFY(button(page.get(), "downLimp_Button")->isChecked());
    QVERIFY(button(page.get(), "assistant1_Button")->isChecked());
    // Stored game ID 3 is shown as index 2.
    QCOMPARE(page->gameIndex(), 2);
    QCOMPARE(combo(&setting, "trainTime1_ComboBox")->currentText(), QStringLiteral("45"));
    QCOMPARE(combo(&setting, "resistance1_ComboBox")->currentText(), QStringLiteral("9"));
    QCOMPARE(combo(&setting, "speed1_ComboBox")->currentText(), QStringLiteral("24"));
    QVERIFY(button(&setting, "ACW1_Button")->isChecked());
    QVERIFY(button(&setting, "spasmHigh1_Button")->isChecked());

    const ST_BicycleParam param = startAndCatch(page.get());
    // The started record carries the imported speed, resistance and time.
    QCOMPARE(bytesOf(param).toHex(' '), QByteArray::fromHex("00 01 02 01 03 00 00 00 00 18 09 00 2d").toHex(' '));
}

void TestSetupPages::fastSpeedShownIsStartedAndStored_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<int>("expected");

    // There are 2 routes times 4 cases, giving 8 rows. A delay of 2000 ms checks that a late
    // answer still decides the speed.
    for (const QString &route : QStringList{"prescription", "parameter page"}) {
        QTest::addRow("%s: 40 declined", qPrintable(route)) << route << 40 << "cancel_Btn" << 0 << 30;
        QTest::addRow("%s: 40 declined after two seconds", qPrintable(route))
            << route << 40 << "cancel_Btn" << 2000 << 30;
        QTest::addRow("%s: 40 confirmed", qPrintable(route)) << route << 40 << "confirm_Btn" << 0 << 40;
        QTest::addRow("%s: 30 not asked", qPrintable(route)) << route << 30 << "confirm_Btn" << 0 << 30;
    }
}

// A fast speed reaches the set-up page from a stored prescription or from the
// parameter page; whatever the speed question leaves is what both pages show,
// what the training starts with and what is kept as the next prescription.
void TestSetupPages::fastSpeedShownIsStartedAndStored()
{
    QFETCH(QString, route);
    QFETCH(int, speed);
    QFETCH(QString, answer);
    QFETCH(int, answerAfterMs);
    QFETCH(int, expected);

    m_dialogs->setDelay(answerAfterMs);
    m_dialogs->answer(QStringLiteral("ParamTipsDialog"), answer);
    auto page = newPage();
    TrainingParamSetting setting;
    // Both directions are connected, so either page passes its values to the other.
    connect(page.get(), &ArmOrLeg::signalBicycleParamChanged, &setting,
            &TrainingParamSetting::slotBicycleParamChanged);
    connect(&setting, &TrainingParamSetting::signalTrainParamChanged, page.get(),
            &ArmOrLeg::slotRecvTrainParamChanged);

    if (route == QLatin1String("prescription")) {
        ST_TrainParam row;
        row.ID = 7;
        row.trainLimp = 1;
        row.trainMode = 0;
        row.trainTime = 20;
        row.trainResistance = 5;
        row.trainSpeed = speed;
        row.trainDirection = 1;
        row.spasmProtect = 1;
        row.spasmLevel = 2;
        row.gameID = 1;
        QVERIFY(CDatabaseInterface::getInstance()->insertRowTable(QStringLiteral("TrainParamTable"),
                                                                  trainParamToVariantMap(row)));
        button(page.get(), "importPrescription_Btn")->click();
    } else {
        // On the parameter route the speed is set on the parameter page and confirmed. The value
        // then comes back to the set-up page through the connection.
        page->hide();
        setting.show();
        combo(&setting, "speed1_ComboBox")->setCurrentText(QString::number(speed));
        button(&setting, "confirm_Btn")->click();
        setting.hide();
        page->show();
    }
    // The question is asked exactly once for a speed above 30, and its outcome is what the
    // parameter page shows.
    QCOMPARE(m_dialogs->count(QStringLiteral("ParamTipsDialog")), speed > 30 ? 1 : 0);
    QCOMPARE(combo(&setting, "speed1_ComboBox")->currentText(), QString::number(expected));

    const ST_BicycleParam param = startAndCatch(page.get());
    QCOMPARE(int(param.trainSpeed), expected);
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainSpeed, expected);
    // Starting does not ask again; the count is unchanged from before the start.
    QCOMPARE(m_dialogs->count(QStringLiteral("ParamTipsDialog")), speed > 30 ? 1 : 0);
}

void TestSetupPages::settingPageReturnsByVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("page");
    QTest::newRow("ordinary") << int(ArmOrLeg::VariantOrdinary) << int(BICYCLE_PARAM_PAGE);
    QTest::newRow("FES cycling") << int(ArmOrLeg::VariantFesCycling) << int(FES_BICYCLE_PARAM_PAGE);
}

void TestSetupPages::settingPageReturnsByVariant()
{
    QFETCH(int, variant);
    QFETCH(int, page);

    ArmOrLeg armOrLeg;
    TrainingParamSetting setting;
    // The set-up page's variant tells the parameter page which page to return to on confirm.
    connect(&armOrLeg, &ArmOrLeg::signalReturnPageChanged, &setting, &TrainingParamSetting::setReturnPage);
    connect(&setting, &TrainingParamSetting::signalTrainParamChanged, &armOrLeg, &ArmOrLeg::slotRecvTrainParamChanged);
    armOrLeg.setPageVariant(variant);
    setting.show();
    combo(&setting, "trainTime1_ComboBox")->setCurrentText(QStringLiteral("33"));
    button(&setting, "spasmClose1_Button")->click(); // protection off

    QSignalSpy pages(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    QSignalSpy params(&setting, &TrainingParamSetting::signalTrainParamChanged);
    button(&setting, "confirm_Btn")->click();
    QCOMPARE(pages.count(), 1);
    QCOMPARE(int(pages.at(0).at(0).value<E_PAGENAME>()), page);
    QCOMPARE(params.count(), 1);
    const ST_BicycleParam sent = params.at(0).at(0).value<ST_BicycleParam>();
    QCOMPARE(int(sent.trainTime), 33);
    QCOMPARE(int(sent.spasmProtect), 0);
    // Direction 1, speed 10 and resistance 5 are the values the parameter page sends when left
    // untouched.
    QCOMPARE(int(sent.trainDirection), 1);
    QCOMPARE(int(sent.trainSpeed), 10);
    QCOMPARE(int(sent.trainResistance), 5);
}

void TestSetupPages::spasmSwitchGatesLevels()
{
    TrainingParamSetting setting;
    setting.show();
    QAbstractButton *protect = button(&setting, "spasmClose1_Button");
    // A checked spasmClose1_Button means protection is on, and the low level is chosen by default.
    QVERIFY(protect->isChecked());
    QVERIFY(button(&setting, "spasmLow1_Button")->isChecked());
    protect->click();
    // With protection off, none of the level buttons can be checked.
    for (const char *name : {"spasmHigh1_Button", "spasmMidd1_Button", "spasmLow1_Button"})
        QVERIFY(!button(&setting, name)->isCheckable());
    protect->click();
    // Turning protection back on selects the middle level, not the low level checked before.
    QVERIFY(button(&setting, "spasmMidd1_Button")->isChecked());
    // A reset returns to the low level and a speed of 10.
    setting.slotResetParam();
    QVERIFY(button(&setting, "spasmLow1_Button")->isChecked());
    QCOMPARE(combo(&setting, "speed1_ComboBox")->currentText(), QStringLiteral("10"));
}

// Without 保存 on 更多设置 the trainer gets the level that page shows (低).
void TestSetupPages::defaultSpasmLevelShownIsSent()
{
    TrainingParamSetting setting;
    setting.show();
    // The parameter page is only built and shown; it is not connected to the set-up page.
    QVERIFY(button(&setting, "spasmLow1_Button")->isChecked());
    auto page = newPage();
    const ST_BicycleParam param = startAndCatch(page.get());
    QCOMPARE(int(param.spasmProtect), 1);
    // Protection on at level 1 reaches the trainer.
    QCOMPARE(int(param.spasmLevel), 1);
}

// The part buttons read as the run page, the report and the records list
// name the parts; the mode buttons are not named twice.
void TestSetupPages::partNamesAreTheConsoles()
{
    auto page = newPage();
    // Each part button is paired with the part constant whose name it must show.
    const std::pair<const char *, int> parts[] = {{"upLimp_Button", E_PART_UPPER_HORIZONTAL},
                                                  {"downLimp_Button", E_PART_LOWER},
                                                  {"upDownLimp_Button", E_PART_UPPER_AND_LOWER},
                                                  {"verticalUpLimp_Button", E_PART_UPPER_VERTICAL}};
    for (const auto &part : parts)
        QCOMPARE(button(page.get(), part.first)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 TrainingTypes::trainPartName(part.second));
    // The mode captions stay hidden, since the buttons already name the modes.
    for (const char *caption : {"passive_Label", "active_Label", "assistant_Label", "speedTrain_Label",
                                "activePassive_Label"})
        QVERIFY2(!page->findChild<QLabel *>(QLatin1String(caption))->isVisible(), caption);
}

void TestSetupPages::textsFitInBothLanguages_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("zh") << false;
    QTest::newRow("en") << true;
}

// Every variant of the set-up page, the parameter page and the two dialogs
// show their captions and buttons whole, in both languages, under the
// console's style sheet, at the console's screen size.
void TestSetupPages::textsFitInBothLanguages()
{
    QFETCH(bool, english);
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(m_dir->filePath(QStringLiteral("Velmorant_EN.qm"))));
        // Installation must succeed; otherwise the check on the confirm text below would be the
        // first to fail.
        QVERIFY(qApp->installTranslator(&translator));
    }
    const auto restoreLanguage = qScopeGuard([&translator] { qApp->removeTranslator(&translator); });
    const QString language = english ? QStringLiteral("-en") : QStringLiteral("-zh");

    std::unique_ptr<ArmOrLeg> page(new ArmOrLeg);
    page->setPageVariant(ArmOrLeg::VariantOrdinary);
    page->resize(1920, 980);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // The confirm text shows that the chosen language is actually in effect.
    QCOMPARE(button(page.get(), "confirm_Btn")->text(), english ? QStringLiteral("OK") : QStringLiteral("确定"));
    QStringList faults = clippedTexts(page.get(), QSize(1920, 980));
    // The render is written before the verdict, so a failing page is still saved.
    render(page.get(), QStringLiteral("armorleg") + language);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    button(page.get(), "upDownLimp_Button")->click(); // only two modes left
    faults = clippedTexts(page.get(), QSize(1920, 980));
    render(page.get(), QStringLiteral("armorleg-bothlimbs") + language);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // The same page is switched to the FES cycling variant and checked again.
    page->setPageVariant(ArmOrLeg::VariantFesCycling);
    faults = clippedTexts(page.get(), QSize(1920, 980));
    render(page.get(), QStringLiteral("armorleg-fescycling") + language);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    TrainingParamSetting setting;
    setting.resize(1920, 980);
    setting.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setting));
    faults = clippedTexts(&setting, QSize(1920, 980));
    render(&setting, QStringLiteral("trainingparamsetting") + language);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    AdvancedDialog advanced;
    PrescriptionDialog prescription;
    faults.clear();
    // The dialogs are checked at 1920x1080, unlike the pages' 1920x980. Their faults are gathered
    // first, so both dialogs are rendered before the verdict.
    for (QWidget *dialog : {static_cast<QWidget *>(&advanced), static_cast<QWidget *>(&prescription)}) {
        dialog->resize(1920, 1080);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        faults << clippedTexts(dialog, QSize(1920, 1080));
        render(dialog, QString::fromLatin1(dialog->metaObject()->className()).toLower() + language);
        dialog->hide();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestSetupPages)
#include "tst_setuppages.moc"
