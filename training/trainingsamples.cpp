#include "training/trainingsamples.h"

#include "data/datarecords.h"

#include <algorithm>

void TrainingSamples::clear()
{
    m_leftShareSum = 0;
    m_balanceCount = 0;
    m_speedSamples.clear();
    m_resistanceSamples.clear();
}

void TrainingSamples::computeReportFigures(int part, int shownResistance, int shownSpeed,
                                           ST_TrainReport &report) const
{
    computeBalance(part, report);
    computeResistance(shownResistance, report);
    computeSpeed(shownSpeed, report);
}

void TrainingSamples::computeBalance(int part, ST_TrainReport &report) const
{
    if (part == E_PART_UPPER_VERTICAL || (part >= 0 && part <= 2 && m_balanceCount == 0)) {
        report.leftBalance = 50;
        report.rightBalance = 50;
        return;
    }
    if (part < 0 || part > 2)
        return;
    // Integer division truncates toward zero.
    report.leftBalance = int(m_leftShareSum / m_balanceCount);
    report.rightBalance = 100 - report.leftBalance;
}

void TrainingSamples::computeResistance(int shownResistance, ST_TrainReport &report) const
{
    if (m_resistanceSamples.isEmpty()) {
        report.maxResistance = report.minResistance = report.averangeResistance = shownResistance;
        return;
    }
    int largest = 0;
    int smallest = 200;
    int sum = 0;
    for (quint8 sample : m_resistanceSamples) {
        largest = std::max<int>(largest, sample);
        smallest = std::min<int>(smallest, sample);
        sum += sample;
    }
    report.maxResistance = largest;
    report.minResistance = smallest;
    report.averangeResistance = sum / m_resistanceSamples.size();
}

void TrainingSamples::computeSpeed(int shownSpeed, ST_TrainReport &report) const
{
    if (m_speedSamples.isEmpty()) {
        report.averageSpeed = report.maxSpeed = shownSpeed;
        return;
    }
    int largest = 0;
    qint64 sum = 0;
    for (int sample : m_speedSamples) {
        largest = std::max(largest, sample);
        sum += sample;
    }
    report.averageSpeed = int(sum / m_speedSamples.size());
    report.maxSpeed = largest;
}
