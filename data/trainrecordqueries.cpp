/*
 * Counts, reads one page of, and reassigns a patient's training records through the shared
 * database instance, with every value bound. The records page uses countRecords to size its pages,
 * records to fill one page, and moveTrainings to give unassigned trainings to a patient.
 */
#include "data/trainrecordqueries.h"

#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"

bool TrainRecordQueries::countRecords(qint32 ID, int *count)
{
    *count = 0;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select count(*) as records from TrainRecordTable where ID = ?"), {ID}))
        return false;
    // An empty result leaves count at 0 while the function still returns true.
    const QList<QVariantMap> rows = db->getValuesSize() > 0 ? db->getValues(0, 1) : QList<QVariantMap>();
    if (!rows.isEmpty())
        *count = rows.first().value(QStringLiteral("records")).toInt();
    return true;
}

// The index on (ID, startTime) gives this order without sorting.
bool TrainRecordQueries::records(qint32 ID, int first, int count, QList<QVariantMap> *rows)
{
    rows->clear();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // The dialect's write-order column breaks ties between equal start times. For example, page 3
    // binds a limit of 8 and an offset of 16.
    const QString sql = QStringLiteral("select * from TrainRecordTable where ID = ?"
                                       " order by startTime desc, %1 desc limit ? offset ?")
                            .arg(db->dialect().writeOrderColumn());
    if (!db->exec(sql, {ID, count, first}))
        return false;
    const int size = db->getValuesSize();
    // At most count rows are taken, even if more are held.
    if (size > 0)
        *rows = db->getValues(0, qMin(size, count));
    return true;
}

namespace {

bool moveOne(CDatabaseInterface *db, qint32 from, const ST_PatientMsg &to, const QString &startTime)
{
    const qint32 number = qint32(to.ID);
    // The record update runs first. The report then takes the new ID and the patient's details,
    // but only if the record update succeeded.
    return db->exec(QStringLiteral("update TrainRecordTable set ID = ? where ID = ? and startTimeStr = ?"),
                    {number, from, startTime})
           && db->exec(QStringLiteral("update TrainReportTable set ID = ?, name = ?, sex = ?, phone = ?, age = ?,"
                                      " markMsg = ? where ID = ? and startTimeStr = ?"),
                       {number, to.name, qint32(to.sex), to.phone, qint32(to.age), to.markMsg, from, startTime});
}

} // namespace

bool TrainRecordQueries::moveTrainings(qint32 from, const ST_PatientMsg &to, const QStringList &startTimes)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->beginTransaction())
        return false;
    for (const QString &startTime : startTimes) {
        // A failure at any start time rolls back every move made earlier in the loop.
        if (!moveOne(db, from, to, startTime)) {
            db->rollbackTransaction();
            return false;
        }
    }
    if (db->commitTransaction())
        return true;
    db->rollbackTransaction();
    return false;
}
