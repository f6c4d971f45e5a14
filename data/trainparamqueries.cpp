/*
 * Reads and replaces a patient's stored training parameters in TrainParamTable through the shared
 * database instance, converting rows to and from ST_TrainParam with the helpers from datarecords.
 */
#include "data/trainparamqueries.h"

#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"

namespace {
const char *const TrainParamTable = "TrainParamTable";
}

bool TrainParamQueries::readParam(quint32 ID, ST_TrainParam *param, bool *found)
{
    *found = false;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from TrainParamTable where ID = ?"), {qint64(ID)}))
        return false;
    // Only the first row is converted. When there are none, found stays false but true is still
    // returned, because the statement itself ran.
    if (db->getValuesSize() > 0) {
        *param = variantMapToTrainParam(db->getValues(0, 1).first());
        *found = true;
    }
    return true;
}

bool TrainParamQueries::replaceParam(const ST_TrainParam &param)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // The old row is deleted by ID and then the new one is inserted, so the patient keeps one
    // parameter row. && skips the insert when the delete fails.
    return db->deleteRowTable(QLatin1String(TrainParamTable), QVariantMap{{QStringLiteral("ID"), param.ID}})
           && db->insertRowTable(QLatin1String(TrainParamTable), trainParamToVariantMap(param));
}
