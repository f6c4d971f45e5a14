#ifndef PROGRESSCHART_H
#define PROGRESSCHART_H

#include "data/progressseries.h"

#include <QColor>
#include <QList>
#include <QString>

namespace QtCharts {
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
}

// One chart of the progress page on its view: a line per measure over the
// trainings (x = the training, labelled with its date at a few places), a
// titled value axis with its unit, in the report's fonts and colours.
class ProgressChart
{
public:
    struct Line
    {
        ProgressSeries::E_MEASURE measure;
        QColor color;
    };

    // percent: the value axis runs from 0 to 100.
    ProgressChart(QtCharts::QChartView *view, const QList<Line> &lines, bool percent);

    // Texts given translated; a line's name shows in the legend when the
    // chart has more than one line.
    void setTexts(const QString &title, const QString &axisTitle, const QString &dateAxisTitle,
                  const QStringList &lineNames);
    void fill(const ProgressSeries &series);
    // How many trainings of a series of count get a date label.
    static int dateLabelCount(int count);

    QtCharts::QChart *chart() const { return m_chart; }
    QtCharts::QLineSeries *line(int index) const { return m_series.at(index); }
    QtCharts::QCategoryAxis *dateAxis() const { return m_dateAxis; }
    QtCharts::QValueAxis *valueAxis() const { return m_valueAxis; }

private:
    void fillDateAxis(const ProgressSeries &series);
    void fillValueAxis(const ProgressSeries &series);

    QList<Line> m_lines;
    bool m_percent;
    QtCharts::QChart *m_chart;
    QList<QtCharts::QLineSeries *> m_series;
    QtCharts::QCategoryAxis *m_dateAxis;
    QtCharts::QValueAxis *m_valueAxis;
};

#endif // PROGRESSCHART_H
