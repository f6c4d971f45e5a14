// A patient's progress over the trainings: the statements read only that
// patient's reports, oldest first, for each range; the table export is valid
// CSV for spreadsheet programs; the progress page opened from the records page
// charts the patient's figures as the report shows them, tells when there is
// nothing to chart, and exports the table through its file chooser. With
// VELMORANT_PROGRESS_RENDERS set the page is also written there as PNG, in
// Chinese and English.

#include "app/languagemanager.h"
#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "data/progresschart.h"
#include "data/progressdialog.h"
#include "data/progressqueries.h"
#include "data/progressseries.h"
#include "data/trainingcsv.h"
#include "data/trainrecord.h"
#include "noticeanswerer.h"
#include "testinstalldir.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QCategoryAxis>
#include <QChart>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace QtCharts;

namespace {

const int PatientId = 100003;
const int OtherPatientId = 100004;
const int EmptyPatientId = 100005;
const QString PatientName = QStringLiteral("李四");
const int Trainings = 40;

// Training n of the patient started n days after the first, at 08:00; the
// other patient trained at the same times and once after the patient's last.
QString startTimeText(int n)
{
    return QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addDays(n).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDate dayOf(int n)
{
    return QDate(2024, 1, 1).addDays(n);
}

// Every third training is assisted (its time pie splits 30 : 10), the others
// active; odd ones are lower-limb trainings, even ones horizontal upper-limb.
// Every patient's left share is 60 %.
ST_TrainReport report(int n, int patient)
{
    ST_TrainReport report;
    report.ID = patient;
    report.name = PatientName;
    report.trainMode = n % 3 == 0 ? 2 : 1;
    report.bodyIndex = n % 2 == 1 ? 1 : 0;
    report.trainTime = 60 * (n + 1) + 30;
    report.upLimpLength = 1.25f * n;
    report.downLimpLength = 10;
    report.averageSpeed = 20 + n;
    report.maxSpeed = 40 + n;
    report.activeTime = 30;
    report.passiveTime = 10;
    report.spasmTimes = n % 4;
    report.leftBalance = 60;
    report.rightBalance = 40;
    report.maxResistance = 5;
    report.averangeResistance = 2.5f;
    report.minResistance = 1;
    report.startTimeStr = startTimeText(n);
    report.endReason = n == 0 ? E_END_EMERGENCY : E_END_TIME_UP;
    return report;
}

ST_TrainRecord recordOf(const ST_TrainReport &report)
{
    ST_TrainRecord record;
    record.ID = quint32(report.ID);
    record.startTimeStr = report.startTimeStr;
    record.startTime = QDateTime::fromString(report.startTimeStr, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    record.trainTime = report.trainTime / 60;
    record.bodyPart = QStringLiteral("下肢");
    record.trainMode = QStringLiteral("主动");
    return record;
}

// Some lower-limb trainings are stored as an older console stored it:
// without a report version, the right foot's share as leftBalance.
bool addTraining(const ST_TrainReport &report)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    QVariantMap reportRow = trainReportToVariantMap(report);
    if (report.bodyIndex == E_PART_LOWER && report.startTimeStr.mid(8, 2).toInt() % 4 == 1) {
        reportRow.remove(QStringLiteral("reportVersion"));
        reportRow.insert(QStringLiteral("leftBalance"), report.rightBalance);
        reportRow.insert(QStringLiteral("rightBalance"), report.leftBalance);
    }
    return db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(recordOf(report)))
           && db->insertRowTable(QStringLiteral("TrainReportTable"), reportRow);
}

// The two patients' trainings, written in a shuffled order (the statements
// must sort them).
bool addTrainings()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    bool ok = db->beginTransaction();
    for (int i = 0; i < Trainings && ok; ++i)
        ok = addTraining(report((i * 7) % Trainings, PatientId));
    for (int n : {0, 1, 2, 20, Trainings + 5})
        ok = ok && addTraining(report(n, OtherPatientId));
    return db->commitTransaction() && ok;
}

bool addPatient(int id, const QString &name)
{
    ST_PatientMsg patient;
    patient.ID = quint32(id);
    patient.name = name;
    return CDatabaseInterface::getInstance()->insertRowTable(QStringLiteral("PatientTable"),
                                                             patientMsgToVariantMap(patient));
}

QStringList startTimes(const QVector<ST_TrainReport> &reports)
{
    QStringList times;
    for (const ST_TrainReport &report : reports)
        times << QStringLiteral("%1 %2").arg(report.ID).arg(report.startTimeStr);
    return times;
}

QStringList expectedTimes(int first, int last)
{
    QStringList times;
    for (int n = first; n <= last; ++n)
        times << QStringLiteral("%1 %2").arg(PatientId).arg(startTimeText(n));
    return times;
}

// The figures of training n as its report shows them: minutes, metres of both
// cranks, speeds, the time pie's active share, spasms, the left and right
// slices of the balance pie.
QVector<double> shownFigures(int n)
{
    return {n + 1.5, 10 + 1.25 * n, 20.0 + n, 40.0 + n, n % 3 == 0 ? 75.0 : 100.0, double(n % 4), 60.0, 40.0};
}

// Runs the action once a modal dialog of the class is up (the code under
// test waits in exec() meanwhile).
void whenModalOf(const char *className, const std::function<void(QWidget *)> &action)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, className, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(className))
            return;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start();
}

QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The rows Python's csv module reads from the file (UTF-8 behind a BOM, the
// spreadsheet dialect).
QList<QStringList> readByPython(const QString &path)
{
    QProcess process;
    process.start(python(), {QStringLiteral("-c"),
                             QStringLiteral("import csv, json, sys\n"
                                            "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                            "    print(json.dumps(list(csv.reader(f, dialect='excel'))))\n"),
                             path});
    process.waitForFinished(30000);
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

QPushButton *button(QWidget *widget, const char *name)
{
    return widget->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queryReadsOnlyThePatientOldestFirst_data();
    void queryReadsOnlyThePatientOldestFirst();
    void csvRecordQuotesWhatMustBe_data();
    void csvRecordQuotesWhatMustBe();
    void csvReadsBackInSpreadsheetDialect();
    void csvNameNeverAFormula_data();
    void csvNameNeverAFormula();
    void dateLabelsNeverCrowd_data();
    void dateLabelsNeverCrowd();
    void outlineKeepsTheLinesShape_data();
    void outlineKeepsTheLinesShape();
    void pageFromRecordsChartsAndExports();
    void pageWithoutTrainingsSaysSo();
    void pageRenders();

private:
    std::unique_ptr<TestInstallDir> m_dir;
};

void TestProgress::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_dir->openDatabase());
    QVERIFY(addPatient(PatientId, PatientName));
    QVERIFY(addPatient(OtherPatientId, QStringLiteral("王五")));
    QVERIFY(addPatient(EmptyPatientId, QStringLiteral("赵六")));
    QVERIFY(addTrainings());
}

void TestProgress::cleanupTestCase()
{
    m_dir.reset();
}

void TestProgress::queryReadsOnlyThePatientOldestFirst_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");

    using Range = ProgressQueries::Range;
    QTest::newRow("last 10") << int(Range::E_LAST) << 10 << QDate() << QDate() << expectedTimes(30, 39);
    QTest::newRow("last 30") << int(Range::E_LAST) << 30 << QDate() << QDate() << expectedTimes(10, 39);
    QTest::newRow("last 50 of 40") << int(Range::E_LAST) << 50 << QDate() << QDate() << expectedTimes(0, 39);
    QTest::newRow("all") << int(Range::E_ALL) << 0 << QDate() << QDate() << expectedTimes(0, 39);
    QTest::newRow("dates, both days included") << int(Range::E_DATES) << 0 << dayOf(5) << dayOf(9)
                                               << expectedTimes(5, 9);
    QTest::newRow("dates given backwards") << int(Range::E_DATES) << 0 << dayOf(9) << dayOf(5)
                                           << expectedTimes(5, 9);
    QTest::newRow("one day") << int(Range::E_DATES) << 0 << dayOf(20) << dayOf(20) << expectedTimes(20, 20);
    QTest::newRow("days without trainings") << int(Range::E_DATES) << 0 << dayOf(41) << dayOf(60)
                                            << QStringList();
}

void TestProgress::queryReadsOnlyThePatientOldestFirst()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);

    const ProgressQueries::Range range{ProgressQueries::Range::E_KIND(kind), count, from, to};
    QVector<ST_TrainReport> reports;
    QVERIFY(ProgressQueries::trainings(PatientId, range, ProgressQueries::E_TABLE_COLUMNS, &reports));
    QCOMPARE(startTimes(reports), expected);
    // The figures come with the rows.
    for (const ST_TrainReport &read : reports) {
        const ST_TrainReport stored = report(dayOf(0).daysTo(QDate::fromString(read.startTimeStr.left(10),
                                                                               QStringLiteral("yyyy-MM-dd"))),
                                             PatientId);
        QCOMPARE(read.name, stored.name);
        QCOMPARE(read.maxSpeed, stored.maxSpeed);
        QCOMPARE(read.upLimpLength, stored.upLimpLength);
        QCOMPARE(read.minResistance, stored.minResistance);
        QCOMPARE(read.bodyIndex, stored.bodyIndex);
    }
}

void TestProgress::csvRecordQuotesWhatMustBe_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QStringList{"a", "1.5"} << QByteArray("a,1.5\r\n");
    QTest::newRow("comma") << QStringList{"a,b", "c"} << QByteArray("\"a,b\",c\r\n");
    QTest::newRow("quote") << QStringList{"say \"hi\""} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    QTest::newRow("line feed") << QStringList{"one\ntwo"} << QByteArray("\"one\ntwo\"\r\n");
    QTest::newRow("carriage return") << QStringList{"one\rtwo"} << QByteArray("\"one\rtwo\"\r\n");
    QTest::newRow("chinese") << QStringList{QStringLiteral("张三")} << QString::fromUtf8("张三\r\n").toUtf8();
    QTest::newRow("empty values") << QStringList{"", "", ""} << QByteArray(",,\r\n");
}

void TestProgress::csvRecordQuotesWhatMustBe()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TrainingCsv::record(fields), bytes);
}

// A table of awkward names, written under a locale with a decimal comma,
// read back as a spreadsheet program would.
void TestProgress::csvNameNeverAFormula_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << QStringLiteral("张三") << QStringLiteral("张三");
    QTest::newRow("inner equals sign") << QStringLiteral("A=B") << QStringLiteral("A=B");
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"x\")") << QStringLiteral("'=HYPERLINK(\"x\")");
    QTest::newRow("plus") << QStringLiteral("+1") << QStringLiteral("'+1");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(1)") << QStringLiteral("'@SUM(1)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
}

// A patient's name is typed by hand: in the table it stays a text, whatever
// it begins with, while the numbers stay numbers.
void TestProgress::csvNameNeverAFormula()
{
    QFETCH(QString, name);
    ST_TrainReport report;
    report.ID = 100001;
    report.name = name;
    report.startTimeStr = QStringLiteral("2026-01-02 03:04:05");
    const QStringList cells = TrainingCsv::row(report);
    QFETCH(QString, cell);
    QCOMPARE(cells.at(1), cell);
    QCOMPARE(cells.at(0), QStringLiteral("100001"));
}

void TestProgress::csvReadsBackInSpreadsheetDialect()
{
    if (python().isEmpty())
        QSKIP("python3 is not installed");
    const QStringList names = {QStringLiteral("王, 小明"), QStringLiteral("\"阿强\" Li"),
                               QStringLiteral("two\r\nlines"), QStringLiteral("张三"), QString()};
    QVector<ST_TrainReport> trainings;
    for (int i = 0; i < names.size(); ++i) {
        trainings << report(i, PatientId);
        trainings.last().name = names.at(i);
    }
    trainings.last().trainMode = 99; // a mode without a name: an empty field

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = TrainingCsv::write(&buffer, trainings);
    QLocale::setDefault(previous);
    QVERIFY(written);

    const QByteArray bytes = buffer.data();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every line end outside the quoted name is CRLF.
    QCOMPARE(bytes.count("\r\n"), 1 + trainings.size() + 1);
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    const QString path = m_dir->filePath(QStringLiteral("tricky.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QList<QStringList> rows = readByPython(path);
    QCOMPARE(rows.size(), 1 + trainings.size());
    QCOMPARE(rows.first(), TrainingCsv::header());
    for (int i = 0; i < trainings.size(); ++i) {
        const QStringList &row = rows.at(i + 1);
        QCOMPARE(row.size(), rows.first().size());
        QCOMPARE(row.at(0), QString::number(PatientId));
        QCOMPARE(row.at(1), names.at(i));
        QCOMPARE(row.at(2), dayOf(i).toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(row.at(3), QStringLiteral("08:00:00"));
        QCOMPARE(row.at(4), QString::number(60 * (i + 1) + 30));
        QCOMPARE(row.at(13), QString::number(1.25 * i, 'f', 2));
        QCOMPARE(row.at(18), QStringLiteral("2.5"));
    }
    QCOMPARE(rows.at(1).at(5), QStringLiteral("助力"));
    QCOMPARE(rows.at(1).at(6), QStringLiteral("水平上肢"));
    QCOMPARE(rows.at(2).at(6), QStringLiteral("下肢"));
    QCOMPARE(rows.last().at(5), QString());
    // The patient's left and right share, whatever the part.
    QCOMPARE(rows.at(1).mid(11, 2), (QStringList{"60", "40"}));
    QCOMPARE(rows.at(2).mid(11, 2), (QStringList{"60", "40"}));
    QCOMPARE(rows.at(1).last(), QStringLiteral("急停结束"));
    QCOMPARE(rows.at(2).last(), QStringLiteral("训练时间到"));
}

void TestProgress::dateLabelsNeverCrowd_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("labels");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("four: each") << 4 << 4;
    QTest::newRow("five: every second") << 5 << 3;
    QTest::newRow("seven: every second") << 7 << 4;
    QTest::newRow("nine") << 9 << 5;
    QTest::newRow("10000") << 10000 << 5;
}

// Neighbouring labels of a short series would print over each other.
void TestProgress::dateLabelsNeverCrowd()
{
    QFETCH(int, count);
    QTEST(ProgressChart::dateLabelCount(count), "labels");
    const int labels = ProgressChart::dateLabelCount(count);
    // The labelled trainings lie at least two apart once not every one is labelled.
    if (labels > 1 && labels < count)
        QVERIFY(double(count - 1) / (labels - 1) >= 2.0);
}

void TestProgress::outlineKeepsTheLinesShape_data()
{
    QTest::addColumn<QVector<int>>("speeds");
    QTest::addColumn<int>("buckets");

    QVector<int> spike(1000, 0);
    spike[517] = 99;
    QVector<int> dips(1001, 50);
    dips[2] = 3;
    dips[998] = 1;
    QVector<int> saw(10000);
    for (int i = 0; i < saw.size(); ++i)
        saw[i] = (i * 37) % 101;
    QTest::newRow("few trainings: every one") << QVector<int>{5, 9, 1, 7, 3, 8, 2, 6, 4, 0} << 5;
    QTest::newRow("a spike") << spike << 10;
    QTest::newRow("dips near both ends") << dips << 7;
    QTest::newRow("10000 trainings") << saw << 600;
}

// Of every run of trainings that shares a column the outline keeps the
// first, the last, the lowest and the highest, in order.
void TestProgress::outlineKeepsTheLinesShape()
{
    QFETCH(QVector<int>, speeds);
    QFETCH(int, buckets);
    QVector<ST_TrainReport> reports(speeds.size());
    for (int i = 0; i < speeds.size(); ++i)
        reports[i].averageSpeed = speeds.at(i);
    const ProgressSeries series(reports);
    const QVector<QPointF> outline = series.outline(ProgressSeries::E_AVERAGE_SPEED, buckets);
    if (speeds.size() <= 4 * buckets) {
        QCOMPARE(outline, series.points(ProgressSeries::E_AVERAGE_SPEED));
        return;
    }
    QVERIFY(outline.size() <= 4 * buckets);
    QSet<int> kept;
    for (int i = 0; i < outline.size(); ++i) {
        const int x = int(outline.at(i).x());
        QVERIFY(i == 0 || x > outline.at(i - 1).x());
        QCOMPARE(outline.at(i).y(), double(speeds.at(x)));
        kept.insert(x);
    }
    for (int b = 0; b < buckets; ++b) {
        const int first = speeds.size() * b / buckets;
        const int end = speeds.size() * (b + 1) / buckets;
        const auto [low, high] = std::minmax_element(speeds.begin() + first, speeds.begin() + end);
        QVERIFY(kept.contains(first) && kept.contains(end - 1));
        QVERIFY2(kept.contains(int(low - speeds.begin())) && kept.contains(int(high - speeds.begin())),
                 qPrintable(QStringLiteral("column %1").arg(b)));
    }
}

// The records page opens the listed patient's progress: the last 30
// trainings charted with the figures their reports show; all of them and a
// date range on request; the table of the trainings shown written where the
// chooser says.
void TestProgress::pageFromRecordsChartsAndExports()
{
    TrainRecord page;
    page.resize(1240, 860);
    page.show();
    page.slotCheckUserChanged(PatientId);

    const QString path = m_dir->filePath(QStringLiteral("usb/progress"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("usb"))));
    QString proposed;
    QStringList failures;
    int shownCount = 0;
    NoticeAnswerer answerer;
    whenModalOf("ProgressDialog", [&](QWidget *modal) {
        auto *dialog = qobject_cast<ProgressDialog *>(modal);
        auto check = [&](bool ok, const QString &what) {
            if (!ok)
                failures << what;
        };
        check(dialog->isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen"),
              QStringLiteral("not active"));
        check(dialog->findChild<QLabel *>(QStringLiteral("name_Label"))->text() == PatientName,
              QStringLiteral("name"));
        shownCount = dialog->trainings().size();
        // Every line of every chart holds the last 30 trainings' figures.
        int measure = 0;
        for (int c = 0; c < ProgressDialog::chartCount(); ++c) {
            ProgressChart *chart = dialog->chart(c);
            for (int l = 0; l < chart->chart()->series().size(); ++l, ++measure) {
                const QVector<QPointF> points = chart->line(l)->pointsVector();
                check(points.size() == 30, QStringLiteral("points of line %1").arg(measure));
                for (int i = 0; i < points.size(); ++i) {
                    const double expected = shownFigures(10 + i).at(measure);
                    check(qFuzzyCompare(points.at(i).y() + 1, expected + 1) && points.at(i).x() == i,
                          QStringLiteral("line %1 point %2: %3, expected %4")
                              .arg(measure).arg(i).arg(points.at(i).y()).arg(expected));
                }
            }
            check(chart->dateAxis()->categoriesLabels().first() == startTimeText(10).left(10)
                      && chart->dateAxis()->categoriesLabels().last() == startTimeText(39).left(10),
                  QStringLiteral("date labels"));
        }
        check(measure == 8, QStringLiteral("eight lines"));

        button(dialog, "all_Btn")->click();
        check(dialog->trainings().size() == Trainings && dialog->chart(0)->line(0)->count() == Trainings,
              QStringLiteral("all"));
        dialog->findChild<QDateEdit *>(QStringLiteral("from_DateEdit"))->setDate(dayOf(3));
        dialog->findChild<QDateEdit *>(QStringLiteral("to_DateEdit"))->setDate(dayOf(7));
        check(dialog->trainings().size() == Trainings, QStringLiteral("dates apply only when chosen"));
        button(dialog, "dates_Btn")->click();
        check(startTimes(dialog->trainings()) == expectedTimes(3, 7), QStringLiteral("date range"));
        check(dialog->chart(1)->line(0)->at(0).y() == shownFigures(3).at(1), QStringLiteral("range's distance"));

        dialog->setExportFileChooser([&](const QString &defaultName) {
            proposed = defaultName;
            return path;
        });
        button(dialog, "export_Btn")->click();
        button(dialog, "close_Btn")->click();
    });
    // A page that does not come up modal is closed after a while, failing.
    QTimer::singleShot(20000, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("ProgressDialog") && widget->isVisible()) {
                failures << QStringLiteral("the page never came up as a modal dialog");
                widget->close();
            }
        }
    });
    button(&page, "progress_Btn")->click();

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(shownCount, 30);
    QCOMPARE(proposed, PatientName + QStringLiteral("-%1-训练记录-").arg(PatientId)
                           + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("表格导出成功"));
    QFile file(path + QStringLiteral(".csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 5 + 1); // header, five trainings, the empty rest after the last CRLF
    QVERIFY(lines.at(1).startsWith(QStringLiteral("%1,%2,%3,").arg(PatientId).arg(PatientName)
                                       .arg(dayOf(3).toString(QStringLiteral("yyyy-MM-dd"))).toUtf8()));
}

// A patient without trainings, or days without any: a notice in place of the
// charts and nothing to export; a folder that cannot be written is told.
void TestProgress::pageWithoutTrainingsSaysSo()
{
    ProgressDialog dialog;
    dialog.setPatient(EmptyPatientId, QStringLiteral("赵六"), ProgressQueries::Range::all());
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("content_StackedWidget"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("empty_Page"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("empty_Label"))->text(), QStringLiteral("暂无训练记录"));
    QVERIFY(!button(&dialog, "export_Btn")->isEnabled());

    // Days without trainings of a patient who has others.
    dialog.setPatient(PatientId, PatientName, ProgressQueries::Range::dates(dayOf(41), dayOf(60)));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("empty_Page"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("empty_Label"))->text(),
             QStringLiteral("所选日期内没有训练记录"));

    // The dates offered span the trainings shown.
    dialog.setPatient(PatientId, PatientName, ProgressQueries::Range::last(10));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("charts_Page"));
    QCOMPARE(dialog.findChild<QDateEdit *>(QStringLiteral("from_DateEdit"))->date(), dayOf(30));
    dialog.setExportFileChooser([&](const QString &) { return m_dir->filePath(QStringLiteral("missing/x.csv")); });
    NoticeAnswerer answerer;
    button(&dialog, "export_Btn")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("表格文件写入失败"));

    // Cancelled: nothing written, nothing told.
    dialog.setExportFileChooser([](const QString &) { return QString(); });
    answerer.clear();
    button(&dialog, "export_Btn")->click();
    QCOMPARE(answerer.seen().size(), 0);
}

// The page under the console's style sheet, in both languages; its charts
// are drawn (their line colours show).
void TestProgress::pageRenders()
{
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const QString renders = qEnvironmentVariable("VELMORANT_PROGRESS_RENDERS");
    const auto restore = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
    });
    for (const int language : {int(E_LANGUAGE_CN), int(E_LANGUAGE_EN)}) {
        LanguageManager::getInstance()->switchLanguage(language);
        ProgressDialog dialog;
        dialog.setPatient(PatientId, PatientName, ProgressQueries::Range::all());
        dialog.resize(1920, 1080);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        int distanceGreen = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                distanceGreen += image.pixelColor(x, y) == QColor(170, 194, 4);
        }
        QVERIFY(distanceGreen > 50);
        if (!renders.isEmpty()) {
            const QString suffix = language == E_LANGUAGE_EN ? QStringLiteral("en") : QStringLiteral("cn");
            image.save(QDir(renders).filePath(QStringLiteral("progress-%1.png").arg(suffix)));
            // The charts lay themselves out from the event loop.
            dialog.setPatient(PatientId, PatientName, ProgressQueries::Range::last(ProgressDialog::FewTrainings));
            QTest::qWait(100);
            dialog.grab().save(QDir(renders).filePath(QStringLiteral("progress-last10-%1.png").arg(suffix)));
            button(&dialog, "dates_Btn")->click();
            QTest::qWait(100);
            QCalendarWidget *calendar = dialog.findChild<QDateEdit *>(QStringLiteral("from_DateEdit"))->calendarWidget();
            calendar->resize(calendar->minimumSize());
            calendar->grab().save(QDir(renders).filePath(QStringLiteral("progress-calendar-%1.png").arg(suffix)));
            dialog.grab().save(QDir(renders).filePath(QStringLiteral("progress-dates-%1.png").arg(suffix)));
            dialog.setPatient(EmptyPatientId, QStringLiteral("赵六"), ProgressQueries::Range::all());
            dialog.grab().save(QDir(renders).filePath(QStringLiteral("progress-empty-%1.png").arg(suffix)));
        }
    }
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
