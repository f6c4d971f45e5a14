#ifndef REPORTFIGURES_H
#define REPORTFIGURES_H

#include "data/datarecords.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QSizeF>
#include <QString>

// The figures a training report shows and stores, computed from the report
// record alone: texts of the labels, weights and labels of the pies, the
// record's minutes and score, and the export file name.
class ReportFigures
{
    Q_DECLARE_TR_FUNCTIONS(ReportFigures)
public:
    // Two weights of a pie, in the order its slices are drawn.
    struct PieWeights
    {
        double first = 0;
        double second = 0;
    };

    // The three pies of a report, on its card and on its page.
    enum E_PIE { E_PIE_BALANCE, E_PIE_TIME, E_PIE_DISTANCE, E_PIE_COUNT };

    struct PieStyle
    {
        const char *firstName; // translated by sliceName
        const char *secondName;
        QColor firstColor;
        QColor secondColor;
    };

    static const char *const StartTimeFormat; // "yyyy-MM-dd hh:mm:ss"

    static const PieStyle &pieStyle(int pie);
    static QString sliceName(const char *name) { return tr(name); }
    // Where a pie's first slice starts, degrees clockwise from the top (the
    // slices follow clockwise): the balance pie centres the left share on its
    // left half and the right share on its right half; the others start at
    // the top.
    static double pieStartAngle(int pie, const PieWeights &weights);

    // "m:s" without leading zeros: 125 s gives "2:5".
    static QString timeText(int seconds);
    // Total distance of both cranks, whole metres.
    static QString lengthText(float upLength, float downLength);
    // A resistance level, general format with up to 6 significant digits.
    static QString resistanceText(float level);
    // The age for 1 to 90 years (followed by the unit when asked), else empty.
    static QString ageText(quint32 age, bool withUnit);
    static QString sexText(int sex);
    // Name of a trained part in the interface language; empty for an unknown code.
    static QString partName(int bodyIndex);
    // The date part of a start time text.
    static QString dateText(const QString &startTimeStr);

    // The patient's left and right share.
    static PieWeights balanceWeights(const ST_TrainReport &report);
    // How a training ended, in the interface language; empty when not known.
    static QString endText(int endReason);
    // Active and passive slice of the time pie.
    static PieWeights timeWeights(const ST_TrainReport &report);
    // Active and passive slice of the distance pie.
    static PieWeights distanceWeights(const ST_TrainReport &report);
    // A slice's share of the pie in whole percent (halves away from zero) and "%".
    static QString percentText(double weight, double total);

    // Minutes the training record stores: at least 1.
    static int recordMinutes(int seconds);
    // Three points per metre of both cranks together, truncated.
    static int score(float upLength, float downLength);
    static QDateTime startTime(const QString &startTimeStr);
    // The training record saved beside the report; its part and mode names
    // are stored in the interface language of the moment.
    static ST_TrainRecord trainRecordOf(const ST_TrainReport &report);
    // name-ID-yyyyMMddhhmmss
    static QString exportFileName(const ST_TrainReport &report);

private:
    static bool sharesFixedByMode(int mode, PieWeights *weights);
};

#endif // REPORTFIGURES_H
