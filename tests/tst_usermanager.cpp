// The patient page on a real database: listing, search, row clicks, the patient
// form (new, edit, input rules, age), select and delete with their dialogs, and
// the default patient. With VELMORANT_USERS_RENDERS set, the page and its
// dialogs are also written there as PNG, in Chinese and in English.

#include "app/languagemanager.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/deleteuserdialog.h"
#include "data/movetrainingsdialog.h"
#include "data/reportfigures.h"
#include "data/trainrecordqueries.h"
#include "data/selectuserdialog.h"
#include "data/userdialog.h"
#include "data/usermanager.h"
#include "dialogcloser.h"
#include "noticeanswerer.h"
#include "testinstalldir.h"
#include "whenmodal.h"
#include "training/armorleg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QValidator>
#include <QtTest>

#include <memory>

namespace {

// These are the exact strings compared against the notices shown. NotFound is the text shown when
// an action has no stored patient behind the row clicked last.
const QString Notice = QStringLiteral("提示");
const QString NotFound = QStringLiteral("未查到该用户信息");
// Upper bound, in milliseconds, for waits on signals and for polled comparisons.
constexpr int WaitMs = 5000;
// The default patient's delay as the tests set it.
constexpr int DefaultUserDelayMs = 20;

// All tests share the one database opened in initTestCase and emptied in init.
CDatabaseInterface *db()
{
    return CDatabaseInterface::getInstance();
}

// Stores a patient straight into PatientTable, the way another console on the shared database
// would, without the page knowing. Phone, birthday, body index, note and age are fixed. Later
// tests compare against these values, for example after a select or when the form is opened for
// editing.
bool addPatient(quint32 id, const QString &name, quint32 sex = 0)
{
    ST_PatientMsg patient;
    patient.ID = id;
    patient.name = name;
    patient.sex = sex;
    patient.phone = QStringLiteral("13800001111");
    patient.birthday = QDate(1980, 5, 6);
    patient.bodyIndex = 2;
    patient.markMsg = QStringLiteral("右侧偏瘫");
    patient.age = 44;
    return db()->insertRowTable(QStringLiteral("PatientTable"), patientMsgToVariantMap(patient));
}

// Patients 100000 ... 100000 + count - 1, named after their numbers.
bool addPatients(int count)
{
    for (int i = 0; i < count; ++i) {
        if (!addPatient(quint32(100000 + i), QStringLiteral("Patient%1").arg(i)))
            return false;
    }
    return true;
}

QList<QVariantMap> patientRows(quint32 id)
{
    const QString sql = QStringLiteral("select * from PatientTable where ID = %1").arg(id);
    // Gives an empty list when the query fails or finds no row, so a size of 0 means the patient
    // is not stored.
    if (!db()->exec(sql) || db()->getValuesSize() <= 0)
        return {};
    return db()->getValues(0, 0);
}

int patientCount()
{
    // -2 marks a failed query so that it can never equal a real count. qMax turns a negative size
    // into 0.
    if (!db()->exec(QStringLiteral("select * from PatientTable")))
        return -2;
    return qMax(0, db()->getValuesSize());
}

template <typename T>
T *child(const QWidget &parent, const char *name)
{
    // Finds a descendant at any depth by object name, or nullptr.
    return parent.findChild<T *>(QString::fromLatin1(name));
}

QTableWidget *userTable(const UserManager &page)
{
    return child<QTableWidget>(page, "user_TableWidget");
}

// The numbers in the list, top to bottom.
QStringList shownNumbers(const UserManager &page)
{
    // Column 2 holds the number. The table keeps a fixed number of rows, so rows past the last
    // patient have no item there and are skipped.
    QStringList numbers;
    const QTableWidget *table = userTable(page);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const QTableWidgetItem *item = table->item(row, 2))
            numbers << item->text();
    }
    return numbers;
}

QStringList numberRange(int highest, int lowest)
{
    // Both ends are included, highest first. numberRange(100002, 100000) gives 100002, 100001,
    // 100000. The list is empty when highest is below lowest.
    QStringList numbers;
    for (int id = highest; id >= lowest; --id)
        numbers << QString::number(id);
    return numbers;
}

// Clicks row `row` of the list as a person would (the page must be shown).
void clickRow(const UserManager &page, int row)
{
    QTableWidget *table = userTable(page);
    const QModelIndex index = table->model()->index(row, 0);
    // scrollTo comes first so that visualRect describes a cell inside the viewport, where the
    // click lands. Rows past the last patient can be clicked too.
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

void pressButton(const QWidget &parent, const char *name)
{
    QAbstractButton *button = child<QAbstractButton>(parent, name);
    // A missing button fails the test with its object name as the message and returns before the
    // click.
    QVERIFY2(button, name);
    button->click();
}

// The patient form: a window of its own.
UserDialog *userForm()
{
    // The form is a window of its own, so it is looked for among the application's top-level
    // widgets, and the first one found is returned.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<UserDialog *>(widget))
            return form;
    }
    return nullptr;
}

template <typename T>
T *topLevel()
{
    // Same search as userForm for any window class. Gives nullptr when none exists.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget))
            return found;
    }
    return nullptr;
}

// Sets the interface language for the scope, and puts the stored one back.
auto switchedLanguage(int language)
{
    // The caller must keep the guard in a named variable. A discarded guard runs at once and
    // switches the language straight back.
    LanguageManager *manager = LanguageManager::getInstance();
    const int previous = manager->getLanguage();
    manager->switchLanguage(language);
    return qScopeGuard([manager, previous] { manager->switchLanguage(previous); });
}

// Every label, button and choice shows its whole text.
QStringList clippedTexts(const QWidget &root)
{
    // Gives one objectName:text entry per clipped text, only for widgets visible under root. A
    // label counts as clipped when it does not wrap and its text is wider than its contents
    // rectangle.
    QStringList clipped;
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->isVisibleTo(&root) && !label->wordWrap()
            && label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            clipped << label->objectName() + QLatin1Char(':') + label->text();
    }
    for (const QPushButton *button : root.findChildren<QPushButton *>()) {
        // A button needs its text width, plus the icon width and 8 pixels when it has an icon, to
        // fit within its width less 16 pixels. Example: a 100-pixel button with 80 pixels of text
        // and a 24-pixel icon needs 112 > 84, so it is listed.
        const int needed = button->fontMetrics().horizontalAdvance(button->text())
                           + (button->icon().isNull() ? 0 : button->iconSize().width() + 8);
        if (button->isVisibleTo(&root) && needed > button->width() - 16)
            clipped << button->objectName() + QLatin1Char(':') + button->text();
    }
    // A choice box keeps room for its padding and drop-down arrow.
    for (const QComboBox *box : root.findChildren<QComboBox *>()) {
        for (int i = 0; i < box->count(); ++i) {
            if (box->isVisibleTo(&root) && box->fontMetrics().horizontalAdvance(box->itemText(i)) > box->width() - 64)
                clipped << box->objectName() + QLatin1Char(':') + box->itemText(i);
        }
    }
    return clipped;
}

// Names with the characters LIKE treats specially, and their numbers.
QStringList literalPatients()
{
    // Each entry is a name and a number separated by one blank, so the names must contain no
    // blank. Every name ends in b, so a search for b finds all five. 011 occurs only in 100110 and
    // 100111.
    return {"a%b 100101", "a_b 100102", "a\\b 100110", "axb 100111", "ab 100120"};
}

} // namespace

// Each test starts from empty tables set up by init and gets its shown page from newPage. Tests
// that change the language or the style sheet restore them through scope guards.
class TestUserManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void birthdayCalendarForTouchInInterfaceLanguage();

    // The list and the search.
    void listShowsHighestNumbers_data();
    void listShowsHighestNumbers();
    void patientAddedElsewhereListedWhenShownAgain();
    void searchFindsPatientsAddedElsewhereWhileShown();
    void search_data();
    void search();
    void searchMatchesLiterally_data();
    void searchMatchesLiterally();
    void searchShowsAtMostEightRows();
    void sexTextFollowsLanguage_data();
    void sexTextFollowsLanguage();

    // The default patient and the current patient.
    void defaultPatientAfterConstruction_data();
    void defaultPatientAfterConstruction();
    void defaultPatientKeepsItsTrainings_data();
    void defaultPatientKeepsItsTrainings();
    void actionsBeforeRowClickWarn_data();
    void actionsBeforeRowClickWarn();
    void selectChangesCurrentPatient_data();
    void selectChangesCurrentPatient();
    void deleteKeepsCurrentPatient_data();
    void deleteKeepsCurrentPatient();
    void escapeAfterConfirmedDeleteKeepsPatient();

    // The patient form.
    void newPatientGetsNextNumber_data();
    void newPatientGetsNextNumber();
    void emptyNameRefused_data();
    void emptyNameRefused();
    void editSavesChanges();
    void namesKeptAsTyped_data();
    void namesKeptAsTyped();
    void unassignedTrainingsMovedToAPatient();
    void ageFromBirthday_data();
    void ageFromBirthday();
    void inputRules_data();
    void inputRules();

    void textsFitInBothLanguages_data();
    void textsFitInBothLanguages();

private:
    std::unique_ptr<UserManager> newPage();

    // Owns the installation directory, which holds the database file, for the whole test case. It
    // is created in initTestCase.
    std::unique_ptr<TestInstallDir> m_dir;
};

void TestUserManager::initTestCase()
{
    TrainingTypes::registerMetaTypes();
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    // The database file lives in the private installation directory. ensureSchema must succeed
    // before any test inserts rows.
    const QString path = m_dir->filePath(QStringLiteral("DependFile/DBFile/Velmo.db"));
    QVERIFY(db()->openDB(path, QStringLiteral("QSQLITE")));
    QVERIFY(db()->ensureSchema());
}

void TestUserManager::init()
{
    // Empties the patient and training tables and resets the current patient to a default-built
    // one. No test then sees rows or a current patient left by another.
    for (const char *table : {"PatientTable", "TrainRecordTable", "TrainReportTable", "TrainParamTable"})
        QVERIFY(db()->exec(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    CurrentUserData::getInstance()->setCurrentUserMsg(ST_PatientMsg());
}

void TestUserManager::cleanup()
{
    // A form that a test left open is closed here, so that it is not still visible when the next
    // test looks for it.
    if (UserDialog *form = userForm())
        form->close();
}

// A shown page whose default patient is installed, so that it does not
// replace a patient the test selects later.
std::unique_ptr<UserManager> TestUserManager::newPage()
{
    // The spy is made before the page so that the first installation of the default patient cannot
    // be missed.
    QSignalSpy changed(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged);
    auto page = std::make_unique<UserManager>();
    page->setDefaultUserDelayMs(0);
    page->resize(1920, 980);
    // The page must be shown for clickRow to hit its cells.
    page->show();
    // Gives nullptr when the window never shows or no change of the current patient arrives within
    // WaitMs. Every caller checks the result with QVERIFY.
    if (!QTest::qWaitForWindowExposed(page.get()) ||
        !QTest::qWaitFor([&changed] { return !changed.isEmpty(); }, WaitMs))
        return nullptr;
    return page;
}

void TestUserManager::listShowsHighestNumbers_data()
{
    QTest::addColumn<int>("patients");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("empty table") << 0 << QStringList();
    QTest::newRow("3 patients") << 3 << numberRange(100002, 100000);
    QTest::newRow("20 patients") << 20 << numberRange(100019, 100000);
    // With 25 patients the list holds the 20 highest numbers, 100024 down to 100005.
    QTest::newRow("25 patients") << 25 << numberRange(100024, 100005);
}

// The list holds the 20 highest numbers, newest first; a click on a patient
// row announces its number, a click below the patients does nothing.
void TestUserManager::listShowsHighestNumbers()
{
    QFETCH(int, patients);
    QFETCH(QStringList, shown);
    QVERIFY(addPatients(patients));
    const auto page = newPage();
    QVERIFY(page);
    QCOMPARE(shownNumbers(*page), shown);
    // The table always has 20 rows, filled or not.
    QCOMPARE(userTable(*page)->rowCount(), 20);

    QSignalSpy clicked(page.get(), &UserManager::signalCheckUserChanged);
    // Clicks the last patient row, then the first empty row, and only the patient row may emit
    // signalCheckUserChanged. With 20 patients there is no empty row to click.
    if (!shown.isEmpty())
        clickRow(*page, shown.size() - 1);
    if (shown.size() < userTable(*page)->rowCount())
        clickRow(*page, shown.size());
    QCOMPARE(clicked.count(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty())
        QCOMPARE(clicked.at(0).at(0).toInt(), shown.last().toInt());
}

// Another console of the clinic adds a patient on the shared server: the
// page lists it the next time it is shown, with the typed search cleared.
void TestUserManager::patientAddedElsewhereListedWhenShownAgain()
{
    QVERIFY(addPatients(3));
    const auto page = newPage();
    QVERIFY(page);
    QCOMPARE(shownNumbers(*page), numberRange(100002, 100000));
    child<QLineEdit>(*page, "searchUser_LineEdit")->setText(QStringLiteral("Patient1"));
    // Showing the page again after hiding it reloads the list and clears the search field. The
    // patient is inserted while the page is hidden.
    page->hide();
    QVERIFY(addPatient(100003, QStringLiteral("Patient3")));
    page->show();
    QCOMPARE(shownNumbers(*page), numberRange(100003, 100000));
    QVERIFY(child<QLineEdit>(*page, "searchUser_LineEdit")->text().isEmpty());
    page->hide();
    QVERIFY(addPatient(100004, QStringLiteral("Patient4")));
    page->show();
    QCOMPARE(shownNumbers(*page), numberRange(100004, 100000));
}

// Patients added by another console while the page is shown are found by a
// search, and a click on any row found names its patient.
void TestUserManager::searchFindsPatientsAddedElsewhereWhileShown()
{
    QVERIFY(addPatients(2));
    const auto page = newPage();
    QVERIFY(page);
    // These patients are added straight to the database after the page was shown, so only the
    // search can find them, not the list loaded earlier.
    for (quint32 id = 100002; id < 100006; ++id)
        QVERIFY(addPatient(id, QStringLiteral("张%1").arg(id)));
    child<QLineEdit>(*page, "searchUser_LineEdit")->setText(QStringLiteral("张"));
    pressButton(*page, "searchUser_Btn");
    // Found rows are listed lowest number first, unlike the full list.
    QCOMPARE(shownNumbers(*page), (QStringList{"100002", "100003", "100004", "100005"}));

    QSignalSpy clicked(page.get(), &UserManager::signalCheckUserChanged);
    // Row 3 is the last row found and row 4 is empty, so exactly one signal arrives, carrying
    // 100005.
    clickRow(*page, 3);
    clickRow(*page, 4);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 100005);
}

void TestUserManager::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    // The texts are searched among 25 patients. 0003 occurs only in 100003, and Bri only in the
    // name with an apostrophe stored for 100010.
    QTest::newRow("number") << "100003" << QStringList{"100003"};
    QTest::newRow("end of a number") << "0003" << QStringList{"100003"};
    QTest::newRow("name") << "张" << QStringList{"100003"};
    QTest::newRow("end of a name") << "三" << QStringList{"100003"};
    QTest::newRow("middle of a name") << "Bri" << QStringList{"100010"};
    QTest::newRow("name with a quote") << "O'B" << QStringList{"100010"};
    // Texts shaped to end a quoted string or to comment out the rest of a query must match
    // nothing, not every row.
    QTest::newRow("quotes do not end the text") << "' or '1'='1" << QStringList();
    QTest::newRow("quote and comment") << "%' --" << QStringList();
    QTest::newRow("nothing matches") << "zzz" << QStringList();
}

// The search shows what it finds (a text with quotes is only text); clearing
// the field brings the full list back, and a click still names the row's patient.
void TestUserManager::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QVERIFY(addPatients(3));
    QVERIFY(addPatient(100003, QStringLiteral("张三")));
    // addPatients(3) and the line above gave 100000 to 100003. 100004 to 100024 are named by
    // number, except 100010, which gets a name with an apostrophe.
    for (int id = 100004; id < 100025; ++id)
        QVERIFY(addPatient(quint32(id), id == 100010 ? QStringLiteral("O'Brien") : QStringLiteral("P%1").arg(id)));
    const auto page = newPage();
    QVERIFY(page);

    auto *field = child<QLineEdit>(*page, "searchUser_LineEdit");
    field->setText(text);
    pressButton(*page, "searchUser_Btn");
    QCOMPARE(shownNumbers(*page), found);

    QSignalSpy clicked(page.get(), &UserManager::signalCheckUserChanged);
    clickRow(*page, 0);
    // Row found.size() is the first row past the results, so only result rows can count. When
    // nothing is found, both clicks land on the empty row 0 and no signal comes.
    clickRow(*page, found.size());
    QCOMPARE(clicked.count(), found.size());
    if (!found.isEmpty())
        QCOMPARE(clicked.at(0).at(0).toString(), found.first());

    // Clearing the field brings the full list back without a press of search: the 20 highest
    // numbers, 100024 down to 100005.
    field->clear();
    QCOMPARE(shownNumbers(*page), numberRange(100024, 100005));
}

void TestUserManager::searchMatchesLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    const QStringList all = literalPatients();
    QTest::newRow("empty text") << "" << all;
    QTest::newRow("percent") << "%" << QStringList{"a%b 100101"};
    QTest::newRow("underscore") << "_" << QStringList{"a_b 100102"};
    QTest::newRow("escape character") << "\\" << QStringList{"a\\b 100110"};
    // No name holds two escape characters. \% is the escape followed by a percent sign, which
    // occurs in no name.
    QTest::newRow("two escape characters") << "\\\\" << QStringList();
    QTest::newRow("escape and percent") << "\\%" << QStringList();
    QTest::newRow("name with percent") << "a%b" << QStringList{"a%b 100101"};
    QTest::newRow("name with underscore") << "a_b" << QStringList{"a_b 100102"};
    QTest::newRow("letter inside") << "x" << QStringList{"axb 100111"};
    QTest::newRow("last letter") << "b" << all;
    QTest::newRow("inside the numbers") << "011" << QStringList{"a\\b 100110", "axb 100111"};
    // Read as patterns, %1 and _1 would match every number. Taken literally, they occur nowhere.
    QTest::newRow("percent and digits") << "%1" << QStringList();
    QTest::newRow("underscore and digits") << "_1" << QStringList();
    QTest::newRow("letters of no name") << "ba" << QStringList();
}

// A name or a number is found when it contains the text as typed: "%", "_"
// and the escape character stand for themselves.
void TestUserManager::searchMatchesLiterally()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const QString &patient : literalPatients()) {
        // The name is part 0 and the number part 1.
        const QStringList parts = patient.split(QLatin1Char(' '));
        QVERIFY(addPatient(parts.at(1).toUInt(), parts.at(0)));
    }
    const auto page = newPage();
    QVERIFY(page);
    child<QLineEdit>(*page, "searchUser_LineEdit")->setText(text);
    pressButton(*page, "searchUser_Btn");

    QStringList shown;
    const QTableWidget *table = userTable(*page);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const QTableWidgetItem *item = table->item(row, 2))
            shown << table->item(row, 0)->text() + QLatin1Char(' ') + item->text();
    }
    shown.sort();
    found.sort();
    QCOMPARE(shown, found);
}

// A search that matches more than a table's worth shows the first eight
// patients in the order of their numbers.
void TestUserManager::searchShowsAtMostEightRows()
{
    QVERIFY(addPatients(25));
    const auto page = newPage();
    QVERIFY(page);
    // 1000 occurs in all 25 numbers, so only the first eight, 100000 to 100007, are shown.
    child<QLineEdit>(*page, "searchUser_LineEdit")->setText(QStringLiteral("1000"));
    pressButton(*page, "searchUser_Btn");
    QStringList lowestFirst;
    for (int id = 100000; id < 100008; ++id)
        lowestFirst << QString::number(id);
    QCOMPARE(shownNumbers(*page), lowestFirst);
}

void TestUserManager::sexTextFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");

    // The list shows the highest number first. The expected texts are therefore for 100002 with
    // sex 7, 100001 with sex 1 and 100000 with sex 0, in that order, and sex 7 shows an empty
    // text.
    QTest::newRow("Chinese") << int(E_LANGUAGE_CN) << QStringList{"", "女", "男"};
    QTest::newRow("English") << int(E_LANGUAGE_EN) << QStringList{"", "Female", "Male"};
}

void TestUserManager::sexTextFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QVERIFY(addPatient(100000, QStringLiteral("A"), 0));
    QVERIFY(addPatient(100001, QStringLiteral("B"), 1));
    QVERIFY(addPatient(100002, QStringLiteral("C"), 7));
    const auto page = newPage();
    QVERIFY(page);
    // The language is switched after the page is built, so the rows already listed must be
    // renamed.
    const auto restore = switchedLanguage(language);

    // A change of language renames the rows already listed.
    const auto shown = [&page] {
        QStringList texts;
        for (int row = 0; row < 3; ++row)
            texts << userTable(*page)->item(row, 1)->text();
        return texts;
    };
    // Polled until the rows show the new texts or WaitMs runs out.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), texts, WaitMs);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(userTable(*page)->item(row, 1)->textAlignment(), int(Qt::AlignCenter));
}

void TestUserManager::defaultPatientAfterConstruction_data()
{
    QTest::addColumn<bool>("patientExists");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("sex");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QDate>("birthday");

    QTest::newRow("no patient 100000") << false << "未分配" << 0u << "" << QDate();
    // A database from before the number was kept for the default patient.
    QTest::newRow("patient 100000 stored") << true << "张三" << 1u << "13800001111" << QDate(1980, 5, 6);
}

// Once, a while after the page is built: patient 100000 as stored, or, when
// there is none, the holder of unassigned trainings with nothing else.
void TestUserManager::defaultPatientAfterConstruction()
{
    QFETCH(bool, patientExists);
    if (patientExists)
        QVERIFY(addPatient(100000, QStringLiteral("张三"), 1));
    // The second patient shows that the default is chosen by the number 100000, not by being the
    // only patient.
    QVERIFY(addPatient(100001, QStringLiteral("李四")));
    QSignalSpy changed(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged);
    UserManager page;
    // The delay is set after construction, and the count is still 0 right after. The default
    // patient is therefore installed later, not by the constructor.
    page.setDefaultUserDelayMs(DefaultUserDelayMs);
    QCOMPARE(changed.count(), 0);
    QVERIFY(changed.wait(WaitMs));
    const ST_PatientMsg current = CurrentUserData::getInstance()->getCurrentUserMsg();
    QCOMPARE(current.ID, 100000u);
    QTEST(current.name, "name");
    QTEST(current.sex, "sex");
    QTEST(current.phone, "phone");
    QTEST(current.birthday, "birthday");
    // Five delays later, 100 ms here, a single change shows that the default is installed only
    // once.
    QTest::qWait(5 * DefaultUserDelayMs);
    QCOMPARE(changed.count(), 1);
}

void TestUserManager::defaultPatientKeepsItsTrainings_data()
{
    QTest::addColumn<bool>("storedPatient100000");
    QTest::addColumn<QString>("defaultName");
    QTest::newRow("empty table") << false << "未分配";
    QTest::newRow("patient 100000 stored") << true << "张三";
}

// Trainings and the prescription saved for the default patient stay with the
// patient shown while they were saved; the first patient made afterwards
// starts without any.
void TestUserManager::defaultPatientKeepsItsTrainings()
{
    QFETCH(bool, storedPatient100000);
    QFETCH(QString, defaultName);
    if (storedPatient100000)
        QVERIFY(addPatient(100000, QStringLiteral("张三"), 1));
    const auto page = newPage();
    QVERIFY(page);
    // The default patient, either the stored 100000 or the holder of unassigned trainings, gets
    // the trainings saved below.
    const ST_PatientMsg trainee = CurrentUserData::getInstance()->getCurrentUserMsg();
    QCOMPARE(trainee.name, defaultName);

    // A training saved for the patient shown, as the report stores it.
    ST_TrainRecord record;
    record.ID = trainee.ID;
    record.startTimeStr = QStringLiteral("2024-01-02 10:00:00");
    record.startTime = QDateTime::fromString(record.startTimeStr, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    record.trainTime = 5;
    QVERIFY(db()->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record)));
    ST_TrainParam prescription;
    prescription.ID = qint32(trainee.ID);
    prescription.trainLimp = 1;
    prescription.trainMode = 2;
    prescription.trainTime = 45;
    QVERIFY(db()->insertRowTable(QStringLiteral("TrainParamTable"), trainParamToVariantMap(prescription)));
    // Clears the training rows even when a check below fails.
    const auto clearTrainings = qScopeGuard([] {
        db()->exec(QStringLiteral("delete from TrainRecordTable"));
        db()->exec(QStringLiteral("delete from TrainParamTable"));
    });

    // The first patient made afterwards.
    pressButton(*page, "newUser_Btn");
    UserDialog *form = userForm();
    child<QLineEdit>(*form, "name_LineEdit")->setText(QStringLiteral("李四"));
    {
        NoticeAnswerer boxes;
        pressButton(*form, "save_Btn");
        // Saving the new patient shows exactly one notice, which the answerer absorbs.
        QCOMPARE(boxes.seen().size(), 1);
    }
    // The unassigned trainings are listed first while the default number is
    // no stored patient's.
    const int newRow = storedPatient100000 ? 0 : 1;
    if (!storedPatient100000)
        QCOMPARE(userTable(*page)->item(0, 0)->text(), QStringLiteral("未分配"));
    QCOMPARE(userTable(*page)->item(newRow, 0)->text(), QStringLiteral("李四"));
    // The new patient does not get the default number, so the trainings saved under that number
    // are not its own.
    QVERIFY(userTable(*page)->item(newRow, 2)->text() != QString::number(trainee.ID));

    // Its records list is empty, and it has no prescription.
    DialogCloser dialogs;
    dialogs.answer(QStringLiteral("SelectUserDialog"), QStringLiteral("confirm_Btn"));
    dialogs.answer(QStringLiteral("PrescriptionDialog"), QStringLiteral("confirm_Btn"));
    clickRow(*page, newRow);
    const auto *records = child<QTableWidget>(*page, "trainRecord_TableWidget");
    // The new patient's records table has no first row, so no training came with it.
    QVERIFY(!records->item(0, 1));
    pressButton(*page, "selectUser_Btn");
    QCOMPARE(CurrentUserData::getInstance()->getCurrentUserMsg().name, QStringLiteral("李四"));
    ArmOrLeg setUp;
    setUp.setStartWaitMs(0);
    setUp.setPageVariant(ArmOrLeg::VariantOrdinary);
    setUp.show();
    QSignalSpy applied(&setUp, &ArmOrLeg::signalBicycleParamChanged);
    pressButton(setUp, "importPrescription_Btn");
    QCOMPARE(dialogs.count(QStringLiteral("PrescriptionDialog")), 1);
    // With no prescription stored for the new patient, the import opens the prescription dialog
    // once and applies no parameters.
    QCOMPARE(applied.count(), 0);

    // The default patient still has both.
    page->setDefaultUser();
    QCOMPARE(CurrentUserData::getInstance()->getCurrentUserMsg().name, defaultName);
    pressButton(setUp, "importPrescription_Btn");
    // With the default patient's stored prescription, the import applies it once and opens no
    // further prescription dialog.
    QCOMPARE(dialogs.count(QStringLiteral("PrescriptionDialog")), 1);
    QCOMPARE(applied.count(), 1);
    // The default patient's row is row 1, below the new patient, when 100000 is stored, and row 0,
    // above it, otherwise.
    clickRow(*page, storedPatient100000 ? 1 : 0);
    QCOMPARE(records->item(0, 1)->text(), record.startTimeStr);
}

void TestUserManager::actionsBeforeRowClickWarn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("clickedRowDeleted");

    // Six rows: each of the three buttons once with no row clicked and once after the clicked
    // patient was deleted elsewhere.
    for (const char *button : {"EditUser_Btn", "selectUser_Btn", "deleteUser_Btn"}) {
        QTest::addRow("%s, no row clicked", button) << button << false;
        QTest::addRow("%s, clicked patient gone", button) << button << true;
    }
}

// Without a patient behind the row clicked last, the actions only warn.
void TestUserManager::actionsBeforeRowClickWarn()
{
    QFETCH(QString, button);
    QFETCH(bool, clickedRowDeleted);
    QVERIFY(addPatients(3));
    const auto page = newPage();
    QVERIFY(page);
    if (clickedRowDeleted) {
        // Row 0 holds 100002, which is then deleted straight from the database, so the page still
        // lists it.
        clickRow(*page, 0);
        QVERIFY(db()->exec(QStringLiteral("delete from PatientTable where ID = 100002")));
    }
    NoticeAnswerer boxes;
    // The closers stand ready so that a dialog that did open would be answered and counted instead
    // of blocking.
    DialogCloser dialogs;
    dialogs.answer(QStringLiteral("SelectUserDialog"), QStringLiteral("confirm_Btn"));
    dialogs.answer(QStringLiteral("DeleteUserDialog"), QStringLiteral("confirm_Btn"));
    QSignalSpy changed(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged);

    pressButton(*page, button.toLatin1().constData());

    // Expects exactly one NotFound notice, no dialog, the form not shown and no change of the
    // current patient.
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, Notice);
    QCOMPARE(boxes.seen().first().text, NotFound);
    QCOMPARE(dialogs.seen().size(), 0);
    QVERIFY(!userForm()->isVisible());
    QCOMPARE(changed.count(), 0);
    // Only the direct delete removed a row. The button removed none.
    QCOMPARE(patientCount(), clickedRowDeleted ? 2 : 3);
}

void TestUserManager::selectChangesCurrentPatient_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("changes");
    QTest::newRow("confirmed") << "confirm_Btn" << true;
    QTest::newRow("cancelled") << "cancel_Btn" << false;
}

void TestUserManager::selectChangesCurrentPatient()
{
    QFETCH(QString, button);
    QFETCH(bool, changes);
    QVERIFY(addPatients(3));
    // 100003 has the highest number, so it is row 0, the row clicked below.
    QVERIFY(addPatient(100003, QStringLiteral("张三"), 1));
    const auto page = newPage();
    QVERIFY(page);
    const ST_PatientMsg before = CurrentUserData::getInstance()->getCurrentUserMsg();
    DialogCloser dialogs;
    // The text of userMessage_Label is recorded when the dialog is answered.
    dialogs.answer(QStringLiteral("SelectUserDialog"), button, {QStringLiteral("userMessage_Label")});
    QSignalSpy changed(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged);

    clickRow(*page, 0);
    pressButton(*page, "selectUser_Btn");

    QCOMPARE(dialogs.count(QStringLiteral("SelectUserDialog")), 1);
    QCOMPARE(dialogs.seen().first().texts.value(QStringLiteral("userMessage_Label")),
             QStringLiteral("张三  女  100003"));
    QCOMPARE(changed.count(), changes ? 1 : 0);
    const ST_PatientMsg current = CurrentUserData::getInstance()->getCurrentUserMsg();
    // Cancelling keeps the patient installed by newPage, here 100000.
    QCOMPARE(current.ID, changes ? 100003u : before.ID);
    QCOMPARE(current.name, changes ? QStringLiteral("张三") : before.name);
    if (changes) {
        QCOMPARE(current.phone, QStringLiteral("13800001111"));
        QCOMPARE(current.birthday, QDate(1980, 5, 6));
        QCOMPARE(current.markMsg, QStringLiteral("右侧偏瘫"));
    }
}

void TestUserManager::deleteKeepsCurrentPatient_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("confirmed") << "confirm_Btn" << true;
    QTest::newRow("cancelled") << "cancel_Btn" << false;
}

// Deleting removes the patient row only; the current patient stays, even when
// it is the one deleted.
void TestUserManager::deleteKeepsCurrentPatient()
{
    QFETCH(QString, button);
    QFETCH(bool, deletes);
    QVERIFY(addPatients(3));
    const auto page = newPage();
    QVERIFY(page);
    DialogCloser dialogs;
    dialogs.answer(QStringLiteral("SelectUserDialog"), QStringLiteral("confirm_Btn"));
    dialogs.answer(QStringLiteral("DeleteUserDialog"), button);
    // Row 1 is 100001, the middle one of 100002, 100001 and 100000.
    clickRow(*page, 1);
    pressButton(*page, "selectUser_Btn");
    QCOMPARE(CurrentUserData::getInstance()->getCurrentUserMsg().ID, 100001u);
    QSignalSpy changed(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged);

    pressButton(*page, "deleteUser_Btn");

    QCOMPARE(dialogs.count(QStringLiteral("DeleteUserDialog")), 1);
    QCOMPARE(patientRows(100001).size(), deletes ? 0 : 1);
    // A confirmed delete leaves 100002 and 100000 listed. A cancelled one leaves all three.
    const QStringList remaining = deletes ? QStringList{"100002", "100000"} : numberRange(100002, 100000);
    QCOMPARE(shownNumbers(*page), remaining);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(CurrentUserData::getInstance()->getCurrentUserMsg().ID, 100001u);
    QCOMPARE(CurrentUserData::getInstance()->getCurrentUserMsg().name, QStringLiteral("Patient1"));
}

// A confirmation does not carry over: the next delete dialog closed without a
// button (Escape) keeps its patient.
void TestUserManager::escapeAfterConfirmedDeleteKeepsPatient()
{
    QVERIFY(addPatients(3));
    const auto page = newPage();
    QVERIFY(page);
    {
        DialogCloser dialogs;
        dialogs.answer(QStringLiteral("DeleteUserDialog"), QStringLiteral("confirm_Btn"));
        // The first delete is confirmed: row 0, 100002, goes, and two patients remain.
        clickRow(*page, 0);
        pressButton(*page, "deleteUser_Btn");
        QCOMPARE(patientCount(), 2);
    }
    QTimer escape;
    int escapes = 0;
    // The timer fires inside the modal loop that pressButton enters. Escape is pressed only while
    // the delete dialog is visible and the active modal widget, so the key reaches a running
    // dialog.
    connect(&escape, &QTimer::timeout, this, [&escapes] {
        auto *dialog = topLevel<DeleteUserDialog>();
        if (dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            ++escapes;
        }
    });
    escape.start(20);
    // Row 0 is now 100001, the patient that must survive.
    clickRow(*page, 0);
    pressButton(*page, "deleteUser_Btn");
    // One Escape closed the dialog, and later ticks find it hidden.
    QCOMPARE(escapes, 1);
    QCOMPARE(patientCount(), 2);
    QCOMPARE(patientRows(100001).size(), 1);
}

void TestUserManager::newPatientGetsNextNumber_data()
{
    QTest::addColumn<QList<uint>>("existing");
    QTest::addColumn<QList<uint>>("leftBehind"); // trainings of patients since deleted
    QTest::addColumn<uint>("next");
    QTest::newRow("empty table") << QList<uint>() << QList<uint>() << 100001u;
    QTest::newRow("only a stored 100000") << QList<uint>{100000} << QList<uint>() << 100001u;
    QTest::newRow("100000..100002") << QList<uint>{100000, 100001, 100002} << QList<uint>() << 100003u;
    // A gap is not filled: after 100007 comes 100008.
    QTest::newRow("gap") << QList<uint>{100000, 100007} << QList<uint>() << 100008u;
    // Numbers below 100000 are ignored, so 7 and 99999 still lead to 100001.
    QTest::newRow("numbers below 100000") << QList<uint>{7, 99999} << QList<uint>() << 100001u;
    // Trainings count too: records left under a deleted 100002 make the next number 100003.
    QTest::newRow("the highest patient deleted, trainings kept")
        << QList<uint>{100000, 100001} << QList<uint>{100002} << 100003u;
}

// A new patient gets the highest number + 1, never the default patient's
// 100000, and is listed first after saving.
void TestUserManager::newPatientGetsNextNumber()
{
    QFETCH(QList<uint>, existing);
    QFETCH(QList<uint>, leftBehind);
    QFETCH(uint, next);
    for (uint id : existing)
        QVERIFY(addPatient(id, QStringLiteral("P%1").arg(id)));
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // These are training records with no patient row, as a deleted patient leaves them.
    for (uint id : leftBehind) {
        ST_TrainRecord record;
        record.ID = qint32(id);
        record.startTimeStr = QStringLiteral("2026-12-01 10:00:00");
        QVERIFY(db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record)));
    }
    const auto page = newPage();
    QVERIFY(page);
    pressButton(*page, "newUser_Btn");
    UserDialog *form = userForm();
    QVERIFY(form && form->isVisible());
    // A new form shows its title, the next number and a default date before anything is saved.
    QCOMPARE(child<QLabel>(*form, "title_Label")->text(), QStringLiteral("新建用户"));
    QCOMPARE(child<QLineEdit>(*form, "ID_LineEdit")->text(), QString::number(next));
    QCOMPARE(child<QDateEdit>(*form, "dateEdit")->date(), QDate(1990, 1, 1));

    child<QLineEdit>(*form, "name_LineEdit")->setText(QStringLiteral("李四"));
    child<QLineEdit>(*form, "phone_LineEdit")->setText(QStringLiteral("13912345678"));
    child<QComboBox>(*form, "sex_ComboBox")->setCurrentIndex(1);
    child<QComboBox>(*form, "bodyIndex_ComboBox")->setCurrentIndex(2);
    // The apostrophe in the note must be stored as typed.
    child<QTextEdit>(*form, "textEdit")->setPlainText(QStringLiteral("左侧'偏瘫"));
    NoticeAnswerer boxes;
    // signalUpdateUserTable is emitted once per successful save.
    QSignalSpy saved(form, &UserDialog::signalUpdateUserTable);
    pressButton(*form, "save_Btn");

    QCOMPARE(saved.count(), 1);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, Notice);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("添加成功"));
    QVERIFY(!form->isVisible());
    // The row is read back from the database, and each field is compared with what was typed.
    const QList<QVariantMap> rows = patientRows(next);
    QCOMPARE(rows.size(), 1);
    const ST_PatientMsg patient = variantMapToPatientMsg(rows.first());
    QCOMPARE(patient.name, QStringLiteral("李四"));
    QCOMPARE(patient.phone, QStringLiteral("13912345678"));
    QCOMPARE(patient.sex, 1u);
    QCOMPARE(patient.bodyIndex, 2);
    QCOMPARE(patient.markMsg, QStringLiteral("左侧'偏瘫"));
    QCOMPARE(patient.birthday, QDate(1990, 1, 1));
    // The new patient, with the highest number, tops the list.
    QCOMPARE(shownNumbers(*page).value(0), QString::number(next));
}

void TestUserManager::emptyNameRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    // A name of blanks and a tab counts as empty.
    QTest::newRow("blanks only") << " \t ";
}

void TestUserManager::emptyNameRefused()
{
    QFETCH(QString, name);
    const auto page = newPage();
    QVERIFY(page);
    pressButton(*page, "newUser_Btn");
    UserDialog *form = userForm();
    child<QLineEdit>(*form, "name_LineEdit")->setText(name);
    NoticeAnswerer boxes;
    QSignalSpy saved(form, &UserDialog::signalUpdateUserTable);
    pressButton(*form, "save_Btn");

    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, Notice);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("用户名不能为空"));
    // A refused save keeps the form open, emits nothing and stores no row.
    QVERIFY(form->isVisible());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(patientCount(), 0);
}

void TestUserManager::editSavesChanges()
{
    QVERIFY(addPatients(2));
    QVERIFY(addPatient(100002, QStringLiteral("张三"), 1));
    const auto page = newPage();
    QVERIFY(page);
    // Row 0 is 100002, the highest number.
    clickRow(*page, 0);
    pressButton(*page, "EditUser_Btn");
    UserDialog *form = userForm();
    QVERIFY(form->isVisible());
    QCOMPARE(child<QLabel>(*form, "title_Label")->text(), QStringLiteral("编辑用户"));
    QCOMPARE(child<QLineEdit>(*form, "name_LineEdit")->text(), QStringLiteral("张三"));
    // The sex and body index boxes show the stored values 1 and 2 as their indexes.
    QCOMPARE(child<QComboBox>(*form, "sex_ComboBox")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(*form, "bodyIndex_ComboBox")->currentIndex(), 2);
    QCOMPARE(child<QLineEdit>(*form, "phone_LineEdit")->text(), QStringLiteral("13800001111"));
    QCOMPARE(child<QDateEdit>(*form, "dateEdit")->date(), QDate(1980, 5, 6));
    QCOMPARE(child<QLineEdit>(*form, "ID_LineEdit")->text(), QStringLiteral("100002"));
    QCOMPARE(child<QTextEdit>(*form, "textEdit")->toPlainText(), QStringLiteral("右侧偏瘫"));

    child<QLineEdit>(*form, "name_LineEdit")->setText(QStringLiteral("张三丰"));
    NoticeAnswerer boxes;
    pressButton(*form, "save_Btn");

    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("更新成功"));
    QVERIFY(!form->isVisible());
    // Editing updates the row in place, so there are still three patients.
    QCOMPARE(patientCount(), 3);
    QCOMPARE(variantMapToPatientMsg(patientRows(100002).value(0)).name, QStringLiteral("张三丰"));
    // Column 0 shows the new name without the page being shown again.
    QCOMPARE(userTable(*page)->item(0, 0)->text(), QStringLiteral("张三丰"));
}

void TestUserManager::namesKeptAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("apostrophe") << "Mary O'Brien" << "Mary O'Brien";
    QTest::newRow("blank") << "Li Wei" << "Li Wei";
    QTest::newRow("hyphen") << "Jean-Luc Picard" << "Jean-Luc Picard";
    QTest::newRow("middle dot") << "阿卜杜·热合曼" << "阿卜杜·热合曼";
    // Blanks around a name are dropped, and those inside it are kept.
    QTest::newRow("blanks around") << "  张三  " << "张三";
}

// A name is stored, listed and found as the therapist typed it.
void TestUserManager::namesKeptAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto page = newPage();
    QVERIFY(page);
    pressButton(*page, "newUser_Btn");
    UserDialog *form = userForm();
    child<QLineEdit>(*form, "name_LineEdit")->setText(typed);
    NoticeAnswerer boxes;
    pressButton(*form, "save_Btn");
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("添加成功"));
    // Saved into an empty table, so the patient gets the first number a new patient is given.
    QCOMPARE(variantMapToPatientMsg(patientRows(UserDialog::FirstPatientID).value(0)).name, stored);
    QCOMPARE(userTable(*page)->item(0, 0)->text(), stored);
}

void TestUserManager::ageFromBirthday_data()
{
    // The rows depend on the year in which the test runs.
    const int year = QDate::currentDate().year();
    QTest::addColumn<QDate>("birthday");
    QTest::addColumn<uint>("age");
    QTest::newRow("born 1 January this year") << QDate(year, 1, 1) << 0u;
    QTest::newRow("born 31 December this year") << QDate(year, 12, 31) << 0u;
    // Only years are subtracted, so a birthday on the last day of last year gives 1 on any day of
    // this year.
    QTest::newRow("born 31 December last year") << QDate(year - 1, 12, 31) << 1u;
    QTest::newRow("born 1990") << QDate(1990, 1, 1) << uint(year - 1990);
    // A birthday in a later year gives 0, not a negative age.
    QTest::newRow("born next year") << QDate(year + 1, 6, 1) << 0u;
}

// The age stored with a patient: current year minus year of birth, never below 0.
void TestUserManager::ageFromBirthday()
{
    QFETCH(QDate, birthday);
    const auto page = newPage();
    QVERIFY(page);
    pressButton(*page, "newUser_Btn");
    UserDialog *form = userForm();
    child<QLineEdit>(*form, "name_LineEdit")->setText(QStringLiteral("Wang5"));
    child<QDateEdit>(*form, "dateEdit")->setDate(birthday);
    NoticeAnswerer boxes;
    pressButton(*form, "save_Btn");
    // The patient was saved into an empty table, so it is read back under 100001.
    const ST_PatientMsg patient = variantMapToPatientMsg(patientRows(100001).value(0));
    QCOMPARE(patient.birthday, birthday);
    QTEST(patient.age, "age");
}

void TestUserManager::inputRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("Chinese name") << "name_LineEdit" << "张三" << true;
    QTest::newRow("letters and digits") << "name_LineEdit" << "Li3" << true;
    QTest::newRow("blank in a name") << "name_LineEdit" << "Li Wei" << true;
    QTest::newRow("quote in a name") << "name_LineEdit" << "Mary O'Brien" << true;
    QTest::newRow("hyphen in a name") << "name_LineEdit" << "Jean-Luc" << true;
    QTest::newRow("middle dot in a name") << "name_LineEdit" << "阿卜杜·热合曼" << true;
    // A tab is refused even though a blank is accepted.
    QTest::newRow("tab in a name") << "name_LineEdit" << "Li\tWei" << false;
    QTest::newRow("empty name") << "name_LineEdit" << "" << false;
    QTest::newRow("11 digits") << "phone_LineEdit" << "13800001111" << true;
    // An empty phone is acceptable, unlike an empty name.
    QTest::newRow("empty phone") << "phone_LineEdit" << "" << true;
    QTest::newRow("letter in a phone") << "phone_LineEdit" << "138a" << false;
    QTest::newRow("plus in a phone") << "phone_LineEdit" << "+86138" << false;
}

void TestUserManager::inputRules()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    // A form of its own, not opened from a page. Its validators are read directly.
    UserDialog form;
    const QLineEdit *edit = form.findChild<QLineEdit *>(field);
    QVERIFY(edit && edit->validator());
    int position = 0;
    // Only Acceptable counts as accepted. Intermediate is counted as refused.
    QCOMPARE(edit->validator()->validate(text, position) == QValidator::Acceptable, acceptable);

    // Typing stops at 11 digits; the number cannot be typed over.
    auto *phone = child<QLineEdit>(form, "phone_LineEdit");
    // These checks run on every data row, whichever field the row tests.
    QTest::keyClicks(phone, QStringLiteral("1380000111122"));
    QCOMPARE(phone->text(), QStringLiteral("13800001111"));
    QVERIFY(child<QLineEdit>(form, "ID_LineEdit")->isReadOnly());
    auto *date = child<QDateEdit>(form, "dateEdit");
    QCOMPARE(date->minimumDate(), QDate(1920, 9, 14));
    QCOMPARE(date->maximumDate(), QDate(2050, 12, 31));
}

void TestUserManager::textsFitInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << int(E_LANGUAGE_CN);
    QTest::newRow("English") << int(E_LANGUAGE_EN);
}

// Under the console's style sheet every caption and button shows its whole
// text, in both languages.
void TestUserManager::textsFitInBothLanguages()
{
    QFETCH(int, language);
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    // Applies the style sheet from the installation directory to the whole application. The guard
    // removes it again so that later tests run without it.
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    const auto restoreLanguage = switchedLanguage(language);
    // Twelve patients and a thirteenth, 100012 with sex 1, so that row 0 fills the form and the
    // dialogs being measured.
    QVERIFY(addPatients(12));
    QVERIFY(addPatient(100012, QStringLiteral("张三"), 1));
    const auto page = newPage();
    QVERIFY(page);
    clickRow(*page, 0);

    pressButton(*page, "EditUser_Btn");
    UserDialog *form = userForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    SelectUserDialog select;
    // The select dialog gets 100012's stored row as its message, so its label holds real text.
    select.setUserMessage(variantMapToPatientMsg(patientRows(100012).value(0)));
    select.show();
    DeleteUserDialog remove;
    remove.show();
    QVERIFY(QTest::qWaitForWindowExposed(&remove));

    // When the variable names a directory, each window is also saved there as a PNG named after
    // it, with _en added for English.
    const QString renders = qEnvironmentVariable("VELMORANT_USERS_RENDERS");
    const QString tag = language == E_LANGUAGE_EN ? QStringLiteral("_en") : QString();
    // Pairs of render name and window: the page, the open form and the two dialogs, each checked
    // below.
    const QList<QPair<QString, QWidget *>> shown = {
        {QStringLiteral("usermanager"), page.get()}, {QStringLiteral("userdialog"), form},
        {QStringLiteral("selectuserdialog"), &select}, {QStringLiteral("deleteuserdialog"), &remove}};
    for (const auto &item : shown) {
        const QStringList clipped = clippedTexts(*item.second);
        // The failure message names the window and each of its clipped objectName:text entries.
        QVERIFY2(clipped.isEmpty(), qPrintable(item.first + QLatin1Char(' ') + clipped.join(QLatin1Char(' '))));
        if (!renders.isEmpty())
            QVERIFY(item.second->grab().save(QDir(renders).filePath(item.first + tag + QStringLiteral(".png"))));
    }
}

// The birthday is picked on a calendar a finger can use, in the interface
// language, which follows a change of language while the form exists.
void TestUserManager::birthdayCalendarForTouchInInterfaceLanguage()
{
    UserDialog form;
    form.resize(1920, 1080);
    form.show();
    auto *date = form.findChild<QDateEdit *>(QStringLiteral("dateEdit"));
    QCalendarWidget *calendar = date->calendarWidget();
    for (const int language : {int(E_LANGUAGE_EN), int(E_LANGUAGE_CN)}) {
        LanguageManager::getInstance()->switchLanguage(language);
        // Processing events lets the calendar follow the change of language before its locale is
        // compared.
        QCoreApplication::processEvents();
        const QLocale::Language expected = language == E_LANGUAGE_EN ? QLocale::English : QLocale::Chinese;
        QCOMPARE(calendar->locale().language(), expected);

        // A click 20 pixels in from the right edge opens the calendar popup.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 20, date->height() / 2));
        QTRY_VERIFY(calendar->isVisible());
        auto *cells = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(cells);
        // Each of the seven columns, and the six rows after row 0, must be at least 48 pixels.
        for (int column = 0; column < 7; ++column)
            QVERIFY2(cells->columnWidth(column) >= 48, qPrintable(QString::number(cells->columnWidth(column))));
        for (int row = 1; row < 7; ++row)
            QVERIFY2(cells->rowHeight(row) >= 48, qPrintable(QString::number(cells->rowHeight(row))));
        // A tap on a day takes it.
        const QModelIndex day = cells->model()->index(3, 3);
        // Cell (3, 3) lies in a middle week row of the month shown, January of the form's date, so
        // the date taken stays in month 1.
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(day).center());
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(date->date().month(), 1);
    }
}

namespace {

// A training of `patient` saved as the report dialog saves it.
bool addTraining(quint32 patient, const QString &name, const QString &startTime)
{
    // The record is derived from the report by ReportFigures::trainRecordOf, and both rows are
    // inserted. && stops after a failed record insert, so no report row is written then.
    ST_TrainReport report;
    report.ID = qint32(patient);
    report.name = name;
    report.startTimeStr = startTime;
    report.trainTime = 300;
    return db()->insertRowTable(QStringLiteral("TrainRecordTable"),
                                trainRecordToVariantMap(ReportFigures::trainRecordOf(report)))
           && db()->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report));
}

QStringList trainingOwners(const QString &table)
{
    QStringList owners;
    // Gives the single entry failed when the query fails, so the comparison shows it.
    if (!db()->exec(QStringLiteral("select ID, startTimeStr from %1 order by startTimeStr").arg(table)))
        return {QStringLiteral("failed")};
    // Each row becomes time and owner, in start-time order. right(8) keeps hh:mm:ss, so 2024-01-02
    // 08:00:00 under 100000 gives 08:00:00 100000.
    for (const QVariantMap &row : db()->getValues(0, qMax(0, db()->getValuesSize())))
        owners << row.value(QStringLiteral("startTimeStr")).toString().right(8) + QLatin1Char(' ')
                      + row.value(QStringLiteral("ID")).toString();
    return owners;
}

} // namespace

// Trainings done without a chosen patient are listed as unassigned and can be
// moved to the patient they belong to: record and report together, or,
// when a statement fails, neither.
void TestUserManager::unassignedTrainingsMovedToAPatient()
{
    QVERIFY(addPatient(100001, QStringLiteral("李四")));
    QVERIFY(addPatient(100002, QStringLiteral("王五"), 1));
    // Two trainings go under 100000, named as unassigned, and one under 100001. No patient row
    // 100000 exists, so the default patient is the unassigned holder.
    QVERIFY(addTraining(100000, QStringLiteral("未分配"), QStringLiteral("2024-01-02 08:00:00")));
    QVERIFY(addTraining(100000, QStringLiteral("未分配"), QStringLiteral("2024-01-03 08:00:00")));
    QVERIFY(addTraining(100001, QStringLiteral("李四"), QStringLiteral("2024-01-04 08:00:00")));
    const auto page = newPage();
    QVERIFY(page);
    QVERIFY(CurrentUserData::getInstance()->isUnassigned());
    QCOMPARE(userTable(*page)->item(0, 0)->text(), QStringLiteral("未分配"));

    clickRow(*page, 0);
    auto *records = child<QTableWidget>(*page, "trainRecord_TableWidget");
    // Records are listed newest first, so row 0 is the 3 January training. The check is polled
    // until the list is loaded.
    QTRY_COMPARE_WITH_TIMEOUT(records->item(0, 1) ? records->item(0, 1)->text() : QString(),
                              QStringLiteral("2024-01-03 08:00:00"), WaitMs);
    QVERIFY(child<QPushButton>(*page, "move_Btn")->isVisible());
    // Checks the box of row 0, choosing only the 3 January training to move.
    qobject_cast<QCheckBox *>(records->cellWidget(0, 0))->setChecked(true);

    auto *dialog = page->findChild<MoveTrainingsDialog *>();
    QVERIFY(!dialog); // a top-level window of its own
    // Keeps the first MoveTrainingsDialog found among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets())
        dialog = dialog ? dialog : qobject_cast<MoveTrainingsDialog *>(widget);
    QVERIFY(dialog);
    QStringList offered;
    // whenModal runs this once the dialog is shown modally, inside the loop that move_Btn starts.
    // It records the offered patients, picks 100002 and confirms.
    whenModal(dialog, [&] {
        auto *combo = child<QComboBox>(*dialog, "patient_ComboBox");
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        QTest::qWait(1000);
        combo->setCurrentIndex(offered.indexOf(QStringLiteral("100002  王五")));
        pressButton(*dialog, "confirm_Btn");
    });
    NoticeAnswerer notices;
    pressButton(*page, "move_Btn");
    // Patients are offered highest number first, as number and name with two blanks between.
    QCOMPARE(offered, (QStringList{"100002  王五", "100001  李四"}));
    QCOMPARE(notices.seen().size(), 1);
    QCOMPARE(notices.seen().first().text, QStringLiteral("已将 1 次训练移到 王五 名下。"));
    // In start-time order: 2 January stays with 100000, 3 January moves to 100002 and 4 January
    // stays with 100001. Both tables must agree.
    const QStringList moved = {"08:00:00 100000", "08:00:00 100002", "08:00:00 100001"};
    QCOMPARE(trainingOwners(QStringLiteral("TrainRecordTable")), moved);
    QCOMPARE(trainingOwners(QStringLiteral("TrainReportTable")), moved);
    QVERIFY(db()->exec(QStringLiteral("select name from TrainReportTable where ID = 100002")));
    // The moved report also takes the new owner's name.
    QCOMPARE(db()->getValues(0, 1).first().value(QStringLiteral("name")).toString(), QStringLiteral("王五"));
    // Only the 2 January training is left in the unassigned list.
    QCOMPARE(records->item(0, 1)->text(), QStringLiteral("2024-01-02 08:00:00"));
    QVERIFY(!records->item(1, 1));

    // A report table that cannot be written: the record stays where it was too.
    QVERIFY(db()->exec(QStringLiteral("alter table TrainReportTable rename to Held")));
    // Renames the report table back even when a check below fails.
    const auto restore = qScopeGuard([] { db()->exec(QStringLiteral("alter table Held rename to TrainReportTable")); });
    ST_PatientMsg target;
    target.ID = 100001;
    // With the report table renamed away, moving the 2 January training fails, and the record
    // table is left exactly as it was.
    QVERIFY(!TrainRecordQueries::moveTrainings(100000, target, {QStringLiteral("2024-01-02 08:00:00")}));
    QCOMPARE(trainingOwners(QStringLiteral("TrainRecordTable")), moved);
}

// QTEST_MAIN creates a QApplication, which the widgets and message boxes here need.
QTEST_MAIN(TestUserManager)
#include "tst_usermanager.moc"
