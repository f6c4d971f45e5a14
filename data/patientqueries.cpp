#include "data/patientqueries.h"

#include "data/cdatabaseinterface.h"

bool PatientQueries::findPatient(quint32 ID, ST_PatientMsg *patient, bool *found)
{
    *found = false;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from PatientTable where ID = ?"), {ID}))
        return false;
    const QList<QVariantMap> rows = db->getValuesSize() > 0 ? db->getValues(0, 1) : QList<QVariantMap>();
    if (!rows.isEmpty()) {
        *patient = variantMapToPatientMsg(rows.first());
        *found = true;
    }
    return true;
}

bool PatientQueries::highestPatientID(quint32 *ID)
{
    *ID = 0;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from PatientTable  order by ID DESC")))
        return false;
    const QList<QVariantMap> rows = db->getValuesSize() > 0 ? db->getValues(0, 1) : QList<QVariantMap>();
    if (!rows.isEmpty())
        *ID = variantMapToPatientMsg(rows.first()).ID;
    return true;
}
