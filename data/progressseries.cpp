/*
 * Converts a list of reports into one point list per measure plus a date per training, all
 * computed once in the constructor. The x of each point is the report's index, so every measure's
 * points line up with each other and with dates(). value() turns a report field into the unit the
 * chart shows, taking pie shares from ReportFigures. maximum() and outline() then only read the
 * stored points, for axis scaling and for thinning long series.
 */
#include "data/progressseries.h"

#include "data/reportfigures.h"

namespace {

constexpr double SecondsPerMinute = 60.0;

// The first weight's percent of the total, or 0 when the total is not positive. Weights 3 and 1
// give 75.
double share(const ReportFigures::PieWeights &weights)
{
    const double total = weights.first + weights.second;
    return total > 0 ? weights.first / total * 100.0 : 0.0;
}

} // namespace

ProgressSeries::ProgressSeries(const QVector<ST_TrainReport> &reports)
{
    for (QVector<QPointF> &points : m_points)
        points.reserve(reports.size());
    m_dates.reserve(reports.size());
    for (int i = 0; i < reports.size(); ++i) {
        const ST_TrainReport &report = reports.at(i);
        for (int measure = 0; measure < E_MEASURE_COUNT; ++measure)
            m_points[measure].append(QPointF(i, value(E_MEASURE(measure), report)));
        m_dates.append(ReportFigures::dateText(report.startTimeStr));
    }
}

double ProgressSeries::maximum(std::initializer_list<E_MEASURE> measures) const
{
    double highest = 0;
    for (E_MEASURE measure : measures) {
        for (const QPointF &point : m_points[measure])
            highest = qMax(highest, point.y());
    }
    return highest;
}

QVector<QPointF> ProgressSeries::outline(E_MEASURE measure, int buckets) const
{
    const QVector<QPointF> &points = m_points[measure];
    const int count = points.size();
    // Each bucket keeps up to four points, so with at most 4 × buckets points, or fewer than one
    // bucket, thinning would save nothing and the points are returned as they are.
    if (buckets < 1 || count <= 4 * buckets)
        return points;
    QVector<QPointF> kept;
    kept.reserve(4 * buckets);
    for (int b = 0; b < buckets; ++b) {
        // The runs split the indexes as evenly as integer division allows, and the 64-bit product
        // cannot overflow. With 13 points in 3 buckets the runs are 0–3, 4–7 and 8–12.
        const int first = int(qint64(count) * b / buckets);
        const int end = int(qint64(count) * (b + 1) / buckets);
        int lowest = first;
        int highest = first;
        // The strict comparisons mean that among equal values the earliest index is kept.
        for (int i = first + 1; i < end; ++i) {
            if (points.at(i).y() < points.at(lowest).y())
                lowest = i;
            if (points.at(i).y() > points.at(highest).y())
                highest = i;
        }
        // The lowest and highest are ordered by index so the kept points stay in x order and the
        // line never steps backwards.
        const int picks[] = {first, qMin(lowest, highest), qMax(lowest, highest), end - 1};
        int previous = -1;
        for (int index : picks) {
            // The picks are sorted, so any repeat is adjacent; skipping an index equal to the
            // previous one drops it, for example when the first point is also the lowest.
            if (index != previous)
                kept.append(points.at(index));
            previous = index;
        }
    }
    return kept;
}

// The distance, the shares and the sides are those of the report's labels and pies.
double ProgressSeries::value(E_MEASURE measure, const ST_TrainReport &report)
{
    switch (measure) {
    case E_TRAIN_TIME:
        // trainTime is in seconds: 150 gives 2.5 minutes.
        return report.trainTime / SecondsPerMinute;
    case E_DISTANCE:
        return double(report.upLimpLength + report.downLimpLength);
    case E_AVERAGE_SPEED:
        return report.averageSpeed;
    case E_MAX_SPEED:
        return report.maxSpeed;
    case E_ACTIVE_SHARE:
        return share(ReportFigures::timeWeights(report));
    case E_SPASMS:
        return report.spasmTimes;
    case E_LEFT_BALANCE:
        return share(ReportFigures::balanceWeights(report));
    case E_RIGHT_BALANCE: {
        const ReportFigures::PieWeights weights = ReportFigures::balanceWeights(report);
        // The same total with the weights swapped, so left and right add up to 100, or are both 0
        // when neither side has weight.
        return share({weights.second, weights.first});
    }
    case E_MEASURE_COUNT:
        break;
    }
    return 0;
}
