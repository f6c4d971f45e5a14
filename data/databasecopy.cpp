/*
 * Copies a console's SQLite file into the open database. copyFrom reads all four source tables
 * into memory through a read-only named connection, prepares the target's schema and opens one
 * transaction. readTargetNumbers then gathers every patient number and training UUID on the
 * target, planNumbers maps each source number to a target number in m_numbers, and the copy steps
 * write rows with IDs passed through mapped(). Planning must come before any copy step, because
 * mapped() reads m_numbers and the copy steps count into m_summary. The first failing step stops
 * the chain; the transaction is rolled back and the summary cleared.
 */
#include "data/databasecopy.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/mysqldatabase.h"
#include "data/patientqueries.h"
#include "data/userdialog.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

// A fixed name lets openSource reuse the same connection entry on a second copy instead of adding
// another under the same name.
const char *const DatabaseCopy::SourceConnectionName = "velmorant-copy-source";

namespace {
const char *const PatientTable = "PatientTable";
const char *const TrainRecordTable = "TrainRecordTable";
const char *const TrainReportTable = "TrainReportTable";
const char *const TrainParamTable = "TrainParamTable";

// A row without the column yields an empty string.
QString key(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// The same person: same name and birthday.
bool samePatient(const QVariantMap &a, const QVariantMap &b)
{
    // Compared as text, so two rows that both lack name and birthday also count as the same
    // person.
    return key(a, "name") == key(b, "name") && key(a, "birthday") == key(b, "birthday");
}
} // namespace

// Returns false so callers can write "return fail(...)" or "... || fail(...)"; m_error keeps only
// the latest message.
bool DatabaseCopy::fail(const QString &what)
{
    m_error = what;
    qCWarning(lcData).noquote() << "database copy:" << what;
    return false;
}

bool DatabaseCopy::openSource(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return fail(tr("找不到数据库文件 %1").arg(path));
    const QString name = QString::fromLatin1(SourceConnectionName);
    // database(name, false) returns the existing entry without opening it, so the path and options
    // below can still be changed.
    m_source = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                             : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Name and options take effect on the next open, so an entry left open by an earlier copy is
    // closed first.
    m_source.close();
    m_source.setDatabaseName(path);
    // The source is only read; the read-only option keeps it unwritten.
    m_source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_source.open())
        return fail(m_source.lastError().text());
    return true;
}

bool DatabaseCopy::readSourceRows(const QString &table, QList<QVariantMap> *rows)
{
    rows->clear();
    // A missing table is not an error: the list stays empty and the copy goes on.
    if (!m_source.tables().contains(table))
        return true; // an older file without this table has nothing of it to copy
    QSqlQuery query(m_source);
    // Forward-only, so rows already read are not kept by the query.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from %1").arg(table)))
        return fail(query.lastError().text());
    while (query.next())
        rows->append(MySqlDataBase::rowOf(query));
    return true;
}

// Fills m_targetPatients, m_targetNumbers and m_targetTrainings and sets m_nextNumber. Numbers
// come from the patient rows and from the IDs of every record, report and parameter row, so a
// number used only by trainings also counts as taken.
bool DatabaseCopy::readTargetNumbers()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    const bool read =
        db->readRows(QStringLiteral("select ID, name, birthday from PatientTable"), {}, [&](const QSqlQuery &row) {
            const qint64 ID = row.value(0).toLongLong();
            m_targetPatients.insert(ID, {{QStringLiteral("name"), row.value(1)}, {QStringLiteral("birthday"), row.value(2)}});
            m_targetNumbers.insert(ID);
        });
    if (!read)
        return fail(db->getLastError());
    // The parameter IDs come back as text from readTargetColumn and are turned back into numbers
    // below.
    QSet<QString> numbers;
    if (!readTargetTrainings(QLatin1String(TrainRecordTable)) || !readTargetTrainings(QLatin1String(TrainReportTable))
        || !readTargetColumn(QStringLiteral("select distinct ID from TrainParamTable"), &numbers))
        return false;
    for (const QString &number : qAsConst(numbers))
        m_targetNumbers.insert(number.toLongLong());
    quint32 highest = 0;
    if (!PatientQueries::highestPatientID(&highest))
        return fail(db->getLastError());
    // New numbers start above the highest patient number, and never below FirstPatientID. A number
    // taken only by trainings may still lie above this start; planNumbers steps past such numbers.
    m_nextNumber = qMax<qint64>(qint64(highest) + 1, UserDialog::FirstPatientID);
    return true;
}

// Records each training's UUID with its patient number and marks that number as taken.
bool DatabaseCopy::readTargetTrainings(const QString &table)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    return db->readRows(QStringLiteral("select UUID, ID from %1").arg(table), {},
                        [&](const QSqlQuery &row) {
                            const qint64 ID = row.value(1).toLongLong();
                            m_targetTrainings.insert(row.value(0).toString(), ID);
                            m_targetNumbers.insert(ID);
                        })
           || fail(db->getLastError());
}

// Scans the source trainings of this number in list order; the first one whose UUID the target
// already holds gives its number there. For example, if source patient 5 has a record whose UUID
// the target keeps under 100007, the result is 100007. Empty UUIDs never match.
qint64 DatabaseCopy::copiedBefore(qint64 number, const QList<QVariantMap> &trainings) const
{
    for (const QVariantMap &row : trainings) {
        if (row.value(QStringLiteral("ID")).toLongLong() != number)
            continue;
        const QString uuid = key(row, "UUID");
        if (!uuid.isEmpty() && m_targetTrainings.contains(uuid))
            return m_targetTrainings.value(uuid);
    }
    return 0;
}

// Values are kept as text, so callers compare against QString::number of an ID.
bool DatabaseCopy::readTargetColumn(const QString &statement, QSet<QString> *values)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    return db->readRows(statement, {}, [&](const QSqlQuery &row) { values->insert(row.value(0).toString()); })
           || fail(db->getLastError());
}

// A number the server does not use is kept; a patient the server has under
// the same number is the same patient; any other number is taken by someone
// else there, and the source's patient gets a new one: the one his trainings
// got when he was copied before, or the next free one.
bool DatabaseCopy::planNumbers(const QList<QVariantMap> &patients, const QList<QVariantMap> &trainings)
{
    // Keyed by number; when two source rows share an ID, the later one is kept.
    QHash<qint64, QVariantMap> sourcePatients;
    for (const QVariantMap &row : patients)
        sourcePatients.insert(row.value(QStringLiteral("ID")).toLongLong(), row);
    // Numbers used only by trainings are planned too, so trainings without a patient row are also
    // mapped.
    QSet<qint64> sourceNumbers = QSet<qint64>(sourcePatients.keyBegin(), sourcePatients.keyEnd());
    for (const char *table : {TrainRecordTable, TrainReportTable, TrainParamTable}) {
        QSqlQuery query(m_source);
        // When the table is missing, the query is never run and next() finds no rows.
        if (m_source.tables().contains(QLatin1String(table))
            && !query.exec(QStringLiteral("select distinct ID from %1").arg(QLatin1String(table))))
            return fail(query.lastError().text());
        while (query.next())
            sourceNumbers.insert(query.value(0).toLongLong());
    }
    QList<qint64> ordered = sourceNumbers.values();
    // QSet order is unspecified; sorting gives new numbers out in ascending source order, so the
    // same inputs always give the same plan.
    std::sort(ordered.begin(), ordered.end());
    for (const qint64 number : qAsConst(ordered)) {
        const bool taken = m_targetNumbers.contains(number);
        // A match needs a patient row with this number on both sides; a number used only by
        // trainings on either side is not the same patient.
        const bool same = taken && sourcePatients.contains(number) && m_targetPatients.contains(number)
                          && samePatient(sourcePatients.value(number), m_targetPatients.value(number));
        if (!taken || same) {
            m_numbers.insert(number, number);
            continue;
        }
        const qint64 before = copiedBefore(number, trainings);
        // Only a different number counts here. If the earlier copy's trainings sit under this same
        // taken number, the patient goes on to get a fresh number below.
        if (before != 0 && before != number) {
            m_numbers.insert(number, before);
            m_summary.renumbered.insert(number, before);
            continue;
        }
        // Numbers still used in the source are skipped too. For example, with m_nextNumber 100051
        // and 100051 used by a source patient, the new number is 100052, so it cannot clash with a
        // number that source patient keeps.
        while (m_targetNumbers.contains(m_nextNumber) || sourceNumbers.contains(m_nextNumber))
            ++m_nextNumber;
        m_numbers.insert(number, m_nextNumber);
        m_summary.renumbered.insert(number, m_nextNumber);
        // Marked as taken and advanced, so the next renumbered patient gets another number.
        m_targetNumbers.insert(m_nextNumber++);
    }
    return true;
}

// A number planNumbers never saw maps to itself.
qint64 DatabaseCopy::mapped(const QVariant &ID) const
{
    const qint64 number = ID.toLongLong();
    return m_numbers.value(number, number);
}

bool DatabaseCopy::copyPatients(const QList<QVariantMap> &patients)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // The row is taken by value, so setting its ID below leaves the caller's list unchanged.
    for (QVariantMap row : patients) {
        const qint64 number = mapped(row.value(QStringLiteral("ID")));
        // Checked under the mapped number: a patient matched by number or found through his
        // earlier trainings is counted as present, not inserted.
        if (m_targetPatients.contains(number)) {
            ++m_summary.patientsPresent;
            continue;
        }
        row.insert(QStringLiteral("ID"), number);
        if (!db->insertRowTable(QLatin1String(PatientTable), row))
            return fail(db->getLastError());
        ++m_summary.patients;
    }
    return true;
}

// The UUIDs already in the table are read inside the transaction. A row with no UUID is always
// inserted.
bool DatabaseCopy::copyTrainings(const QString &table, const QList<QVariantMap> &rows, int *copied)
{
    QSet<QString> present;
    if (!readTargetColumn(QStringLiteral("select UUID from %1").arg(table), &present))
        return false;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    for (QVariantMap row : rows) {
        const QString uuid = key(row, "UUID");
        if (!uuid.isEmpty() && present.contains(uuid)) {
            ++m_summary.skipped;
            continue;
        }
        // The training follows its patient to his target number.
        row.insert(QStringLiteral("ID"), mapped(row.value(QStringLiteral("ID"))));
        if (!db->insertRowTable(table, row))
            return fail(db->getLastError());
        // The pointer selects the records or the reports counter of m_summary.
        ++*copied;
    }
    return true;
}

// The server's own last parameters of a patient are newer than the copy's.
bool DatabaseCopy::copyParams(const QList<QVariantMap> &rows)
{
    // The IDs come back as text and are compared as text below.
    QSet<QString> present;
    if (!readTargetColumn(QStringLiteral("select ID from TrainParamTable"), &present))
        return false;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    for (QVariantMap row : rows) {
        const qint64 number = mapped(row.value(QStringLiteral("ID")));
        if (present.contains(QString::number(number)))
            continue;
        row.insert(QStringLiteral("ID"), number);
        if (!db->insertRowTable(QLatin1String(TrainParamTable), row))
            return fail(db->getLastError());
        // Marking the number as present lets only the first parameter row of each patient in the
        // source be written.
        present.insert(QString::number(number));
        ++m_summary.params;
    }
    return true;
}

bool DatabaseCopy::copyFrom(const QString &sqlitePath)
{
    // Cleared first, so a failed copy never shows counts from an earlier run.
    m_summary = Summary();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    QList<QVariantMap> patients, records, reports, params;
    // The whole source is read before the target is touched, so a bad file stops the copy with no
    // transaction opened.
    if (!openSource(sqlitePath) || !readSourceRows(QLatin1String(PatientTable), &patients)
        || !readSourceRows(QLatin1String(TrainRecordTable), &records)
        || !readSourceRows(QLatin1String(TrainReportTable), &reports)
        || !readSourceRows(QLatin1String(TrainParamTable), &params))
        return false;
    if (!db->ensureSchema() || !db->beginTransaction())
        return fail(db->getLastError());
    // The steps short-circuit in this order; the first one that fails has already set m_error.
    const bool copied = readTargetNumbers() && planNumbers(patients, records + reports) && copyPatients(patients)
                        && copyTrainings(QLatin1String(TrainRecordTable), records, &m_summary.records)
                        && copyTrainings(QLatin1String(TrainReportTable), reports, &m_summary.reports)
                        && copyParams(params);
    if (copied && db->commitTransaction())
        return true;
    // Only a failed commit needs a message here; a failed step has set its own, and this keeps it
    // from being overwritten.
    if (copied)
        fail(db->getLastError());
    db->rollbackTransaction();
    // After a rollback nothing was copied, so the summary shows nothing either.
    m_summary = Summary();
    return false;
}

// Returns three count lines and then one line for each renumbered patient.
QStringList DatabaseCopy::report() const
{
    QStringList lines;
    lines << tr("患者：复制 %1 位，服务器上已有 %2 位").arg(m_summary.patients).arg(m_summary.patientsPresent)
          << tr("训练记录：复制 %1 条；训练报告：复制 %2 份；训练参数：复制 %3 组")
                 .arg(m_summary.records)
                 .arg(m_summary.reports)
                 .arg(m_summary.params)
          << tr("服务器上已有、未重复复制的记录和报告：%1").arg(m_summary.skipped);
    // Sorted by old number, because QHash iteration order is unspecified.
    QList<qint64> numbers = m_summary.renumbered.keys();
    std::sort(numbers.begin(), numbers.end());
    for (const qint64 number : qAsConst(numbers))
        lines << tr("患者编号 %1 在服务器上已被占用，改为 %2").arg(number).arg(m_summary.renumbered.value(number));
    return lines;
}
