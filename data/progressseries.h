#ifndef PROGRESSSERIES_H
#define PROGRESSSERIES_H

#include "data/datarecords.h"

#include <QPointF>
#include <QString>
#include <QVector>

// The points of the progress charts: one point per training (x = its place,
// oldest first, from 0), y = the figure as the training's report shows it.
class ProgressSeries
{
public:
    enum E_MEASURE {
        E_TRAIN_TIME,    // minutes
        E_DISTANCE,      // metres, both cranks
        E_AVERAGE_SPEED, // r/min
        E_MAX_SPEED,     // r/min
        E_ACTIVE_SHARE,  // percent of the time pie's active slice
        E_SPASMS,
        E_LEFT_BALANCE,  // percent, the report's left slice
        E_RIGHT_BALANCE, // percent, the report's right slice
        E_MEASURE_COUNT
    };

    explicit ProgressSeries(const QVector<ST_TrainReport> &reports);

    int size() const { return m_dates.size(); }
    const QVector<QPointF> &points(E_MEASURE measure) const { return m_points[measure]; }
    // Each training's date, "yyyy-MM-dd".
    const QVector<QString> &dates() const { return m_dates; }
    // The highest value of the measures (0 without trainings).
    double maximum(std::initializer_list<E_MEASURE> measures) const;

    // The points that draw the same line where `buckets` trainings or more
    // share a pixel column: of each of `buckets` runs of trainings the first,
    // the lowest, the highest and the last, in their order (every point when
    // there are not more than that).
    QVector<QPointF> outline(E_MEASURE measure, int buckets) const;

    static double value(E_MEASURE measure, const ST_TrainReport &report);

private:
    QVector<QPointF> m_points[E_MEASURE_COUNT];
    QVector<QString> m_dates;
};

#endif // PROGRESSSERIES_H
