/*
 * Saves one finished training, made of its parameters, report and record, inside one database
 * transaction. save() tries write() first. When a server's link is lost, it reconnects and writes
 * again, and if that fails it hands the training to PendingReports. writeKept first looks for a
 * stored report with the same ID and UUID; when one is found, it commits without writing.
 */
#include "data/trainingstore.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/databaselinkwatch.h"
#include "data/pendingreports.h"
#include "data/reportfigures.h"
#include "data/trainparamqueries.h"

namespace {
const char *const TrainReportTable = "TrainReportTable";
const char *const TrainRecordTable = "TrainRecordTable";

// Found through the patient's reports, which are indexed.
bool alreadyStored(const QVariantMap &report, bool *stored)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // A failed query returns false and leaves *stored untouched, and the caller then rolls back.
    if (!db->exec(QStringLiteral("select count(*) as reports from TrainReportTable where ID = ? and UUID = ?"),
                  {report.value(QStringLiteral("ID")), report.value(QStringLiteral("UUID")).toString()})) {
        qCWarning(lcData) << "训练报告存储失败" << db->getLastError();
        return false;
    }
    *stored = db->getValuesSize() > 0 && db->getValues(0, 1).first().value(QStringLiteral("reports")).toInt() > 0;
    return true;
}

bool writeRows(const TrainingStore::Training &training)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // The parameters, then the report, then the record are written in the open transaction. The
    // first failure stops here, and the caller's rollback leaves no partial training.
    if (!TrainParamQueries::replaceParam(variantMapToTrainParam(training.param))) {
        qCWarning(lcData) << "插入处方信息失败！" << db->getLastError();
        return false;
    }
    if (!db->insertRowTable(QLatin1String(TrainReportTable), training.report)) {
        qCWarning(lcData) << "训练报告存储失败" << db->getLastError();
        return false;
    }
    if (!db->insertRowTable(QLatin1String(TrainRecordTable), training.record)) {
        qCWarning(lcData) << "训练记录存储失败" << db->getLastError();
        return false;
    }
    return true;
}
} // namespace

TrainingStore::Training TrainingStore::trainingOf(const ST_TrainParam &param, const ST_TrainReport &report)
{
    Training training;
    training.param = trainParamToVariantMap(param);
    training.report = trainReportToVariantMap(report);
    // The record is derived from the report itself, so both rows carry the same figures.
    training.record = trainRecordToVariantMap(ReportFigures::trainRecordOf(report));
    return training;
}

bool TrainingStore::write(const Training &training, QString *error)
{
    return writeTransaction(training, false, error);
}

bool TrainingStore::writeKept(const Training &training, QString *error)
{
    return writeTransaction(training, true, error);
}

bool TrainingStore::writeTransaction(const Training &training, bool unlessStored, QString *error)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // error must not be null, because it is written on every failure path.
    if (!db->beginTransaction()) {
        *error = db->getLastError();
        qCWarning(lcData) << "训练报告存储失败" << *error;
        return false;
    }
    bool stored = false;
    // With unlessStored false, alreadyStored is skipped and stored stays false, so writeRows runs.
    // When a report is found, writeRows is skipped and the empty transaction commits.
    if ((!unlessStored || alreadyStored(training.report, &stored)) && (stored || writeRows(training))) {
        if (db->commitTransaction())
            return true;
        // A failed commit falls through to the rollback below.
        qCWarning(lcData) << "训练报告存储失败" << db->getLastError();
    }
    *error = db->getLastError();
    db->rollbackTransaction();
    return false;
}

TrainingStore::Outcome TrainingStore::save(const Training &training, QString *error)
{
    if (write(training, error))
        return Outcome::Saved;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Only a server whose link was lost, as seen by the failed statement or by the watch, gets the
    // retry. A SQLite failure or a refused statement returns Failed with the first error.
    if (!db->isServer() || !(db->lastFailureWasLinkLost() || DatabaseLinkWatch::getInstance()->isLinkLost()))
        return Outcome::Failed;
    // A server that restarted takes the training in a new session at once.
    if (db->reconnect() && write(training, error))
        return Outcome::Saved;
    // If keeping fails, PendingReports' message replaces the error. On Kept, *error still holds
    // the failed write's error.
    if (!PendingReports::getInstance()->keep(training)) {
        *error = PendingReports::getInstance()->lastError();
        return Outcome::Failed;
    }
    return Outcome::Kept;
}
