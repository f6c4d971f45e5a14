/*
 * Tests the conversions between the record structs (patient, training record, report, parameters,
 * stimulation box) and QVariantMap rows, against the installation's local database. The full*
 * builders set every field to a non-default value. roundTrip checks each row's exact keys and
 * value types, and that converting back gives the same row apart from its UUID.
 * rowsKeepEveryFieldInTheDatabase inserts such rows through CDatabaseInterface and reads them back
 * with the selects the pages use. readRules pins how missing, NULL, wrongly typed or over-large
 * values are read. initTestCase opens the database before any slot, and the database slots rely on
 * that.
 */
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/datarecords.h"
#include "testinstalldir.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QtTest>

#include <functional>
#include <memory>

using RowConverter = std::function<QVariantMap(const QVariantMap &)>;
using FieldReader = std::function<QVariant(const QVariantMap &)>;
// Registering the std::function aliases as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(RowConverter)
Q_DECLARE_METATYPE(FieldReader)

namespace {

// A UUID as the rows carry it: exactly 32 lower-case hex digits, with no dashes or braces.
const QRegularExpression UuidForm(QStringLiteral("^[0-9a-f]{32}$"));

// Every field is non-default, so roundTrip's isDefault check catches any field a conversion drops.
// The number 100042 is shared with the record, report and parameters, so the database selects find
// them by it.
ST_PatientMsg fullPatient()
{
    ST_PatientMsg patient;
    patient.ID = 100042;
    patient.name = QStringLiteral("张三");
    patient.phone = QStringLiteral("13912345678");
    patient.sex = 1;
    patient.birthday = QDate(1958, 3, 9);
    patient.bodyIndex = 2;
    patient.markMsg = QStringLiteral("左侧偏瘫");
    patient.age = 66;
    return patient;
}

ST_TrainRecord fullRecord()
{
    ST_TrainRecord record;
    // This text is replaced by the conversion. roundTrip checks that the row's UUID matches
    // UuidForm, and reportRowsDifferOnlyInUuid checks that the report's differs from this text.
    record.UUID = QStringLiteral("not written");
    record.ID = 100042;
    // Whole seconds, so the time and startTimeStr describe the same moment.
    record.startTime = QDateTime(QDate(2024, 1, 2), QTime(10, 0, 5));
    record.startTimeStr = QStringLiteral("2024-01-02 10:00:05");
    record.trainTime = 15;
    record.score = 1234;
    record.bodyPart = QStringLiteral("下肢");
    record.trainMode = QStringLiteral("被动");
    record.endReason = E_END_EMERGENCY;
    return record;
}

ST_TrainReport fullReport()
{
    ST_TrainReport report;
    report.UUID = QStringLiteral("not written");
    report.ID = 100042;
    report.name = QStringLiteral("张三");
    report.sex = 1;
    report.phone = QStringLiteral("13912345678");
    report.age = 66;
    report.trainMode = 3;
    report.bodyIndex = 2;
    report.markMsg = QStringLiteral("左侧偏瘫");
    report.trainTime = 905;
    report.leftBalance = 48;
    report.rightBalance = 52;
    report.upLimpLength = 12.3f;
    report.downLimpLength = 456.78f;
    report.activeTime = 300;
    report.passiveTime = 605;
    report.spasmTimes = 2;
    report.maxResistance = 8.5f;
    report.averangeResistance = 4.1f;
    report.minResistance = 0.7f;
    report.startTimeStr = QStringLiteral("2024-01-02 10:00:05");
    report.averageSpeed = 31;
    report.maxSpeed = 58;
    report.endReason = E_END_TIME_UP;
    report.operatorName = QStringLiteral("qtmv");
    report.setSpeed = 30;
    report.setResistance = 4;
    report.trainDirection = 1;
    report.spasmProtect = 1;
    report.spasmLevel = 3;
    return report;
}

ST_TrainParam fullParam()
{
    ST_TrainParam param;
    param.ID = 100042;
    param.trainLimp = 1;
    param.trainMode = 3;
    param.trainTime = 20;
    param.trainResistance = 5;
    param.trainSpeed = 30;
    param.trainDirection = 1;
    param.spasmProtect = 1;
    param.spasmLevel = 2;
    param.gameID = 3;
    return param;
}

// Column name to the type its value has in a row built from a record.
QVariantMap types(std::initializer_list<std::pair<const char *, int>> columns)
{
    // Values are QMetaType ids stored as int, compared with each row value's userType().
    QVariantMap map;
    for (const auto &column : columns)
        map.insert(QString::fromLatin1(column.first), column.second);
    return map;
}

// The UUID is dropped because a fresh one is made on each conversion, so two conversions of one
// struct can match only without it.
QVariantMap withoutUuid(QVariantMap row)
{
    row.remove(QStringLiteral("UUID"));
    return row;
}

// Reads the columns through the interface's connection, named by DatabasePath, without opening a
// new one. The sort gives the same order as QVariantMap::keys(), so the two lists compare
// directly.
QStringList tableColumns(const QString &table)
{
    const QSqlRecord record =
        QSqlDatabase::database(QString::fromLatin1(CDatabaseInterface::DatabasePath), false).record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    columns.sort();
    return columns;
}

// Null, empty text and the text "0" count as default. For example, int 0 and float 0.0 give "0",
// and an invalid QDate gives "".
bool isDefault(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty() || value.toString() == QLatin1String("0");
}

// Each converter goes map, then struct, then map, so any field the reader or writer loses shows up
// as a difference from the original row.
const RowConverter PatientAgain = [](const QVariantMap &row) {
    return patientMsgToVariantMap(variantMapToPatientMsg(row));
};
const RowConverter RecordAgain = [](const QVariantMap &row) {
    return trainRecordToVariantMap(variantMapToTrainRecord(row));
};
const RowConverter ReportAgain = [](const QVariantMap &row) {
    return trainReportToVariantMap(variantMapToTrainReport(row));
};
const RowConverter ParamAgain = [](const QVariantMap &row) {
    return trainParamToVariantMap(variantMapToTrainParam(row));
};

} // namespace

class TestDataRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void roundTrip_data();
    void roundTrip();
    void rowsKeepEveryFieldInTheDatabase_data();
    void rowsKeepEveryFieldInTheDatabase();
    void recordsSortByStartTime();
    void readRules_data();
    void readRules();
    void reportRowsDifferOnlyInUuid();
    void currentUserReplaced();

private:
    std::unique_ptr<TestInstallDir> m_dir;
};

void TestDataRecords::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY2(m_dir->openDatabase(), qPrintable(CDatabaseInterface::getInstance()->getLastError()));
}

void TestDataRecords::roundTrip_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<RowConverter>("again");
    QTest::addColumn<QVariantMap>("types");

    // The patient's ID is unsigned while every other table's ID is a signed int, and the report's
    // four resistance and length figures are floats.
    const int uint = QMetaType::UInt;
    const int integer = QMetaType::Int;
    const int text = QMetaType::QString;
    const int real = QMetaType::Float;
    QTest::newRow("patient") << patientMsgToVariantMap(fullPatient()) << PatientAgain
                             << types({{"ID", uint},
                                       {"name", text},
                                       {"phone", text},
                                       {"sex", integer},
                                       {"birthday", QMetaType::QDate},
                                       {"bodyIndex", integer},
                                       {"markMsg", text},
                                       {"age", integer}});
    QTest::newRow("training record") << trainRecordToVariantMap(fullRecord()) << RecordAgain
                                     << types({{"UUID", text},
                                               {"ID", integer},
                                               {"startTime", QMetaType::QDateTime},
                                               {"startTimeStr", text},
                                               {"trainTime", integer},
                                               {"score", integer},
                                               {"bodyPart", text},
                                               {"trainMode", text},
                                               {"endReason", integer}});
    QTest::newRow("training report") << trainReportToVariantMap(fullReport()) << ReportAgain
                                     << types({{"UUID", text},
                                               {"ID", integer},
                                               {"name", text},
                                               {"sex", integer},
                                               {"phone", text},
                                               {"age", integer},
                                               {"trainMode", integer},
                                               {"bodyIndex", integer},
                                               {"markMsg", text},
                                               {"trainTime", integer},
                                               {"leftBalance", integer},
                                               {"rightBalance", integer},
                                               {"upLimpLength", real},
                                               {"downLimpLength", real},
                                               {"activeTime", integer},
                                               {"passiveTime", integer},
                                               {"spasmTimes", integer},
                                               {"maxResistance", real},
                                               {"averangeResistance", real},
                                               {"minResistance", real},
                                               {"startTimeStr", text},
                                               {"averageSpeed", integer},
                                               {"maxSpeed", integer},
                                               {"reportVersion", integer},
                                               {"endReason", integer},
                                               {"operatorName", text},
                                               {"setSpeed", integer},
                                               {"setResistance", integer},
                                               {"trainDirection", integer},
                                               {"spasmProtect", integer},
                                               {"spasmLevel", integer}});
    QTest::newRow("training parameters") << trainParamToVariantMap(fullParam()) << ParamAgain
                                         << types({{"ID", integer},
                                                   {"trainLimp", integer},
                                                   {"trainMode", integer},
                                                   {"trainTime", integer},
                                                   {"trainResistance", integer},
                                                   {"trainSpeed", integer},
                                                   {"trainDirection", integer},
                                                   {"spasmProtect", integer},
                                                   {"spasmLevel", integer},
                                                   {"gameID", integer}});
}

void TestDataRecords::roundTrip()
{
    QFETCH(QVariantMap, row);
    QFETCH(RowConverter, again);
    QFETCH(QVariantMap, types);

    // Equal key lists mean no missing or extra column. Every value must then have the listed type
    // and must not be a default.
    QCOMPARE(row.keys(), types.keys());
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        QVERIFY2(it.value().userType() == types.value(it.key()).toInt(), qPrintable(it.key()));
        QVERIFY2(!isDefault(it.value()), qPrintable(it.key())); // every field takes part
    }
    if (row.contains(QStringLiteral("UUID")))
        QVERIFY(UuidForm.match(row.value(QStringLiteral("UUID")).toString()).hasMatch());
    // Every field but the UUID must survive the trip back and forth.
    QCOMPARE(withoutUuid(again(row)), withoutUuid(row));
}

void TestDataRecords::rowsKeepEveryFieldInTheDatabase_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<RowConverter>("again");

    QTest::newRow("patient") << "PatientTable"
                             << QStringLiteral("select * from PatientTable  where ID = '%1'").arg(100042)
                             << patientMsgToVariantMap(fullPatient()) << PatientAgain;
    QTest::newRow("training record")
        << "TrainRecordTable"
        << QStringLiteral("select * from TrainRecordTable  where ID = '%1' order by startTime DESC")
               .arg(100042)
        << trainRecordToVariantMap(fullRecord()) << RecordAgain;
    QTest::newRow("training report") << "TrainReportTable"
                                     << QStringLiteral(
                                            "select * from TrainReportTable where startTimeStr = '%1'")
                                            .arg("2024-01-02 10:00:05")
                                     << trainReportToVariantMap(fullReport()) << ReportAgain;
    QTest::newRow("training parameters")
        << "TrainParamTable"
        << QStringLiteral("select * from TrainParamTable  where ID = '%1' order by 'ID'").arg(100042)
        << trainParamToVariantMap(fullParam()) << ParamAgain;
}

void TestDataRecords::rowsKeepEveryFieldInTheDatabase()
{
    QFETCH(QString, table);
    QFETCH(QString, select);
    QFETCH(QVariantMap, row);
    QFETCH(RowConverter, again);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();

    // The table's sorted columns must equal the row's sorted keys, so the schema and the
    // conversion name the same fields.
    QCOMPARE(tableColumns(table), row.keys()); // the insert binds exactly the record's columns
    QVERIFY2(db->insertRowTable(table, row), qPrintable(db->getLastError()));
    QVERIFY2(db->exec(select), qPrintable(db->getLastError()));
    QCOMPARE(db->getValuesSize(), 1);
    const QList<QVariantMap> stored = db->getValues(0, 1);
    QCOMPARE(stored.size(), 1);

    // The stored UUID is compared on its own first, because the converter would replace it.
    QCOMPARE(stored.first().value(QStringLiteral("UUID")), row.value(QStringLiteral("UUID")));
    const QVariantMap readBack = again(stored.first());
    QCOMPARE(withoutUuid(readBack), withoutUuid(row));
}

void TestDataRecords::recordsSortByStartTime()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Two of the times are half a second apart on the same day, and one falls in the previous
    // year. A descending order by startTime must separate them correctly, including the sub-second
    // part.
    const QList<QDateTime> times = {
        QDateTime(QDate(2024, 1, 2), QTime(9, 0)), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2024, 10, 1), QTime(8, 0)), QDateTime(QDate(2024, 1, 2), QTime(9, 0, 0, 500))};
    for (const QDateTime &time : times) {
        ST_TrainRecord record;
        record.ID = 100077;
        record.startTime = time;
        record.startTimeStr = time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record)),
                 qPrintable(db->getLastError()));
    }
    QVERIFY(db->exec(QStringLiteral("select * from TrainRecordTable  where ID = '%1' order by startTime DESC")
                         .arg(100077)));
    QCOMPARE(db->getValuesSize(), times.size());
    QList<QDateTime> listed;
    for (const QVariantMap &row : db->getValues(0, 1000))
        listed << variantMapToTrainRecord(row).startTime;

    QList<QDateTime> newestFirst = times;
    // std::greater gives newest first, matching the select's DESC order.
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<QDateTime>());
    QCOMPARE(listed, newestFirst);
}

void TestDataRecords::readRules_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<FieldReader>("read");
    QTest::addColumn<QVariant>("expected");

    const FieldReader patientRemark = [](const QVariantMap &r) {
        return QVariant(variantMapToPatientMsg(r).markMsg);
    };
    const FieldReader patientAge = [](const QVariantMap &r) {
        return QVariant(variantMapToPatientMsg(r).age);
    };
    const FieldReader patientId = [](const QVariantMap &r) { return QVariant(variantMapToPatientMsg(r).ID); };
    const FieldReader birthday = [](const QVariantMap &r) {
        return QVariant(variantMapToPatientMsg(r).birthday);
    };
    const FieldReader reportAge = [](const QVariantMap &r) {
        return QVariant(variantMapToTrainReport(r).age);
    };
    const FieldReader reportUuid = [](const QVariantMap &r) {
        return QVariant(variantMapToTrainReport(r).UUID);
    };
    const FieldReader reportResistance = [](const QVariantMap &r) {
        return QVariant(variantMapToTrainReport(r).maxResistance);
    };
    const FieldReader recordUuid = [](const QVariantMap &r) {
        return QVariant(variantMapToTrainRecord(r).UUID);
    };
    const FieldReader recordStart = [](const QVariantMap &r) {
        return QVariant(variantMapToTrainRecord(r).startTime);
    };
    const FieldReader deviceNo = [](const QVariantMap &r) {
        return QVariant(variantMapToBLEDeviceMsg(r).deviceNo);
    };
    const FieldReader deviceMac = [](const QVariantMap &r) {
        return QVariant(variantMapToBLEDeviceMsg(r).deviceMac);
    };
    const QString uuid = newRecordUuid();

    // Each row feeds a map to one reader and compares the single field it returns.
    QTest::newRow("missing markMsg gives an empty remark")
        << QVariantMap{{"ID", 100000}, {"name", "Li"}} << patientRemark << QVariant(QString());
    QTest::newRow("NULL markMsg gives an empty remark")
        << QVariantMap{{"markMsg", QVariant(QVariant::String)}} << patientRemark << QVariant(QString());
    // Text that is not a number reads as age 0, for patients and reports alike.
    QTest::newRow("patient age not a number") << QVariantMap{{"age", "sixty"}} << patientAge << QVariant(0u);
    QTest::newRow("report age not a number") << QVariantMap{{"age", "x"}} << reportAge << QVariant(0u);
    // 4000000000 is above the int maximum of 2147483647 but below the quint32 maximum of
    // 4294967295, so only an unsigned read keeps it.
    QTest::newRow("patient number read unsigned")
        << QVariantMap{{"ID", qlonglong(4000000000)}} << patientId << QVariant(4000000000u);
    QTest::newRow("empty row leaves the birthday invalid") << QVariantMap() << birthday << QVariant(QDate());
    QTest::newRow("stored date text")
        << QVariantMap{{"birthday", "1958-03-09"}} << birthday << QVariant(QDate(1958, 3, 9));
    QTest::newRow("stored date-time text")
        << QVariantMap{{"startTime", "2024-01-02T10:00:05.000"}} << recordStart
        << QVariant(QDateTime(QDate(2024, 1, 2), QTime(10, 0, 5)));
    // A stored double of 8.5 is read into the float field. 8.5 is exact, so the comparison is
    // exact.
    QTest::newRow("stored real as float")
        << QVariantMap{{"maxResistance", 8.5}} << reportResistance << QVariant(8.5f);
    // The record reader leaves the UUID empty, while the report reader keeps the one in the row.
    QTest::newRow("record UUID not read") << QVariantMap{{"UUID", uuid}} << recordUuid << QVariant(QString());
    QTest::newRow("report UUID read") << QVariantMap{{"UUID", uuid}} << reportUuid << QVariant(uuid);
    // deviceNo arrives as a 64-bit value and must read as qint32 3, and the MAC text is read
    // unchanged.
    QTest::newRow("box number") << QVariantMap{{"deviceNo", qlonglong(3)}, {"deviceMac", "C4:7F:51:00:12:AB"}}
                                << deviceNo << QVariant(qint32(3));
    QTest::newRow("box address") << QVariantMap{{"deviceNo", qlonglong(3)},
                                                {"deviceMac", "C4:7F:51:00:12:AB"}}
                                 << deviceMac << QVariant(QStringLiteral("C4:7F:51:00:12:AB"));
}

void TestDataRecords::readRules()
{
    QFETCH(QVariantMap, row);
    QFETCH(FieldReader, read);
    QTEST(read(row), "expected");
}

// Two conversions of one report get different UUIDs, and neither is the struct's own text. Every
// other column is identical.
void TestDataRecords::reportRowsDifferOnlyInUuid()
{
    const ST_TrainReport report = fullReport();
    const QVariantMap first = trainReportToVariantMap(report);
    const QVariantMap second = trainReportToVariantMap(report);
    QVERIFY(first.value(QStringLiteral("UUID")) != second.value(QStringLiteral("UUID")));
    QVERIFY(first.value(QStringLiteral("UUID")) != report.UUID);
    QCOMPARE(withoutUuid(first), withoutUuid(second));
}

void TestDataRecords::currentUserReplaced()
{
    // The singleton returns the same pointer each time and starts empty: ID 0, empty name, invalid
    // birthday. No earlier slot here sets it.
    CurrentUserData *current = CurrentUserData::getInstance();
    QCOMPARE(CurrentUserData::getInstance(), current);
    QCOMPARE(current->getCurrentUserMsg().ID, 0u);
    QVERIFY(current->getCurrentUserMsg().name.isEmpty());
    QVERIFY(!current->getCurrentUserMsg().birthday.isValid());

    QSignalSpy changed(current, &CurrentUserData::signalUserChanged);
    // Setting the user emits signalUserChanged exactly once, and the stored patient then converts
    // to the same row as the one given.
    current->setCurrentUserMsg(fullPatient());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(patientMsgToVariantMap(current->getCurrentUserMsg()), patientMsgToVariantMap(fullPatient()));
}

QTEST_MAIN(TestDataRecords)
#include "tst_datarecords.moc"
