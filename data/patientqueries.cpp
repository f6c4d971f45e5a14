/*
 * Runs the patient statements on the shared database interface, binding values to "?" markers and
 * reading results through getValuesSize and getValues, so each read must follow its own exec
 * before any other statement runs. addPatient retries insertUnderNextNumber, which puts an
 * optional dialect lock, the highest-number read and the insert into one transaction, and it
 * retries only while the failure is a duplicate key.
 */
#include "data/patientqueries.h"

#include "data/cdatabaseinterface.h"

// *found is cleared first, so it is false both after a failed statement and after an empty result;
// the return value tells these apart, being false only when the statement failed.
bool PatientQueries::findPatient(quint32 ID, ST_PatientMsg *patient, bool *found)
{
    *found = false;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from PatientTable where ID = ?"), {ID}))
        return false;
    // getValues is called only when a row exists; with no match, rows stays empty and *patient is
    // left untouched.
    const QList<QVariantMap> rows = db->getValuesSize() > 0 ? db->getValues(0, 1) : QList<QVariantMap>();
    if (!rows.isEmpty()) {
        *patient = variantMapToPatientMsg(rows.first());
        *found = true;
    }
    return true;
}

// Only the rows shown are read: counting a large result walks all of it.
bool PatientQueries::newestPatients(int maxRows, QList<QVariantMap> *rows)
{
    rows->clear();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // The limit is bound too, so the result holds at most maxRows, and qMin keeps the read within
    // both the count and maxRows.
    if (!db->exec(QStringLiteral("select * from PatientTable order by ID DESC limit ?"), {maxRows}))
        return false;
    const int count = db->getValuesSize();
    if (count > 0)
        *rows = db->getValues(0, qMin(count, maxRows));
    return true;
}

bool PatientQueries::searchPatients(const QString &text, int maxRows, QList<QVariantMap> *rows)
{
    rows->clear();
    // The pattern is bound twice, once for the name and once for the number as text: for text
    // "5_a" it is "%5\_a%", so the underscore matches only itself.
    const QString pattern = containingPattern(text);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    const QString sql = QStringLiteral("select * from PatientTable where name like ? escape '%1' or "
                                       "cast(ID as text) like ? escape '%1' order by ID limit ?")
                            .arg(LikeEscape);
    if (!db->exec(sql, {pattern, pattern, maxRows}))
        return false;
    const int count = db->getValuesSize();
    if (count > 0)
        *rows = db->getValues(0, qMin(count, maxRows));
    return true;
}

QString PatientQueries::containingPattern(const QString &text)
{
    // Each escape, "%" or "_" character gets LikeEscape before it, and the whole is wrapped in
    // "%"; an empty text gives "%%", which matches any value.
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == LikeEscape || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += LikeEscape;
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

bool PatientQueries::highestPatientID(quint32 *ID)
{
    *ID = 0;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Each table's highest number comes from its index.
    if (!db->exec(QStringLiteral("select max(ID) as highest from (select max(ID) as ID from PatientTable"
                                 " union all select max(ID) from TrainRecordTable"
                                 " union all select max(ID) from TrainReportTable"
                                 " union all select max(ID) from TrainParamTable) as used")))
        return false;
    // Over an empty table max gives NULL, which the outer max skips; if all four tables are empty
    // the one row holds NULL, and toUInt turns that into 0.
    const QList<QVariantMap> rows = db->getValuesSize() > 0 ? db->getValues(0, 1) : QList<QVariantMap>();
    if (!rows.isEmpty())
        *ID = rows.first().value(QStringLiteral("highest")).toUInt();
    return true;
}

// Two consoles on one server would count the same highest number at the same
// moment: on the server they take numbers one after the other, and a number
// taken all the same (another program's row) makes the patient try the next.
bool PatientQueries::addPatient(ST_PatientMsg *patient, quint32 firstID)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Any failure other than a duplicate key ends the loop at once; after MaxNumberAttempts
    // duplicates the result is false.
    for (int attempt = 0; attempt < MaxNumberAttempts; ++attempt) {
        if (insertUnderNextNumber(patient, firstID))
            return true;
        if (!db->lastFailureWasDuplicateKey())
            return false;
        // Cleared so that the next number comes only from the new highest and firstID, not from
        // the number just refused.
        patient->ID = 0;
    }
    return false;
}

bool PatientQueries::insertUnderNextNumber(ST_PatientMsg *patient, quint32 firstID)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // An empty statement means the dialect has no lock and the read goes straight on; otherwise
    // the lock runs inside the transaction, before the highest number is read.
    const QString lock = db->dialect().patientNumberLockStatement();
    if (!db->beginTransaction())
        return false;
    quint32 highest = 0;
    bool inserted = (lock.isEmpty() || db->exec(lock)) && highestPatientID(&highest);
    if (inserted) {
        // The largest of highest + 1, firstID and the caller's ID wins: with highest 41, firstID
        // 1000 and ID 0 the patient gets 1000; with highest 1200 it gets 1201.
        patient->ID = qMax(qMax(highest + 1, firstID), patient->ID);
        inserted = db->insertRowTable(QStringLiteral("PatientTable"), patientMsgToVariantMap(*patient));
    }
    // A failed commit also falls through to the rollback.
    if (inserted && db->commitTransaction())
        return true;
    // A rollback that works keeps the failure's own reason.
    db->rollbackTransaction();
    return false;
}
