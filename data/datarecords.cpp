/*
 * Converts the console's records to and from database rows, each row being a map of column names
 * to values. The readers go through the read overloads, so a column the row lacks leaves the
 * record's default in place, and the writers insert every column they know. The report conversions
 * are split into patient, figures and settings steps that run in a fixed order. Rows written for
 * training records and reports get a freshly made UUID instead of the record's own. A report read
 * from an old row has its lower-limb balance sides swapped back before it is returned.
 */
#include "data/datarecords.h"

#include <QUuid>

#include <utility>

namespace {

// Each overload reads one column into a field of that type, leaving the field
// at its default when the row lacks the column. The field's type decides the
// conversion: unsigned, signed, float, date, date-time or text.
template <typename Field, typename Convert>
void readColumn(const QVariantMap &row, const QString &column, Field &field, Convert convert)
{
    // constFind is used so that a missing column is told apart from a stored null. A present but
    // null or unconvertible value still overwrites the field, with whatever the QVariant
    // conversion gives, for example 0 for toUInt.
    const auto it = row.constFind(column);
    if (it != row.cend())
        field = convert(it.value());
}

void read(const QVariantMap &row, const QString &column, quint32 &field)
{
    // Each overload is picked by the field's declared type, so a struct field's type alone decides
    // which QVariant conversion runs.
    readColumn(row, column, field, [](const QVariant &value) { return value.toUInt(); });
}

void read(const QVariantMap &row, const QString &column, qint32 &field)
{
    readColumn(row, column, field, [](const QVariant &value) { return value.toInt(); });
}

void read(const QVariantMap &row, const QString &column, float &field)
{
    readColumn(row, column, field, [](const QVariant &value) { return value.toFloat(); });
}

void read(const QVariantMap &row, const QString &column, QDate &field)
{
    readColumn(row, column, field, [](const QVariant &value) { return value.toDate(); });
}

void read(const QVariantMap &row, const QString &column, QDateTime &field)
{
    readColumn(row, column, field, [](const QVariant &value) { return value.toDateTime(); });
}

void read(const QVariantMap &row, const QString &column, QString &field)
{
    readColumn(row, column, field, [](const QVariant &value) { return value.toString(); });
}

} // namespace

QString newRecordUuid()
{
    // Id128 gives the UUID without braces or hyphens. Each call gives a new value, so two saves of
    // the same record make two rows with different UUIDs.
    return QUuid::createUuid().toString(QUuid::Id128);
}

ST_PatientMsg variantMapToPatientMsg(const QVariantMap &row)
{
    ST_PatientMsg patient;
    // A row lacking ID leaves patient.ID at 0. The other missing columns keep their struct
    // defaults: empty strings, an invalid birthday and zero numbers.
    read(row, QStringLiteral("ID"), patient.ID);
    read(row, QStringLiteral("name"), patient.name);
    read(row, QStringLiteral("phone"), patient.phone);
    read(row, QStringLiteral("sex"), patient.sex);
    read(row, QStringLiteral("birthday"), patient.birthday);
    read(row, QStringLiteral("bodyIndex"), patient.bodyIndex);
    read(row, QStringLiteral("markMsg"), patient.markMsg);
    read(row, QStringLiteral("age"), patient.age);
    return patient;
}

QVariantMap patientMsgToVariantMap(const ST_PatientMsg &patient)
{
    QVariantMap row;
    row.insert(QStringLiteral("ID"), patient.ID);
    row.insert(QStringLiteral("name"), patient.name);
    row.insert(QStringLiteral("phone"), patient.phone);
    // sex and age are held as quint32 but are stored as qint32 values. Reading them back with
    // toUInt gives the same number for any value up to the qint32 maximum.
    row.insert(QStringLiteral("sex"), qint32(patient.sex));
    row.insert(QStringLiteral("birthday"), patient.birthday);
    row.insert(QStringLiteral("bodyIndex"), patient.bodyIndex);
    row.insert(QStringLiteral("markMsg"), patient.markMsg);
    row.insert(QStringLiteral("age"), qint32(patient.age));
    return row;
}

// The record's own UUID is not read: every saved row carries a fresh one.
ST_TrainRecord variantMapToTrainRecord(const QVariantMap &row)
{
    ST_TrainRecord record;
    read(row, QStringLiteral("ID"), record.ID);
    read(row, QStringLiteral("startTime"), record.startTime);
    read(row, QStringLiteral("startTimeStr"), record.startTimeStr);
    read(row, QStringLiteral("trainTime"), record.trainTime);
    read(row, QStringLiteral("score"), record.score);
    read(row, QStringLiteral("bodyPart"), record.bodyPart);
    read(row, QStringLiteral("trainMode"), record.trainMode);
    read(row, QStringLiteral("endReason"), record.endReason);
    return record;
}

QVariantMap trainRecordToVariantMap(const ST_TrainRecord &record)
{
    QVariantMap row;
    // The record's UUID field is ignored here. Every row built from a record gets a new
    // identifier, so this map is for inserting a row, not for matching one already stored.
    row.insert(QStringLiteral("UUID"), newRecordUuid());
    // ID is quint32 in the record but is written as qint32. variantMapToTrainRecord reads it back
    // as unsigned.
    row.insert(QStringLiteral("ID"), qint32(record.ID));
    row.insert(QStringLiteral("startTime"), record.startTime);
    row.insert(QStringLiteral("startTimeStr"), record.startTimeStr);
    row.insert(QStringLiteral("trainTime"), record.trainTime);
    row.insert(QStringLiteral("score"), record.score);
    row.insert(QStringLiteral("bodyPart"), record.bodyPart);
    row.insert(QStringLiteral("trainMode"), record.trainMode);
    row.insert(QStringLiteral("endReason"), record.endReason);
    return row;
}

static void readReportPatient(const QVariantMap &row, ST_TrainReport &report)
{
    // Unlike variantMapToTrainRecord, the report reader does take the stored UUID, so a report
    // read from a row keeps its row's identity in memory.
    read(row, QStringLiteral("UUID"), report.UUID);
    read(row, QStringLiteral("ID"), report.ID);
    read(row, QStringLiteral("name"), report.name);
    read(row, QStringLiteral("sex"), report.sex);
    read(row, QStringLiteral("phone"), report.phone);
    read(row, QStringLiteral("age"), report.age);
    read(row, QStringLiteral("markMsg"), report.markMsg);
}

static void readReportFigures(const QVariantMap &row, ST_TrainReport &report)
{
    // bodyIndex and both balance sides are read here. That is why this step must run before
    // readReportSettings, whose side correction looks at them.
    read(row, QStringLiteral("trainMode"), report.trainMode);
    read(row, QStringLiteral("bodyIndex"), report.bodyIndex);
    read(row, QStringLiteral("trainTime"), report.trainTime);
    read(row, QStringLiteral("leftBalance"), report.leftBalance);
    read(row, QStringLiteral("rightBalance"), report.rightBalance);
    read(row, QStringLiteral("upLimpLength"), report.upLimpLength);
    read(row, QStringLiteral("downLimpLength"), report.downLimpLength);
    read(row, QStringLiteral("activeTime"), report.activeTime);
    read(row, QStringLiteral("passiveTime"), report.passiveTime);
    read(row, QStringLiteral("spasmTimes"), report.spasmTimes);
    read(row, QStringLiteral("maxResistance"), report.maxResistance);
    read(row, QStringLiteral("averangeResistance"), report.averangeResistance);
    read(row, QStringLiteral("minResistance"), report.minResistance);
    read(row, QStringLiteral("startTimeStr"), report.startTimeStr);
    read(row, QStringLiteral("averageSpeed"), report.averageSpeed);
    read(row, QStringLiteral("maxSpeed"), report.maxSpeed);
}

static void readReportSettings(const QVariantMap &row, ST_TrainReport &report)
{
    // The version is reset to 0 before reading, overriding the struct's default of CurrentVersion.
    // A row without a reportVersion column is therefore treated as an old report and goes through
    // the side swap.
    report.reportVersion = 0;
    read(row, QStringLiteral("reportVersion"), report.reportVersion);
    read(row, QStringLiteral("endReason"), report.endReason);
    read(row, QStringLiteral("operatorName"), report.operatorName);
    read(row, QStringLiteral("setSpeed"), report.setSpeed);
    read(row, QStringLiteral("setResistance"), report.setResistance);
    read(row, QStringLiteral("trainDirection"), report.trainDirection);
    read(row, QStringLiteral("spasmProtect"), report.spasmProtect);
    read(row, QStringLiteral("spasmLevel"), report.spasmLevel);
    // Called last so that the version just read and the bodyIndex and balances from
    // readReportFigures are all in place when it decides whether to swap.
    putStoredSidesRight(report);
}

void putStoredSidesRight(ST_TrainReport &report)
{
    // Only reports older than version 1 that are about the lower limb are swapped. For example,
    // version 0, lower limb, leftBalance 40 and rightBalance 60 become left 60 and right 40.
    // Calling it a second time on the same report swaps them back, so it must run once per read.
    if (report.reportVersion < 1 && report.bodyIndex == E_PART_LOWER)
        std::swap(report.leftBalance, report.rightBalance);
}

ST_TrainReport variantMapToTrainReport(const QVariantMap &row)
{
    ST_TrainReport report;
    // The order matters: patient, then figures, then settings. The settings step ends with the
    // side correction, which depends on fields set by the figures step.
    readReportPatient(row, report);
    readReportFigures(row, report);
    readReportSettings(row, report);
    return report;
}

static void writeReportPatient(const ST_TrainReport &report, QVariantMap &row)
{
    // Like the record writer, a report row always gets a new UUID, whatever report.UUID holds.
    row.insert(QStringLiteral("UUID"), newRecordUuid());
    row.insert(QStringLiteral("ID"), report.ID);
    row.insert(QStringLiteral("name"), report.name);
    row.insert(QStringLiteral("sex"), report.sex);
    row.insert(QStringLiteral("phone"), report.phone);
    row.insert(QStringLiteral("age"), qint32(report.age));
    row.insert(QStringLiteral("markMsg"), report.markMsg);
}

static void writeReportFigures(const ST_TrainReport &report, QVariantMap &row)
{
    row.insert(QStringLiteral("trainMode"), report.trainMode);
    row.insert(QStringLiteral("bodyIndex"), report.bodyIndex);
    row.insert(QStringLiteral("trainTime"), report.trainTime);
    row.insert(QStringLiteral("leftBalance"), report.leftBalance);
    row.insert(QStringLiteral("rightBalance"), report.rightBalance);
    row.insert(QStringLiteral("upLimpLength"), report.upLimpLength);
    row.insert(QStringLiteral("downLimpLength"), report.downLimpLength);
    row.insert(QStringLiteral("activeTime"), report.activeTime);
    row.insert(QStringLiteral("passiveTime"), report.passiveTime);
    row.insert(QStringLiteral("spasmTimes"), report.spasmTimes);
    row.insert(QStringLiteral("maxResistance"), report.maxResistance);
    row.insert(QStringLiteral("averangeResistance"), report.averangeResistance);
    row.insert(QStringLiteral("minResistance"), report.minResistance);
    row.insert(QStringLiteral("startTimeStr"), report.startTimeStr);
    row.insert(QStringLiteral("averageSpeed"), report.averageSpeed);
    row.insert(QStringLiteral("maxSpeed"), report.maxSpeed);
}

static void writeReportSettings(const ST_TrainReport &report, QVariantMap &row)
{
    // The version written is always CurrentVersion, never report.reportVersion. A report read from
    // an old row was already put right on reading, so the row written now holds its sides in
    // current order and will not be swapped again.
    row.insert(QStringLiteral("reportVersion"), ST_TrainReport::CurrentVersion);
    row.insert(QStringLiteral("endReason"), report.endReason);
    row.insert(QStringLiteral("operatorName"), report.operatorName);
    row.insert(QStringLiteral("setSpeed"), report.setSpeed);
    row.insert(QStringLiteral("setResistance"), report.setResistance);
    row.insert(QStringLiteral("trainDirection"), report.trainDirection);
    row.insert(QStringLiteral("spasmProtect"), report.spasmProtect);
    row.insert(QStringLiteral("spasmLevel"), report.spasmLevel);
}

QVariantMap trainReportToVariantMap(const ST_TrainReport &report)
{
    QVariantMap row;
    writeReportPatient(report, row);
    writeReportFigures(report, row);
    writeReportSettings(report, row);
    return row;
}

ST_TrainParam variantMapToTrainParam(const QVariantMap &row)
{
    ST_TrainParam param;
    // Parameter rows carry no UUID, and both directions use the same ten columns.
    read(row, QStringLiteral("ID"), param.ID);
    read(row, QStringLiteral("trainLimp"), param.trainLimp);
    read(row, QStringLiteral("trainMode"), param.trainMode);
    read(row, QStringLiteral("trainTime"), param.trainTime);
    read(row, QStringLiteral("trainResistance"), param.trainResistance);
    read(row, QStringLiteral("trainSpeed"), param.trainSpeed);
    read(row, QStringLiteral("trainDirection"), param.trainDirection);
    read(row, QStringLiteral("spasmProtect"), param.spasmProtect);
    read(row, QStringLiteral("spasmLevel"), param.spasmLevel);
    read(row, QStringLiteral("gameID"), param.gameID);
    return param;
}

QVariantMap trainParamToVariantMap(const ST_TrainParam &param)
{
    QVariantMap row;
    row.insert(QStringLiteral("ID"), param.ID);
    row.insert(QStringLiteral("trainLimp"), param.trainLimp);
    row.insert(QStringLiteral("trainMode"), param.trainMode);
    row.insert(QStringLiteral("trainTime"), param.trainTime);
    row.insert(QStringLiteral("trainResistance"), param.trainResistance);
    row.insert(QStringLiteral("trainSpeed"), param.trainSpeed);
    row.insert(QStringLiteral("trainDirection"), param.trainDirection);
    row.insert(QStringLiteral("spasmProtect"), param.spasmProtect);
    row.insert(QStringLiteral("spasmLevel"), param.spasmLevel);
    row.insert(QStringLiteral("gameID"), param.gameID);
    return row;
}

ST_BLEDeviceMsg variantMapToBLEDeviceMsg(const QVariantMap &row)
{
    ST_BLEDeviceMsg device;
    // Only these two columns are read. The header marks this record as read-only, and there is no
    // converter in the other direction.
    read(row, QStringLiteral("deviceNo"), device.deviceNo);
    read(row, QStringLiteral("deviceMac"), device.deviceMac);
    return device;
}
