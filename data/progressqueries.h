#ifndef PROGRESSQUERIES_H
#define PROGRESSQUERIES_H

#include "data/datarecords.h"

#include <QDate>
#include <QVector>

// Reads one patient's report figures for the progress charts and the table
// export, oldest training first. Only that patient's rows are read (the index
// on (ID, startTimeStr) finds them), and only the columns the charts or the
// table show. A failed statement returns false and leaves its text in the
// database layer's getLastError().
class ProgressQueries
{
public:
    // Which of the patient's trainings: the last `count`, all of them, or
    // those started on the days from `from` to `to` (both included).
    struct Range
    {
        enum E_KIND { E_LAST, E_ALL, E_DATES };
        E_KIND kind = E_ALL;
        int count = 0;
        QDate from;
        QDate to;

        static Range last(int count) { return {E_LAST, count, {}, {}}; }
        static Range all() { return {E_ALL, 0, {}, {}}; }
        static Range dates(const QDate &from, const QDate &to) { return {E_DATES, 0, from, to}; }
    };

    // The figures the charts show, or those the table adds (the name at the
    // time of each training and the resistances); other fields stay empty.
    enum E_COLUMNS { E_CHART_COLUMNS, E_TABLE_COLUMNS };

    static bool trainings(qint32 ID, const Range &range, E_COLUMNS columns, QVector<ST_TrainReport> *reports);
};

#endif // PROGRESSQUERIES_H
