#include "data/progressqueries.h"

#include "data/cdatabaseinterface.h"

#include <algorithm>

namespace {

// The start time text ("yyyy-MM-dd hh:mm:ss") sorts chronologically, and a
// day's trainings lie between the day's date text and the next day's.
// Every column read costs time per row: a chart of 10 000 trainings reads
// only what it shows.
const char *const SelectChartFigures =
    "select startTimeStr, trainMode, bodyIndex, trainTime, leftBalance, rightBalance, upLimpLength,"
    " downLimpLength, activeTime, passiveTime, spasmTimes, averageSpeed, maxSpeed";
const char *const TableFigures = ", name, maxResistance, averangeResistance, minResistance";
const char *const FromPatient = " from TrainReportTable where ID = ?";
const char *const DayFormat = "yyyy-MM-dd";

QString statement(const ProgressQueries::Range &range, ProgressQueries::E_COLUMNS columns)
{
    QString sql = QLatin1String(SelectChartFigures);
    if (columns == ProgressQueries::E_TABLE_COLUMNS)
        sql += QLatin1String(TableFigures);
    sql += QLatin1String(FromPatient);
    switch (range.kind) {
    case ProgressQueries::Range::E_LAST:
        return sql + QLatin1String(" order by startTimeStr desc limit ?");
    case ProgressQueries::Range::E_DATES:
        return sql + QLatin1String(" and startTimeStr >= ? and startTimeStr < ? order by startTimeStr");
    case ProgressQueries::Range::E_ALL:
        break;
    }
    return sql + QLatin1String(" order by startTimeStr");
}

QVariantList boundValues(qint32 ID, const ProgressQueries::Range &range)
{
    switch (range.kind) {
    case ProgressQueries::Range::E_LAST:
        return {ID, qMax(range.count, 0)};
    case ProgressQueries::Range::E_DATES: {
        const QDate first = qMin(range.from, range.to);
        const QDate last = qMax(range.from, range.to);
        return {ID, first.toString(QLatin1String(DayFormat)), last.addDays(1).toString(QLatin1String(DayFormat))};
    }
    case ProgressQueries::Range::E_ALL:
        break;
    }
    return {ID};
}

} // namespace

bool ProgressQueries::trainings(qint32 ID, const Range &range, E_COLUMNS columns, QVector<ST_TrainReport> *reports)
{
    reports->clear();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(statement(range, columns), boundValues(ID, range)))
        return false;
    const int size = db->getValuesSize();
    if (size <= 0)
        return true;
    const QList<QVariantMap> rows = db->getValues(0, size);
    reports->reserve(rows.size());
    for (const QVariantMap &row : rows) {
        ST_TrainReport report = variantMapToTrainReport(row);
        report.ID = ID;
        reports->append(report);
    }
    // The last ones are read newest first.
    if (range.kind == Range::E_LAST)
        std::reverse(reports->begin(), reports->end());
    return true;
}
