#include "data/progresschart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <cmath>

using namespace QtCharts;

namespace {

const char *const FontFamily = "WenQuanYi Micro Hei";
const QColor TitleColor(0x1f, 0x2d, 0x3d);
const QColor AxisTextColor(0x6b, 0x77, 0x85);
const QColor GridColor(0xe3, 0xe9, 0xf0);
constexpr int TitlePixelSize = 20;
constexpr int AxisTitlePixelSize = 15;
constexpr int LabelPixelSize = 14;
constexpr int LineWidth = 3;
constexpr int DenseLineWidth = 1;
constexpr int DateLabels = 5;
constexpr int AllLabelled = 4;
constexpr int DateLabelOverhang = 44;
// Pixel columns of a plot, about: more trainings than four times this are
// drawn by their outline per column, which looks the same and draws fast.
constexpr int OutlineColumns = 600;
// Up to this many trainings each one is marked with a dot.
constexpr int MarkedPoints = 60;
constexpr double PercentTop = 100.0;
constexpr double MinimumTop = 5.0;

QFont pixelFont(int pixelSize, bool bold = false)
{
    QFont font(QString::fromLatin1(FontFamily));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void styleAxis(QAbstractAxis *axis)
{
    axis->setLabelsFont(pixelFont(LabelPixelSize));
    axis->setLabelsColor(AxisTextColor);
    axis->setTitleFont(pixelFont(AxisTitlePixelSize));
    axis->setTitleBrush(AxisTextColor);
    axis->setGridLineColor(GridColor);
    axis->setLinePenColor(GridColor);
}

} // namespace

ProgressChart::ProgressChart(QChartView *view, const QList<Line> &lines, bool percent)
    : m_lines(lines)
    , m_percent(percent)
    , m_chart(new QChart)
    , m_dateAxis(new QCategoryAxis)
    , m_valueAxis(new QValueAxis)
{
    m_chart->setBackgroundVisible(false);
    // Room on the right for half of the last date label, which is centred on
    // the last training.
    m_chart->setMargins(QMargins(4, 4, DateLabelOverhang, 4));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setTitleFont(pixelFont(TitlePixelSize, true));
    m_chart->setTitleBrush(TitleColor);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->legend()->setFont(pixelFont(AxisTitlePixelSize));
    m_chart->legend()->setLabelColor(TitleColor);
    m_chart->legend()->setVisible(lines.size() > 1);

    styleAxis(m_dateAxis);
    styleAxis(m_valueAxis);
    m_dateAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_valueAxis->setTickCount(6);
    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);

    for (const Line &line : lines) {
        auto *series = new QLineSeries;
        series->setPen(QPen(line.color, LineWidth));
        m_chart->addSeries(series);
        series->attachAxis(m_dateAxis);
        series->attachAxis(m_valueAxis);
        m_series.append(series);
    }
    view->setRenderHint(QPainter::Antialiasing);
    view->setChart(m_chart);
}

void ProgressChart::setTexts(const QString &title, const QString &axisTitle, const QString &dateAxisTitle,
                             const QStringList &lineNames)
{
    m_chart->setTitle(title);
    m_valueAxis->setTitleText(axisTitle);
    m_dateAxis->setTitleText(dateAxisTitle);
    for (int i = 0; i < m_series.size() && i < lineNames.size(); ++i)
        m_series.at(i)->setName(lineNames.at(i));
}

// Each line's points are handed over at once: appending them one by one
// would redo the chart's geometry at every point.
// The lines are emptied and the axes set first: each change of an axis lays
// out the lines on it again. More trainings than pixel columns make a dense
// line, drawn thin: a thin line is drawn many times faster than a wide one.
void ProgressChart::fill(const ProgressSeries &series)
{
    for (QLineSeries *line : qAsConst(m_series))
        line->clear();
    fillDateAxis(series);
    fillValueAxis(series);
    const bool marked = series.size() <= MarkedPoints;
    const int width = series.size() > OutlineColumns ? DenseLineWidth : LineWidth;
    for (int i = 0; i < m_series.size(); ++i) {
        QLineSeries *line = m_series.at(i);
        line->setPointsVisible(marked);
        if (line->pen().width() != width)
            line->setPen(QPen(m_lines.at(i).color, width));
        line->replace(series.outline(m_lines.at(i).measure, OutlineColumns));
    }
}

// A date label is wider than the room between two neighbouring trainings of a
// short series: up to four trainings each get their date, more get every
// second one at most.
int ProgressChart::dateLabelCount(int count)
{
    if (count <= AllLabelled)
        return count;
    return qMin(DateLabels, (count + 1) / 2);
}

// A few trainings spread over the axis are labelled with their dates (a date
// once: the axis takes each label text once).
void ProgressChart::fillDateAxis(const ProgressSeries &series)
{
    for (const QString &label : m_dateAxis->categoriesLabels())
        m_dateAxis->remove(label);
    const int count = series.size();
    m_dateAxis->setRange(-0.5, qMax(count, 1) - 0.5);
    m_dateAxis->setStartValue(-0.5);
    const int labels = dateLabelCount(count);
    for (int k = 0; k < labels; ++k) {
        const int index = labels == 1 ? 0 : int(std::lround(double(k) * (count - 1) / (labels - 1)));
        const QString date = series.dates().at(index);
        if (!m_dateAxis->categoriesLabels().contains(date))
            m_dateAxis->append(date, index);
    }
}

void ProgressChart::fillValueAxis(const ProgressSeries &series)
{
    if (m_percent) {
        m_valueAxis->setRange(0, PercentTop);
        m_valueAxis->setLabelFormat(QStringLiteral("%.0f"));
        return;
    }
    double highest = 0;
    for (const Line &line : m_lines)
        highest = qMax(highest, series.maximum({line.measure}));
    // A little room above the highest point; at least 0 to 5, so that a
    // count of a few (or none) is not spread over fractions.
    m_valueAxis->setRange(0, qMax(highest * 1.1, MinimumTop));
    m_valueAxis->applyNiceNumbers();
    // Whole steps (counts, most ranges) get whole labels.
    const double step = (m_valueAxis->max() - m_valueAxis->min()) / qMax(m_valueAxis->tickCount() - 1, 1);
    const bool whole = std::abs(step - std::round(step)) < 1e-9;
    m_valueAxis->setLabelFormat(whole ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
}
