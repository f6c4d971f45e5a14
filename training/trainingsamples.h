#ifndef TRAININGSAMPLES_H
#define TRAININGSAMPLES_H

#include <QtGlobal>

#include <algorithm>

struct ST_TrainReport;

// The samples a training collects for its report (the left share and speed per
// real-time record, the resistance per second) and the report figures made
// from them. Only their sums, extremes and counts are kept: a training of any
// length at any record rate takes the same memory.
class TrainingSamples
{
public:
    void clear();
    // The patient's left share in one record (BalanceRule).
    void addLeftShare(int left)
    {
        m_leftShareSum += left;
        ++m_balanceCount;
    }
    void addSpeed(int speed)
    {
        m_speedSum += speed;
        m_speedMax = std::max(m_speedMax, speed);
        ++m_speedCount;
    }
    void addResistance(quint8 resistance)
    {
        m_resistanceSum += resistance;
        m_resistanceMax = std::max<int>(m_resistanceMax, resistance);
        m_resistanceMin = std::min<int>(m_resistanceMin, resistance);
        ++m_resistanceCount;
    }

    int balanceCount() const { return m_balanceCount; }
    int speedCount() const { return m_speedCount; }
    int resistanceCount() const { return m_resistanceCount; }

    // Fills the balance, resistance and speed figures of the report. The shown
    // resistance and speed stand in when no sample was taken; without balance
    // samples both balances are 50.
    void computeReportFigures(int part, int shownResistance, int shownSpeed, ST_TrainReport &report) const;

private:
    // The smallest resistance is looked for from here down.
    static constexpr int MinResistanceStart = 200;

    void computeBalance(int part, ST_TrainReport &report) const;
    void computeResistance(int shownResistance, ST_TrainReport &report) const;
    void computeSpeed(int shownSpeed, ST_TrainReport &report) const;

    qint64 m_leftShareSum = 0;
    int m_balanceCount = 0;
    qint64 m_speedSum = 0;
    int m_speedMax = 0;
    int m_speedCount = 0;
    qint64 m_resistanceSum = 0;
    int m_resistanceMax = 0;
    int m_resistanceMin = MinResistanceStart;
    int m_resistanceCount = 0;
};

#endif // TRAININGSAMPLES_H
