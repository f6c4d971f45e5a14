#ifndef TRAININGSAMPLES_H
#define TRAININGSAMPLES_H

#include <QList>
#include <QPair>
#include <QtGlobal>

struct ST_TrainReport;

// The samples a training collects for its report (the left share and speed per
// real-time record, the resistance per second) and the report figures made
// from them.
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
    void addSpeed(int speed) { m_speedSamples.append(speed); }
    void addResistance(quint8 resistance) { m_resistanceSamples.append(resistance); }

    int balanceCount() const { return m_balanceCount; }
    int speedCount() const { return m_speedSamples.size(); }
    int resistanceCount() const { return m_resistanceSamples.size(); }

    // Fills the balance, resistance and speed figures of the report. The shown
    // resistance and speed stand in when no sample was taken; without balance
    // samples both balances are 50.
    void computeReportFigures(int part, int shownResistance, int shownSpeed, ST_TrainReport &report) const;

private:
    void computeBalance(int part, ST_TrainReport &report) const;
    void computeResistance(int shownResistance, ST_TrainReport &report) const;
    void computeSpeed(int shownSpeed, ST_TrainReport &report) const;

    qint64 m_leftShareSum = 0;
    int m_balanceCount = 0;
    QList<int> m_speedSamples;
    QList<quint8> m_resistanceSamples;
};

#endif // TRAININGSAMPLES_H
