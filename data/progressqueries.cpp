/*
 * Builds one parameterized SQL statement per range and column set, binds the patient's ID and the
 * range's values, and turns each returned row into a report record. statement() and boundValues()
 * must stay in step, because every ? the first appends takes the next value from the second, in
 * order. reportOf() reads columns by position, so its indexes follow the order of the select list.
 * trainings() clears the output, collects rows through the database interface's row callback, and
 * reverses the last-N case so the result is oldest first for every range kind.
 */
#include "data/progressqueries.h"

#include "data/cdatabaseinterface.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The start time text ("yyyy-MM-dd hh:mm:ss") sorts chronologically, and a
// day's trainings lie between the day's date text and the next day's.
// Every column read costs time per row: a chart of 10 000 trainings reads
// only what it shows.
const char *const SelectChartFigures =
    "select startTimeStr, trainMode, bodyIndex, trainTime, leftBalance, rightBalance, upLimpLength,"
    " downLimpLength, activeTime, passiveTime, spasmTimes, averageSpeed, maxSpeed, reportVersion";
// Appended only for the table export; reportOf reads these as columns 14 to 18, right after the
// chart columns.
const char *const TableFigures = ", name, maxResistance, averangeResistance, minResistance, endReason";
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
        // Newest first so the limit keeps the most recent rows; trainings() puts them back into
        // oldest-first order.
        return sql + QLatin1String(" order by startTimeStr desc limit ?");
    case ProgressQueries::Range::E_DATES:
        // A half-open interval: from the first day's date text up to, but not including, the day
        // after the last day, so every start time on the last day still sorts below the upper
        // bound.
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
        // A negative count is bound as 0, which limits the result to no rows.
        return {ID, qMax(range.count, 0)};
    case ProgressQueries::Range::E_DATES: {
        // The two days may come in either order. From the 10th to the 3rd binds the 3rd and the
        // 11th, so the trainings of the 3rd through the 10th are read.
        const QDate first = qMin(range.from, range.to);
        const QDate last = qMax(range.from, range.to);
        return {ID, first.toString(QLatin1String(DayFormat)), last.addDays(1).toString(QLatin1String(DayFormat))};
    }
    case ProgressQueries::Range::E_ALL:
        break;
    }
    return {ID};
}

// The columns in the order the statement names them.
ST_TrainReport reportOf(const QSqlQuery &row, ProgressQueries::E_COLUMNS columns)
{
    ST_TrainReport report;
    report.startTimeStr = row.value(0).toString();
    report.trainMode = row.value(1).toInt();
    report.bodyIndex = row.value(2).toInt();
    report.trainTime = row.value(3).toInt();
    report.leftBalance = row.value(4).toInt();
    report.rightBalance = row.value(5).toInt();
    report.upLimpLength = row.value(6).toFloat();
    report.downLimpLength = row.value(7).toFloat();
    report.activeTime = row.value(8).toInt();
    report.passiveTime = row.value(9).toInt();
    report.spasmTimes = row.value(10).toInt();
    report.averageSpeed = row.value(11).toInt();
    report.maxSpeed = row.value(12).toInt();
    report.reportVersion = row.value(13).toInt();
    if (columns == ProgressQueries::E_TABLE_COLUMNS) {
        report.name = row.value(14).toString();
        report.maxResistance = row.value(15).toFloat();
        report.averangeResistance = row.value(16).toFloat();
        report.minResistance = row.value(17).toFloat();
        report.endReason = row.value(18).toInt();
    }
    putStoredSidesRight(report);
    return report;
}

} // namespace

bool ProgressQueries::trainings(qint32 ID, const Range &range, E_COLUMNS columns, QVector<ST_TrainReport> *reports)
{
    // Cleared first so a reused vector keeps no rows of an earlier call.
    reports->clear();
    // Thousands of rows: read one by one, without a map per row.
    const bool read = CDatabaseInterface::getInstance()->readRows(
        statement(range, columns), boundValues(ID, range), [&](const QSqlQuery &row) {
            reports->append(reportOf(row, columns));
            // ID is not among the selected columns; it is set from the argument, which the where
            // clause matched.
            reports->last().ID = ID;
        });
    // A failure partway may already have appended rows, so they are dropped and the caller gets
    // either the full result or an empty one.
    if (!read) {
        reports->clear();
        return false;
    }
    // The last ones are read newest first.
    if (range.kind == Range::E_LAST)
        std::reverse(reports->begin(), reports->end());
    return true;
}
