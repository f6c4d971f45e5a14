// The training records list on a real database: paging, going to a page,
// opening a record as its report, deleting records with their reports, and
// the stored part and mode names shown in the interface language. With
// VELMORANT_RECORDS_RENDERS set the page and its delete dialog are also
// written there as PNG, in Chinese and English.

#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "data/deletereportdialog.h"
#include "data/reportfigures.h"
#include "data/trainrecord.h"
#include "training/trainingtypes.h"
#include "dialogcloser.h"
#include "testinstalldir.h"

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Database writes PatientId to PatientTable every time; OtherPatientId gets a PatientTable row
// only in otherPatientAtTheSameTime, and elsewhere only training rows.
const int PatientId = 100003;
const int OtherPatientId = 100004;
const QString PatientName = QStringLiteral("李四");
const QString OtherPatientName = QStringLiteral("王五");
// Class names of the report dialogs a record can open as. Tests register a close answer for all of
// them, so whichever one opens is closed and recorded.
const char *const ReportClasses[] = {"TrainReport", "TrainReportThreeTwo", "TrainReportTwoThree",
                                     "TrainReportTwoTwo"};

// Training n started n hours after the first; a higher n is newer.
QString startTimeText(int n)
{
    // The fixed-width, year-first text sorts like the time itself, which lets startTimes order by
    // the text. Training 20 falls 20 hours after the 08:00 start, on the following day.
    return QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(n * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The English of the page's texts, as the language files give them; enough to
// switch the page to English without the installed files.
class EnglishTexts : public QTranslator
{
public:
    // Answers only for the three contexts listed and only for sources in the table; anywhere else
    // the empty result leaves the text to the next translator or to the source text itself.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Built once, on first use, and shared by every later call.
        static const QHash<QString, QString> texts = {
            {"主动", "Active"}, {"被动", "Passive"}, {"主被动", "Active-passive"}, {"等速", "Isokinetic"},
            {"助力", "Assisted"}, {"上肢带下肢", "Upper drives lower"}, {"下肢带上肢", "Lower drives upper"},
            {"水平上肢", "Horizontal upper limb"}, {"下肢", "Lower limb"}, {"上下肢", "Upper and lower limbs"},
            {"垂直上肢", "Vertical upper limb"}, {"训练记录", "Training records"}, {"选择", "Select"},
            {"训练日期", "Training date"}, {"训练时长(min)", "Duration (min)"}, {"训练模式", "Training mode"},
            {"训练部位", "Training part"}, {"查看", "View"}, {"删除", "Delete"}, {"全选", "Select all"},
            {"跳转到", "Go to"}, {"页", "page"}, {"GO", "GO"}, {"提示", "Notice"},
            {"确认是否删除报告", "Delete this report?"}, {"删除后无法恢复", "Deleted records cannot be restored."},
            {"取消", "Cancel"}, {"确认", "Confirm"}};
        if (qstrcmp(context, "TrainRecord") != 0 && qstrcmp(context, "DeleteReportDialog") != 0
            && qstrcmp(context, "TrainingTypes") != 0)
            return QString();
        return texts.value(QString::fromUtf8(source));
    }
    // A QTranslator with nothing loaded reports itself empty, and installTranslator then returns
    // false. Returning false here makes installTranslator return true, which the tests verify.
    bool isEmpty() const override { return false; }
};

// Builds a list row for training n. trainTime n + 1 is what the page shows as minutes (17 for
// training 16), and startTime is parsed back from the same text, so both forms agree.
ST_TrainRecord record(int n, int patient, const QString &mode, const QString &part)
{
    ST_TrainRecord record;
    record.ID = quint32(patient);
    record.startTimeStr = startTimeText(n);
    record.startTime = QDateTime::fromString(record.startTimeStr, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    record.trainTime = n + 1;
    record.score = 3 * n;
    record.bodyPart = part;
    record.trainMode = mode;
    return record;
}

// The report row carries the same patient and start text as record(n, ...). bodyIndex and mode
// choose the report dialog and the names it shows.
ST_TrainReport report(int n, int patient, int bodyIndex, int mode)
{
    ST_TrainReport report;
    report.ID = patient;
    report.name = PatientName;
    report.age = 50;
    report.bodyIndex = bodyIndex;
    report.trainMode = mode;
    report.trainTime = 60 * (n + 1);
    report.startTimeStr = startTimeText(n);
    return report;
}

class Database
{
public:
    // Opens the shared CDatabaseInterface on a file inside the test install directory, ensures the
    // schema and inserts the main patient; a failure at any step leaves isOpen() false, which
    // init() checks.
    explicit Database(const TestInstallDir &dir)
    {
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        const QString path = dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db"));
        // && stops at the first failure, so a directory that can't be made skips the opening, and
        // a failed open skips the schema.
        m_open = QDir().mkpath(QFileInfo(path).path()) && db->openDB(path, QStringLiteral("QSQLITE"))
                 && db->ensureSchema();
        ST_PatientMsg patient;
        patient.ID = PatientId;
        patient.name = PatientName;
        m_open = m_open && db->insertRowTable(QStringLiteral("PatientTable"), patientMsgToVariantMap(patient));
    }

    bool isOpen() const { return m_open; }

    // Trainings 0 .. count-1 of the patient, written in a shuffled order (the
    // list must sort them itself), each with its report.
    bool addTrainings(int count, int patient = PatientId, int firstN = 0)
    {
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        bool ok = db->beginTransaction();
        for (int i = 0; i < count && ok; ++i) {
            // Multiplying by 7 modulo count visits each of 0 .. count-1 once when count is not a
            // multiple of 7, which holds for every count used here. For 17 the order starts 0, 7,
            // 14, 4, 11, 1.
            const int n = firstN + (i * 7) % count;
            ok = addTraining(record(n, patient, QStringLiteral("主动"), QStringLiteral("下肢")), report(n, patient, 1, 1));
        }
        // The commit is attempted even after a failed insert, and the call succeeds only if every
        // insert and the commit did.
        return db->commitTransaction() && ok;
    }

    bool addTraining(const ST_TrainRecord &record, const ST_TrainReport &report)
    {
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        // The report is written only if the record insert succeeded, since && stops at the first
        // false.
        return db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record))
               && db->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report));
    }

    // "patient start time" of every row of a table, sorted.
    static QStringList patientsAndTimes(const QString &table)
    {
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        // A failed query and an empty table both give an empty list.
        if (!db->exec(QStringLiteral("select ID, startTimeStr from %1").arg(table)) ||
            db->getValuesSize() <= 0)
            return {};
        QStringList rows;
        for (const QVariantMap &row : db->getValues(0, 0))
            rows << row.value(QStringLiteral("ID")).toString() + QLatin1Char(' ') +
                        row.value(QStringLiteral("startTimeStr")).toString();
        // Sorted, so comparisons do not depend on the order in which the table returns rows.
        rows.sort();
        return rows;
    }

    // Start times stored in a table, newest first.
    static QStringList startTimes(const QString &table)
    {
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        if (!db->exec(QStringLiteral("select startTimeStr from %1 order by startTimeStr DESC").arg(table))
            || db->getValuesSize() <= 0)
            return {};
        QStringList times;
        for (const QVariantMap &row : db->getValues(0, 0))
            times << row.value(QStringLiteral("startTimeStr")).toString();
        return times;
    }

private:
    bool m_open = false;
};

// Start times n, n-1, ... for count trainings.
QStringList newestFirst(int newest, int count)
{
    QStringList times;
    // newestFirst(8, 8), for example, gives the times of trainings 8 down to 1.
    for (int n = newest; n > newest - count; --n)
        times << startTimeText(n);
    return times;
}

// The decimal texts highest, highest-1, ..., lowest.
QStringList numbersDown(int highest, int lowest)
{
    QStringList numbers;
    // numbersDown(12, 1) gives "12" down to "1".
    for (int n = highest; n >= lowest; --n)
        numbers << QString::number(n);
    return numbers;
}

class Page
{
public:
    Page()
    {
        // pageLayout holds the page's minimum size hint against 1240 by 860. Showing the page
        // gives the table real geometry for the clicks in touch().
        m_page.resize(1240, 860);
        m_page.show();
    }

    TrainRecord &widget() { return m_page; }
    QTableWidget *table() const { return m_page.findChild<QTableWidget *>(QStringLiteral("trainRecord_TableWidget")); }

    // The page indicator reads current page / page count, such as 2/3.
    QString indicator() const
    {
        return m_page.findChild<QLabel *>(QStringLiteral("trainRecordIndexPage_Label"))->text();
    }

    QString labelText(const char *name) const
    {
        return m_page.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    void press(const char *button)
    {
        // Found as a QAbstractButton, so the same call clicks push buttons and the select-all
        // check box.
        m_page.findChild<QAbstractButton *>(QString::fromLatin1(button))->click();
    }

    void goTo(const QString &text)
    {
        // Typing the target and pressing GO is the whole jump; goToPage covers invalid and odd
        // texts.
        m_page.findChild<QLineEdit *>(QStringLiteral("trainRecordDestPage_LineEdit"))->setText(text);
        press("trainRecordGo_btn");
    }

    // The texts of one column on the rows that show a record.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < table()->rowCount(); ++row) {
            // Rows without an item in that column are skipped, so the last page of 17 records
            // gives one text rather than eight.
            if (const QTableWidgetItem *item = table()->item(row, column))
                texts << item->text();
        }
        return texts;
    }

    // Touches a cell where the operator would: on its picture or its text,
    // once the table has laid its cell widgets out.
    void touch(int row, int column)
    {
        QTableWidget *t = table();
        const QRect rect = t->visualRect(t->model()->index(row, column));
        if (QWidget *cell = t->cellWidget(row, column)) {
            // Waits until the table has placed the cell widget over the cell's centre, then clicks
            // that centre mapped into the widget's own coordinates.
            QTRY_VERIFY(cell->geometry().contains(rect.center()));
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->mapFrom(t->viewport(), rect.center()));
            return;
        }
        // A cell with no widget is clicked on the viewport, at the cell's centre.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Check boxes the operator sees on the table; one taken off the table
    // must not stay on it.
    int visibleCheckBoxes() const
    {
        int visible = 0;
        // Counts by isVisibleTo(table) rather than by presence, so a hidden box that is still a
        // child of the viewport is not counted.
        for (const QCheckBox *box : table()->viewport()->findChildren<QCheckBox *>())
            visible += box->isVisibleTo(table()) ? 1 : 0;
        return visible;
    }

    void tick(int row)
    {
        // The row must show a record: only those rows carry a check box widget (see
        // pagesOfEightNewestFirst).
        qobject_cast<QCheckBox *>(table()->cellWidget(row, 0))->click();
    }

private:
    TrainRecord m_page;
};

} // namespace

class TestTrainRecord : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void patientWithoutRecords();
    void pagesOfEightNewestFirst();
    void goToPage_data();
    void goToPage();
    void moreThanAThousandRecords();
    void sameStartTimeListedOncePerPage_data();
    void sameStartTimeListedOncePerPage();

    void openShowsStoredReport_data();
    void openShowsStoredReport();
    void deleteOneRecord_data();
    void deleteOneRecord();
    void deleteTickedRecords_data();
    void deleteTickedRecords();
    void otherPatientAtTheSameTime_data();
    void otherPatientAtTheSameTime();

    void storedNamesInInterfaceLanguage_data();
    void storedNamesInInterfaceLanguage();
    void emergencyEndMarkedInTheList();
    void namesAgreeWithReport_data();
    void namesAgreeWithReport();
    void pageLayout();

private:
    // Both are recreated for each test function by init() and dropped by cleanup().
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<Database> m_db;
};

void TestTrainRecord::init()
{
    // Each test function gets a new install directory object and a new Database opened on a file
    // inside it.
    m_dir.reset(new TestInstallDir);
    QVERIFY(m_dir->isValid());
    m_db.reset(new Database(*m_dir));
    QVERIFY(m_db->isOpen());
}

void TestTrainRecord::cleanup()
{
    // The database wrapper goes first, before the directory it was opened in.
    m_db.reset();
    m_dir.reset();
}

void TestTrainRecord::patientWithoutRecords()
{
    // Three trainings for the other patient only, so the listed patient has none.
    QVERIFY(m_db->addTrainings(3, OtherPatientId));
    Page page;
    page.widget().slotCheckUserChanged(OtherPatientId);
    QCOMPARE(page.column(1).size(), 3);

    // Switching from a patient with rows to one without must clear them: no texts and no cell
    // widgets remain.
    page.widget().slotCheckUserChanged(PatientId);
    QCOMPARE(page.labelText("name_Label"), PatientName);
    // An empty list still counts as one page, 1/1.
    QCOMPARE(page.indicator(), QStringLiteral("1/1"));
    QVERIFY(page.column(1).isEmpty());
    for (int column = 0; column < 7; ++column)
        QVERIFY(!page.table()->cellWidget(0, column));
    // Neither next nor previous moves off the only page.
    page.press("trainRecordBackPage_btn");
    page.press("trainRecordFrontPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("1/1"));
    QVERIFY(page.column(1).isEmpty());
}

void TestTrainRecord::pagesOfEightNewestFirst()
{
    // 17 trainings at eight a page make 3 pages: trainings 16 to 9, 8 to 1, and 0 alone.
    QVERIFY(m_db->addTrainings(17));
    // Five newer trainings of another patient, n = 100 to 104, must neither appear nor change the
    // page count.
    QVERIFY(m_db->addTrainings(5, OtherPatientId, 100));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);

    QCOMPARE(page.indicator(), QStringLiteral("1/3"));
    QCOMPARE(page.column(1), newestFirst(16, 8));
    QCOMPARE(page.column(2).first(), QStringLiteral("17")); // minutes of training 16
    // Previous on the first page stays there.
    page.press("trainRecordFrontPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("1/3"));

    page.press("trainRecordBackPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("2/3"));
    QCOMPARE(page.column(1), newestFirst(8, 8));

    page.press("trainRecordBackPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("3/3"));
    QCOMPARE(page.column(1), newestFirst(0, 1));
    // The only record row of the last page has an open picture and a check box.
    const auto *open = qobject_cast<QLabel *>(page.table()->cellWidget(0, 5));
    QVERIFY(open && !open->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(qobject_cast<QCheckBox *>(page.table()->cellWidget(0, 0)));
    QCOMPARE(page.visibleCheckBoxes(), 1);
    // Rows 1 to 7 have no check box and empty labels in the open and delete columns.
    for (int row = 1; row < 8; ++row) {
        QVERIFY(!page.table()->cellWidget(row, 0));
        for (int column : {5, 6}) {
            const auto *blank = qobject_cast<QLabel *>(page.table()->cellWidget(row, column));
            QVERIFY2(blank && blank->pixmap(Qt::ReturnByValue).isNull(), qPrintable(QString::number(row)));
        }
    }
    // Next on the last page stays there.
    page.press("trainRecordBackPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("3/3"));

    page.press("trainRecordFrontPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("2/3"));
    QCOMPARE(page.column(1), newestFirst(8, 8));
    // Going back restores check boxes on all eight rows.
    QVERIFY(page.table()->cellWidget(7, 0));
    QCOMPARE(page.visibleCheckBoxes(), 8);
}

void TestTrainRecord::goToPage_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("indicator");
    QTest::addColumn<int>("newestShown");
    QTest::addColumn<QString>("afterNext");

    // 0, a number above the page count and an empty field all leave the list on page 1.
    QTest::newRow("page 0") << "0" << "1/3" << 16 << "2/3";
    QTest::newRow("above the count") << "4" << "1/3" << 16 << "2/3";
    QTest::newRow("empty field") << "" << "1/3" << 16 << "2/3";
    QTest::newRow("page 2") << "2" << "2/3" << 8 << "3/3";
    QTest::newRow("last page") << "3" << "3/3" << 0 << "3/3";
    // "02" reads as page 2.
    QTest::newRow("leading zero") << "02" << "2/3" << 8 << "3/3";
}

void TestTrainRecord::goToPage()
{
    QFETCH(QString, target);
    QVERIFY(m_db->addTrainings(17));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);

    page.goTo(target);
    QTEST(page.indicator(), "indicator");
    QFETCH(int, newestShown);
    QCOMPARE(page.column(1).first(), startTimeText(newestShown));
    // Next after the jump confirms the current page really changed, not only the indicator text.
    page.press("trainRecordBackPage_btn");
    QTEST(page.indicator(), "afterNext");
}

// Every record is listed, also past the 1000th: the last page holds the
// oldest ones.
void TestTrainRecord::moreThanAThousandRecords()
{
    QVERIFY(m_db->addTrainings(1003));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);
    // 1003 records at eight a page: 125 full pages hold 1000, and the 126th holds 3.
    QCOMPARE(page.indicator(), QStringLiteral("1/126"));
    QCOMPARE(page.column(1), newestFirst(1002, 8));

    // Page 125 starts at training 1002 - 8 × 124 = 10 and shows 10 down to 3.
    page.goTo(QStringLiteral("125"));
    QCOMPARE(page.indicator(), QStringLiteral("125/126"));
    QCOMPARE(page.column(1), newestFirst(10, 8));

    page.press("trainRecordBackPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("126/126"));
    // The last page holds the three oldest trainings, 2, 1 and 0.
    QCOMPARE(page.column(1), newestFirst(2, 3));
    QCOMPARE(Database::startTimes(QStringLiteral("TrainRecordTable")).size(), 1003);
}

void TestTrainRecord::sameStartTimeListedOncePerPage_data()
{
    QTest::addColumn<bool>("withIndex");

    QTest::newRow("database with the records index") << true;
    QTest::newRow("database made before the index") << false;
}

// Each page reads its own records: records that share a start time (a save
// repeated within the second) still appear each on one page, the one saved
// later first, between the newer and the older trainings.
void TestTrainRecord::sameStartTimeListedOncePerPage()
{
    QFETCH(bool, withIndex);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Dropping the index gives the schema of the older database; both variants must list the same
    // records.
    if (!withIndex)
        QVERIFY(db->exec(QStringLiteral("drop index TrainRecordTable_ID_startTime")));
    // Adds trainings 0 to 2, then twelve records at training 5's start time with 1 to 12 minutes,
    // then trainings 10 to 12: 18 rows in all, spread 8 + 8 + 2 over three pages.
    QVERIFY(m_db->addTrainings(3, PatientId, 0));
    for (int minutes = 1; minutes <= 12; ++minutes) {
        ST_TrainRecord same = record(5, PatientId, QStringLiteral("主动"), QStringLiteral("下肢"));
        same.trainTime = minutes;
        QVERIFY(m_db->addTraining(same, report(5, PatientId, 1, 1)));
    }
    QVERIFY(m_db->addTrainings(3, PatientId, 10));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);
    // Page 1 shows 12, 11, 10 and five of the shared-time records; page 2 the other seven and
    // training 2; page 3 trainings 1 and 0. The shared group thus crosses a page boundary, where
    // none may repeat or go missing.
    QStringList times = page.column(1);
    QStringList minutes = page.column(2);
    page.press("trainRecordBackPage_btn");
    times += page.column(1);
    minutes += page.column(2);
    page.press("trainRecordBackPage_btn");
    QCOMPARE(page.indicator(), QStringLiteral("3/3"));
    times += page.column(1);
    minutes += page.column(2);

    QStringList expectedTimes = newestFirst(12, 3);
    for (int i = 0; i < 12; ++i)
        expectedTimes << startTimeText(5);
    expectedTimes += newestFirst(2, 3);
    QCOMPARE(times, expectedTimes);
    // mid(3, 12) picks out the twelve shared rows; their minutes must read 12 down to 1.
    QCOMPARE(minutes.mid(3, 12), numbersDown(12, 1));
}

void TestTrainRecord::openShowsStoredReport_data()
{
    QTest::addColumn<int>("bodyIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("partName");
    QTest::addColumn<QString>("modeName");

    // The dialog class depends on both part and mode: passive and assisted on the same part open
    // different dialogs.
    QTest::newRow("vertical, passive") << 3 << 0 << "TrainReportTwoTwo" << "垂直上肢" << "被动";
    QTest::newRow("vertical, assisted") << 3 << 2 << "TrainReportThreeTwo" << "垂直上肢" << "助力";
    QTest::newRow("lower limb, isokinetic") << 1 << 3 << "TrainReportTwoThree" << "下肢" << "等速";
    QTest::newRow("both limbs, active") << 2 << 1 << "TrainReport" << "上下肢" << "主动";
}

// A record opens as its stored report, in the dialog the report's part and
// mode choose, without the save buttons; the list stays as it was.
void TestTrainRecord::openShowsStoredReport()
{
    QFETCH(int, bodyIndex);
    QFETCH(int, mode);
    QVERIFY(m_db->addTrainings(9));
    // The record's mode and part texts x and y match no name, so the part and mode the dialog
    // shows can come only from the stored report.
    QVERIFY(m_db->addTraining(record(20, PatientId, QStringLiteral("x"), QStringLiteral("y")),
                              report(20, PatientId, bodyIndex, mode)));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);

    // Every report class is answered with its close button, and the four named labels are read
    // before closing.
    DialogCloser closer;
    for (const char *dialog : ReportClasses)
        closer.answer(QString::fromLatin1(dialog), QStringLiteral("close_Btn"),
                      {QStringLiteral("reportDate_Label"), QStringLiteral("trainPart_Label"),
                       QStringLiteral("trainMode_Label"), QStringLiteral("name_Label")});
    // Row 0 is training 20, the newest record.
    page.touch(0, 5);
    QCOMPARE(closer.seen().size(), 1);
    const DialogCloser::Seen &seen = closer.seen().first();
    QTEST(seen.className, "dialog");
    QTEST(seen.texts.value(QStringLiteral("trainPart_Label")), "partName");
    QTEST(seen.texts.value(QStringLiteral("trainMode_Label")), "modeName");
    QCOMPARE(seen.texts.value(QStringLiteral("name_Label")), PatientName);
    // Training 20 starts 20 hours after the first training's 08:00 start, so the report shows the
    // following day, as a date without a time.
    QCOMPARE(seen.texts.value(QStringLiteral("reportDate_Label")), QStringLiteral("2024-01-02"));
    // The dialog is found among the top-level widgets by class name, to check its buttons: save
    // hidden, import still shown.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (QString::fromLatin1(window->metaObject()->className()) == seen.className) {
            QVERIFY(window->findChild<QPushButton *>(QStringLiteral("save_Btn"))->isHidden());
            QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("import_Btn"))->isHidden());
        }
    }

    // The picture of a later row opens that row's report.
    page.touch(3, 5);
    QCOMPARE(closer.seen().size(), 2);
    // Row 3 is training 6 (rows run 20, 8, 7, 6), saved by addTrainings with part 1 and mode 1,
    // and it opens TrainReport with the part name of part 1.
    QCOMPARE(closer.seen().last().className, QStringLiteral("TrainReport"));
    QCOMPARE(closer.seen().last().texts.value(QStringLiteral("trainPart_Label")), QStringLiteral("下肢"));
    // Opening reports leaves the list on page 1 of 2, with its eight rows.
    QCOMPARE(page.indicator(), QStringLiteral("1/2"));
    QCOMPARE(page.column(1).size(), 8);
}

void TestTrainRecord::deleteOneRecord_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("deletedN");
    QTest::addColumn<QString>("indicator");
    QTest::addColumn<int>("newestShown");

    // Deleting training 0, the only row of page 3, leaves 16 records on two pages, and the list
    // moves to page 2, whose newest is 8.
    QTest::newRow("only row of page 3") << "3" << 0 << "confirm_Btn" << 0 << "2/2" << 8;
    // Row 2 of page 2 is training 6; page 2 still exists afterwards, so the list stays there.
    QTest::newRow("middle of page 2") << "2" << 2 << "confirm_Btn" << 6 << "2/2" << 8;
    QTest::newRow("first row of page 1") << "1" << 0 << "confirm_Btn" << 16 << "1/2" << 15;
    // -1 is no training, so the expected list keeps all 17 and the list stays on page 3.
    QTest::newRow("cancelled") << "3" << 0 << "cancel_Btn" << -1 << "3/3" << 0;
}

void TestTrainRecord::deleteOneRecord()
{
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(int, deletedN);
    QVERIFY(m_db->addTrainings(17));
    Page records;
    records.widget().slotCheckUserChanged(PatientId);
    records.goTo(page);

    DialogCloser closer;
    closer.answer(QStringLiteral("DeleteReportDialog"), answer);
    // Column 6 is the delete cell; its dialog is answered with the button named in the row.
    records.touch(row, 6);
    // Each delete shows exactly one confirmation dialog, whether it is confirmed or cancelled.
    QCOMPARE(closer.count(QStringLiteral("DeleteReportDialog")), 1);

    QStringList expected = newestFirst(16, 17);
    expected.removeOne(startTimeText(deletedN));
    // The record and report tables must lose the same start time.
    QCOMPARE(Database::startTimes(QStringLiteral("TrainRecordTable")), expected);
    QCOMPARE(Database::startTimes(QStringLiteral("TrainReportTable")), expected);
    QTEST(records.indicator(), "indicator");
    QFETCH(int, newestShown);
    QCOMPARE(records.column(1).first(), startTimeText(newestShown));
}

void TestTrainRecord::deleteTickedRecords_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("tickedRows");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<int>>("deletedN");
    QTest::addColumn<QString>("indicator");
    QTest::addColumn<int>("rowsShown");

    // Rows 0, 2 and 5 of page 1 are trainings 16, 14 and 11; 14 records remain, still on two
    // pages.
    QTest::newRow("three of page 1") << "1" << QList<int>{0, 2, 5} << false << "confirm_Btn"
                                     << QList<int>{16, 14, 11} << "1/2" << 8;
    QTest::newRow("all of page 1") << "1" << QList<int>{} << true << "confirm_Btn"
                                   << QList<int>{16, 15, 14, 13, 12, 11, 10, 9} << "1/2" << 8;
    QTest::newRow("all of page 3") << "3" << QList<int>{} << true << "confirm_Btn" << QList<int>{0} << "2/2" << 8;
    // Deleting 8 to 1 leaves 16 to 9 and 0, still two pages, yet the emptied page 2 gives way to
    // page 1.
    QTest::newRow("all of page 2") << "2" << QList<int>{} << true << "confirm_Btn"
                                   << QList<int>{8, 7, 6, 5, 4, 3, 2, 1} << "1/2" << 8;
    // A cancelled delete removes nothing, and the list stays on 1/3.
    QTest::newRow("cancelled") << "1" << QList<int>{1, 3} << false << "cancel_Btn" << QList<int>{} << "1/3" << 8;
    // Even with nothing ticked, the confirmation appears once and deletes nothing.
    QTest::newRow("nothing ticked") << "2" << QList<int>{} << false << "confirm_Btn" << QList<int>{} << "2/3" << 8;
}

// Ticked records go together with their reports; a page they empty gives way
// to the page before it.
void TestTrainRecord::deleteTickedRecords()
{
    QFETCH(QString, page);
    QFETCH(QList<int>, tickedRows);
    QFETCH(bool, selectAll);
    QFETCH(QString, answer);
    QFETCH(QList<int>, deletedN);
    QVERIFY(m_db->addTrainings(17));
    Page records;
    records.widget().slotCheckUserChanged(PatientId);
    records.goTo(page);
    for (int row : tickedRows)
        records.tick(row);
    // Select all covers only the current page, as the all-of-page rows show by their deleted
    // trainings.
    if (selectAll)
        records.press("allSelect_CheckBox");

    DialogCloser closer;
    closer.answer(QStringLiteral("DeleteReportDialog"), answer);
    records.press("delete_Btn");
    QCOMPARE(closer.count(QStringLiteral("DeleteReportDialog")), 1);

    QStringList expected = newestFirst(16, 17);
    for (int n : deletedN)
        expected.removeOne(startTimeText(n));
    QCOMPARE(Database::startTimes(QStringLiteral("TrainRecordTable")), expected);
    QCOMPARE(Database::startTimes(QStringLiteral("TrainReportTable")), expected);
    QTEST(records.indicator(), "indicator");
    QTEST(int(records.column(1).size()), "rowsShown");
    // The select-all box is cleared after a delete, after a cancelled one too.
    QVERIFY(!records.widget().findChild<QCheckBox *>(QStringLiteral("allSelect_CheckBox"))->isChecked());
    if (answer == QLatin1String("confirm_Btn")) {
        // After a confirmed delete no row keeps a tick; every row has a box because each page
        // shown afterwards has eight rows.
        for (int row = 0; row < 8; ++row)
            QVERIFY(!qobject_cast<QCheckBox *>(records.table()->cellWidget(row, 0))->isChecked());
    }
}

void TestTrainRecord::otherPatientAtTheSameTime_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("recordDeleteFails");
    QTest::addColumn<QList<int>>("deletedN");

    QTest::newRow("open") << "open" << false << QList<int>{};
    QTest::newRow("delete one") << "delete one" << false << QList<int>{2};
    QTest::newRow("delete ticked") << "delete ticked" << false << QList<int>{2, 0};
    QTest::newRow("delete one, record stays") << "delete one" << true << QList<int>{};
    QTest::newRow("delete ticked, records stay") << "delete ticked" << true << QList<int>{};
}

// Another patient's trainings that started in the same seconds are neither
// opened nor deleted with the listed patient's; a report goes only with its
// record.
void TestTrainRecord::otherPatientAtTheSameTime()
{
    QFETCH(QString, action);
    QFETCH(bool, recordDeleteFails);
    QFETCH(QList<int>, deletedN);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    ST_PatientMsg other;
    other.ID = OtherPatientId;
    other.name = OtherPatientName;
    // Only here is the other patient written to PatientTable, with its own name.
    QVERIFY(db->insertRowTable(QStringLiteral("PatientTable"), patientMsgToVariantMap(other)));
    // The other patient's rows come first in the tables.
    for (int n = 0; n < 3; ++n) {
        // Its reports use part 3 and mode 0, which open TrainReportTwoTwo, so the class of the
        // opened dialog tells whose report was shown.
        ST_TrainReport otherReport = report(n, OtherPatientId, 3, 0);
        otherReport.name = OtherPatientName;
        QVERIFY(m_db->addTraining(
            record(n, OtherPatientId, QStringLiteral("被动"), QStringLiteral("垂直上肢")), otherReport));
    }
    QVERIFY(m_db->addTrainings(3));
    if (recordDeleteFails) {
        // The trigger makes every record delete fail; the listed patient's reports must then stay
        // as well, as the expected rows below require.
        QVERIFY(db->exec(QStringLiteral("create trigger KeepRecords before delete on TrainRecordTable "
                                        "begin select raise(abort, 'records are kept'); end")));
    }
    QStringList expected;
    // The other patient's three rows always stay; the listed patient's rows stay unless they were
    // deleted.
    for (int n = 0; n < 3; ++n) {
        expected << QStringLiteral("%1 %2").arg(OtherPatientId).arg(startTimeText(n));
        if (!deletedN.contains(n))
            expected << QStringLiteral("%1 %2").arg(PatientId).arg(startTimeText(n));
    }
    expected.sort();
    Page page;
    page.widget().slotCheckUserChanged(PatientId);
    QCOMPARE(page.column(1), newestFirst(2, 3));

    DialogCloser closer;
    closer.answer(QStringLiteral("DeleteReportDialog"), QStringLiteral("confirm_Btn"));
    for (const char *dialog : ReportClasses)
        closer.answer(QString::fromLatin1(dialog), QStringLiteral("close_Btn"),
                      {QStringLiteral("name_Label")});
    if (action == QLatin1String("open")) {
        // Row 0 is the patient's training 2, whose start time the other patient's training 2
        // shares.
        page.touch(0, 5);
        QCOMPARE(closer.seen().size(), 1);
        QCOMPARE(closer.seen().first().className, QStringLiteral("TrainReport"));
        QCOMPARE(closer.seen().first().texts.value(QStringLiteral("name_Label")), PatientName);
    } else if (action == QLatin1String("delete one")) {
        // Deletes row 0, which is training 2.
        page.touch(0, 6);
    } else {
        // Rows 0 and 2 are trainings 2 and 0.
        page.tick(0);
        page.tick(2);
        page.press("delete_Btn");
    }

    QCOMPARE(Database::patientsAndTimes(QStringLiteral("TrainRecordTable")), expected);
    QCOMPARE(Database::patientsAndTimes(QStringLiteral("TrainReportTable")), expected);
    // A failed delete leaves all three rows listed.
    QCOMPARE(page.column(1).size(), 3 - deletedN.size());
}

// A training the emergency stop ended says so in the list; the others show
// their mode alone.
void TestTrainRecord::emergencyEndMarkedInTheList()
{
    QVERIFY(m_db->addTrainings(1));
    // Training 5 is newer than 0, so it shows in row 0, with the emergency mark after its mode.
    ST_TrainRecord stopped = record(5, PatientId, QStringLiteral("主动"), QStringLiteral("下肢"));
    stopped.endReason = E_END_EMERGENCY;
    QVERIFY(m_db->addTraining(stopped, report(5, PatientId, 1, 1)));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);
    page.tick(1);
    QCOMPARE(page.column(3).size(), 2);
    QCOMPARE(page.column(3).first(), QStringLiteral("主动 · 急停"));
    QVERIFY(!page.column(3).last().contains(QStringLiteral("急停")));
}

void TestTrainRecord::storedNamesInInterfaceLanguage_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("storedMode");
    QTest::addColumn<QString>("storedPart");
    QTest::addColumn<QString>("shownMode");
    QTest::addColumn<QString>("shownPart");

    // With the Chinese interface, names saved in several older English spellings show as the
    // Chinese name.
    QTest::newRow("zh: older English") << false << "Active" << "Horizontal Limb" << "主动" << "水平上肢";
    QTest::newRow("zh: older English 2") << false << "Passive&Active" << "Upper and Lower" << "主被动" << "上下肢";
    QTest::newRow("zh: older English 3") << false << "Passive& Active" << "Upper and lower limb" << "主被动"
                                         << "上下肢";
    QTest::newRow("zh: this console's English") << false << "Active-passive" << "Horizontal upper limb" << "主被动"
                                                << "水平上肢";
    QTest::newRow("zh: this console's English 2") << false << "Upper drives lower" << "Upper and lower limbs"
                                                  << "上肢带下肢" << "上下肢";
    QTest::newRow("zh: Chinese") << false << "等速" << "垂直上肢" << "等速" << "垂直上肢";
    // Names the lookups don't know are shown as stored.
    QTest::newRow("zh: unknown") << false << "自定义" << "左臂" << "自定义" << "左臂";
    // Names are looked up only among their own kind, so a mode name stored as the part and a part
    // name stored as the mode stay unchanged.
    QTest::newRow("zh: a mode name is no part") << false << "Lower Limb" << "Assisted" << "Lower Limb"
                                                << "Assisted";
    // With the English translator, Chinese names and older English spellings all show in the
    // English that EnglishTexts gives.
    QTest::newRow("en: Chinese") << true << "主动" << "水平上肢" << "Active" << "Horizontal upper limb";
    QTest::newRow("en: Chinese 2") << true << "主被动" << "下肢" << "Active-passive" << "Lower limb";
    QTest::newRow("en: older English") << true << "Passive&Active" << "Lower Limb" << "Active-passive"
                                       << "Lower limb";
    QTest::newRow("en: older English 2") << true << "Assisted" << "Upper and lower limb" << "Assisted"
                                         << "Upper and lower limbs";
    QTest::newRow("en: older English 3") << true << "Isokinetic" << "Vertical Limb" << "Isokinetic"
                                         << "Vertical upper limb";
    QTest::newRow("en: unknown") << true << "自定义" << "Arm" << "自定义" << "Arm";
}

// Names are stored in the language of the moment they were saved; the list
// shows them in the language of now, and follows a change of language.
void TestTrainRecord::storedNamesInInterfaceLanguage()
{
    QFETCH(bool, english);
    QFETCH(QString, storedMode);
    QFETCH(QString, storedPart);
    QVERIFY(m_db->addTrainings(2));
    QVERIFY(m_db->addTraining(record(5, PatientId, storedMode, storedPart), report(5, PatientId, 1, 1)));
    Page page;
    page.widget().slotCheckUserChanged(PatientId);
    // Ticks the middle row before the language changes, so the check below can tell whether the
    // change keeps it.
    page.tick(1);

    EnglishTexts translator;
    // The Chinese rows install nothing, so the interface stays in the source language.
    if (english)
        QVERIFY(qApp->installTranslator(&translator));
    // Removed when the function returns, also when a failed check returns early.
    const auto restore = qScopeGuard([&translator] { qApp->removeTranslator(&translator); });
    QFETCH(QString, shownMode);
    QFETCH(QString, shownPart);
    QTRY_COMPARE(page.column(3).first(), shownMode); // after the language-change event
    QCOMPARE(page.column(4).first(), shownPart);
    // After the language change all three rows, the tick, the page indicator and the patient name
    // remain.
    QCOMPARE(page.column(3).size(), 3);
    QVERIFY(qobject_cast<QCheckBox *>(page.table()->cellWidget(1, 0))->isChecked());
    QCOMPARE(page.labelText("trainRecordIndexPage_Label"), QStringLiteral("1/1"));
    QCOMPARE(page.labelText("name_Label"), PatientName);
}

void TestTrainRecord::namesAgreeWithReport_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("mode");
    // One row for each part and each mode in the two inclusive enum ranges.
    for (int part = E_PART_UPPER_HORIZONTAL; part <= E_PART_UPPER_VERTICAL; ++part) {
        for (int mode = E_MODE_PASSIVE; mode <= E_MODE_ACTIVE_PASSIVE; ++mode)
            QTest::addRow("part %d, mode %d", part, mode) << part << mode;
    }
}

// With the console's own translations: a record saved in either language
// shows in the list, in either language, the part and mode names its report
// shows; in English they are English.
void TestTrainRecord::namesAgreeWithReport()
{
    QFETCH(int, part);
    QFETCH(int, mode);
    QTranslator english;
    // Loads the real English translation file from the install directory, not EnglishTexts.
    QVERIFY(english.load(m_dir->filePath(QStringLiteral("Velmorant_EN.qm"))));
    const auto restore = qScopeGuard([&english] { qApp->removeTranslator(&english); });

    // Saved once under each language, with the names the report stores.
    for (int n = 0; n < 2; ++n) {
        // Training 0 is saved with the names given under no translator and training 1 with the
        // translator installed, so the two store different languages.
        if (n == 1)
            QVERIFY(qApp->installTranslator(&english));
        QVERIFY(m_db->addTraining(record(n, PatientId, TrainingTypes::trainModeName(mode), ReportFigures::partName(part)),
                                  report(n, PatientId, part, mode)));
    }
    for (const bool inEnglish : {false, true}) {
        // Removing first makes each pass start without the translator; when it is not installed,
        // this changes nothing.
        qApp->removeTranslator(&english);
        if (inEnglish)
            QVERIFY(qApp->installTranslator(&english));
        Page page;
        page.widget().slotCheckUserChanged(PatientId);
        DialogCloser closer;
        for (const char *dialog : ReportClasses)
            closer.answer(QString::fromLatin1(dialog), QStringLiteral("close_Btn"),
                          {QStringLiteral("trainPart_Label"), QStringLiteral("trainMode_Label")});
        // Row 0 is training 1, saved in English; row 1 is training 0.
        for (int row = 0; row < 2; ++row) {
            const QString listedMode = page.column(3).value(row);
            const QString listedPart = page.column(4).value(row);
            page.touch(row, 5);
            QCOMPARE(closer.seen().size(), row + 1);
            // The listed names must equal the ones the opened report shows and the ones
            // TrainingTypes gives now, in whichever language they were stored.
            QCOMPARE(listedPart, closer.seen().last().texts.value(QStringLiteral("trainPart_Label")));
            QCOMPARE(listedMode, closer.seen().last().texts.value(QStringLiteral("trainMode_Label")));
            QCOMPARE(listedPart, TrainingTypes::trainPartName(part));
            QCOMPARE(listedMode, TrainingTypes::trainModeName(mode));
            if (inEnglish) {
                // In English the part must differ from its untranslated source name, and the mode
                // must begin with an ASCII character.
                QVERIFY2(listedPart != QString::fromUtf8(TrainingTypes::trainPartSourceName(part)), qPrintable(listedPart));
                QVERIFY2(listedMode.at(0).unicode() < 0x80, qPrintable(listedMode));
            }
        }
    }
}

// The column captions stand over their columns and the page fits its
// place on the patient page, in both languages.
void TestTrainRecord::pageLayout()
{
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    // Applies the installed style sheet so that sizes follow it; the guard clears it afterwards.
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // Trainings 40 and 41 are the newest, so rows 0 and 1 show their mixed-language names; with
    // nine more, the 11 records make two pages.
    QVERIFY(m_db->addTraining(record(40, PatientId, QStringLiteral("Passive&Active"), QStringLiteral("上下肢")),
                              report(40, PatientId, 2, 7)));
    QVERIFY(m_db->addTraining(record(41, PatientId, QStringLiteral("上肢带下肢"), QStringLiteral("Horizontal Limb")),
                              report(41, PatientId, 0, 2)));
    QVERIFY(m_db->addTrainings(9));
    const QString renders = qEnvironmentVariable("VELMORANT_RECORDS_RENDERS");
    EnglishTexts translator;
    const auto restoreLanguage = qScopeGuard([&translator] { qApp->removeTranslator(&translator); });
    // Caption label names in column order, 0 to 6.
    const char *const captions[] = {"select_Label",      "trainDate_Label", "trainTime_Caption", "trainMode_Caption",
                                    "trainPart_Caption", "view_Label",      "deleteCaption_Label"};

    for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
        // The first pass runs without a translator, the second with EnglishTexts installed.
        if (language == QLatin1String("en"))
            QVERIFY(qApp->installTranslator(&translator));
        Page page;
        page.widget().slotCheckUserChanged(PatientId);
        page.tick(1);
        // Waits for the page to be exposed, so the geometry read below is final.
        QVERIFY(QTest::qWaitForWindowExposed(&page.widget()));
        QVERIFY(page.widget().minimumSizeHint().width() <= 1240);
        QVERIFY(page.widget().minimumSizeHint().height() <= 860);
        QTableWidget *table = page.table();
        for (int column = 0; column < 7; ++column) {
            auto *caption = page.widget().findChild<QLabel *>(QString::fromLatin1(captions[column]));
            // Both left edges are mapped into page coordinates; they may differ by at most 1
            // pixel.
            const int tableX = table->mapTo(&page.widget(), QPoint(table->columnViewportPosition(column), 0)).x();
            const int captionX = caption->mapTo(&page.widget(), QPoint(0, 0)).x();
            QVERIFY2(qAbs(tableX - captionX) <= 1, captions[column]);
            // The caption's text must need no more width than the caption has.
            QVERIFY2(caption->sizeHint().width() <= caption->width(), captions[column]);
        }
        // Eight rows fill the viewport exactly: the bottom of row 7 is the bottom of the viewport.
        QCOMPARE(table->rowViewportPosition(7) + table->rowHeight(7), table->viewport()->height());
        // The longest part and mode names are read whole in their cells.
        const QFontMetrics metrics(table->font());
        for (int row = 0; row < 2; ++row) {
            for (int column : {3, 4}) {
                const QString text = table->item(row, column)->text();
                // 8 pixels of the column are kept as margin.
                const int room = table->columnWidth(column) - 8;
                // Measured with word wrap only if the table wraps; the text fits when the needed
                // rectangle lies within the room and the row height.
                const QRect needed = metrics.boundingRect(QRect(0, 0, room, table->rowHeight(row)),
                                                          Qt::AlignCenter | (table->wordWrap() ? Qt::TextWordWrap : 0),
                                                          text);
                QVERIFY2(needed.width() <= room && needed.height() <= table->rowHeight(row), qPrintable(text));
            }
        }

        DeleteReportDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Every label of the delete dialog must show its text whole in this language.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        // Images are written only when the renders variable names a directory.
        if (!renders.isEmpty()) {
            page.widget().grab().save(QDir(renders).filePath(QStringLiteral("trainrecord-%1.png").arg(language)));
            dialog.grab().save(QDir(renders).filePath(QStringLiteral("deletereportdialog-%1.png").arg(language)));
            // Next goes to page 2, which holds the 3 oldest records, and that page is rendered as
            // the last one.
            page.press("trainRecordBackPage_btn");
            page.widget().grab().save(QDir(renders).filePath(QStringLiteral("trainrecord-%1-last.png").arg(language)));
        }
    }
}

QTEST_MAIN(TestTrainRecord)
#include "tst_trainrecord.moc"
