/*
 * Turns the running sums, extremes and counts into report figures, using integer division for the
 * averages. Each figure falls back to a fixed or shown value when its count is zero, which also
 * avoids dividing by zero.
 */
#include "training/trainingsamples.h"

#include "data/datarecords.h"

#include <algorithm>

void TrainingSamples::clear()
{
    m_leftShareSum = 0;
    m_balanceCount = 0;
    m_speedSum = 0;
    m_speedMax = 0;
    m_speedCount = 0;
    m_resistanceSum = 0;
    m_resistanceMax = 0;
    // The minimum starts at MinResistanceStart, so the first smaller sample becomes the minimum.
    m_resistanceMin = MinResistanceStart;
    m_resistanceCount = 0;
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
    // A vertical upper-limb training always reports 50/50, as do parts 0 to 2 with no samples. Any
    // other part code leaves the balances untouched.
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
    if (m_resistanceCount == 0) {
        report.maxResistance = report.minResistance = report.averangeResistance = shownResistance;
        return;
    }
    report.maxResistance = m_resistanceMax;
    report.minResistance = m_resistanceMin;
    // For example, resistances 5, 5 and 6 average 16 / 3 = 5.
    report.averangeResistance = int(m_resistanceSum / m_resistanceCount);
}

void TrainingSamples::computeSpeed(int shownSpeed, ST_TrainReport &report) const
{
    if (m_speedCount == 0) {
        // With no speed sample, the average and the maximum are both the shown speed.
        report.averageSpeed = report.maxSpeed = shownSpeed;
        return;
    }
    report.averageSpeed = int(m_speedSum / m_speedCount);
    report.maxSpeed = m_speedMax;
}
