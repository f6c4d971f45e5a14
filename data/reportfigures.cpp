/*
 * Stateless helpers that derive a training report's displayed and stored figures from an
 * ST_TrainReport: label texts, pie weights and styles, the training record's minutes and score,
 * and the export file name. Apart from the static style table they hold no state, so the report
 * page and the progress series can call them in any order. Texts go through tr() and so follow the
 * interface language at the time of the call. Every start time text is parsed with the one shared
 * StartTimeFormat.
 */
#include "data/reportfigures.h"

#include "app/logcategories.h"
#include "training/trainingtypes.h"

#include <cmath>

const char *const ReportFigures::StartTimeFormat = "yyyy-MM-dd hh:mm:ss";

namespace {

constexpr quint32 YoungestAge = 1;
constexpr quint32 OldestAge = 90;
constexpr double ActiveDistanceFactor = 1.4;
constexpr int PointsPerMetre = 3;

} // namespace

// Minutes and two-digit seconds: 2:05, 60:00.
QString ReportFigures::timeText(int seconds)
{
    // Minutes are not capped at 60: 3725 s gives 62:05.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ReportFigures::lengthText(float upLength, float downLength)
{
    // The sum is rounded to whole metres by the 'f', 0 format: 12.4 and 0.3 give 13.
    return QString::number(double(upLength + downLength), 'f', 0);
}

QString ReportFigures::resistanceText(float level)
{
    return QString::number(double(level), 'g', 6);
}

QString ReportFigures::ageText(quint32 age, bool withUnit)
{
    // Age 0 and ages above 90 give an empty text, which the report page draws as a dash.
    if (age < YoungestAge || age > OldestAge)
        return QString();
    return QString::number(age) + (withUnit ? tr("岁") : QString());
}

QString ReportFigures::sexText(int sex)
{
    // Only code 1 selects the first text; every other code, unknown ones included, gives the
    // second.
    return sex == 1 ? tr("女") : tr("男");
}

QString ReportFigures::partName(int bodyIndex)
{
    return TrainingTypes::trainPartName(bodyIndex);
}

QString ReportFigures::dateText(const QString &startTimeStr)
{
    // The first 10 characters are the yyyy-MM-dd part of the start time format; a shorter text is
    // returned whole.
    return startTimeStr.left(10);
}

ReportFigures::PieWeights ReportFigures::balanceWeights(const ST_TrainReport &report)
{
    return {double(report.leftBalance), double(report.rightBalance)};
}

const ReportFigures::PieStyle &ReportFigures::pieStyle(int pie)
{
    static const PieStyle styles[E_PIE_COUNT] = {
        {QT_TR_NOOP("左平衡"), QT_TR_NOOP("右平衡"), QColor(85, 173, 249), QColor(180, 226, 254)},
        {QT_TR_NOOP("主动时间"), QT_TR_NOOP("被动时间"), QColor(146, 175, 246), QColor(147, 139, 246)},
        {QT_TR_NOOP("主动距离"), QT_TR_NOOP("被动距离"), QColor(170, 194, 4), QColor(210, 224, 126)},
    };
    // Pie numbers out of range are clamped to the first or last style, so the table is never
    // indexed outside its three entries.
    return styles[qBound(0, pie, E_PIE_COUNT - 1)];
}

double ReportFigures::pieStartAngle(int pie, const PieWeights &weights)
{
    const double total = weights.first + weights.second;
    // Left 30 and right 70 start at 270 − 54 = 216°. The left slice then spans 108° up to 324°,
    // centred at 270° (nine o'clock), and the right slice is centred at 90°. Pies other than
    // balance, and a zero total, start at 0.
    return pie == E_PIE_BALANCE && total > 0.0 ? 270.0 - 180.0 * weights.first / total : 0.0;
}

QString ReportFigures::endText(int endReason)
{
    switch (endReason) {
    case E_END_STOP: return tr("治疗师停止");
    case E_END_TIME_UP: return tr("训练时间到");
    case E_END_SPASM: return tr("第三次痉挛后停止");
    case E_END_GAME: return tr("游戏结束");
    case E_END_OVERSPEED: return tr("超速停止");
    case E_END_EMERGENCY: return tr("急停结束");
    // Unknown reasons give an empty text, which the report page draws as a dash.
    default: return QString();
    }
}

// Purely active and purely passive modes fill the pie with one slice.
bool ReportFigures::sharesFixedByMode(int mode, PieWeights *weights)
{
    // Modes 1 and 9 give the whole pie to the first slice, and modes 0, 3 and 4 give it to the
    // second. For any other mode the function returns false and leaves the weights untouched.
    switch (mode) {
    case 1:
    case 9:
        *weights = {1, 0};
        return true;
    case 0:
    case 3:
    case 4:
        *weights = {0, 1};
        return true;
    default:
        return false;
    }
}

ReportFigures::PieWeights ReportFigures::timeWeights(const ST_TrainReport &report)
{
    PieWeights weights;
    if (sharesFixedByMode(report.trainMode, &weights))
        return weights;
    // Without any recorded time both slices get equal weight, so the pie shows half and half
    // rather than nothing.
    if (report.activeTime == 0 && report.passiveTime == 0)
        return {1, 1};
    return {double(report.activeTime), double(report.passiveTime)};
}

ReportFigures::PieWeights ReportFigures::distanceWeights(const ST_TrainReport &report)
{
    PieWeights weights;
    if (sharesFixedByMode(report.trainMode, &weights))
        return weights;
    qCDebug(lcData) << "主动和被动TIme" << report.activeTime << report.passiveTime;
    qCDebug(lcData) << "主动和被动距离" << report.upLimpLength << report.downLimpLength;
    // With no distance at all, the whole pie goes to the second slice.
    if (report.upLimpLength == 0 && report.downLimpLength == 0) {
        qCDebug(lcData) << "Yes";
        return {0, 1};
    }
    // For other modes the weights come from the times, with the active time scaled by
    // ActiveDistanceFactor and truncated: 100 s active and 50 s passive give 140 and 50.
    return {double(int(report.activeTime * ActiveDistanceFactor)), double(report.passiveTime)};
}

QString ReportFigures::percentText(double weight, double total)
{
    // 1 of 8 is 12.5, which rounds to 13%. A zero total gives 0% instead of dividing by zero.
    const double percent = total > 0 ? std::round(weight / total * 100) : 0;
    return QString::number(int(percent)) + QLatin1Char('%');
}

// Rounded to the nearest minute (96 s are 2), at least 1.
int ReportFigures::recordMinutes(int seconds)
{
    // 0 s also gives 1, because (0 + 30) / 60 is 0 and is then raised to the minimum.
    return qMax(1, (seconds + 30) / 60);
}

int ReportFigures::score(float upLength, float downLength)
{
    // The float product is truncated toward zero: 10.5 m gives 31.5 and so 31 points.
    return int((upLength + downLength) * PointsPerMetre);
}

QDateTime ReportFigures::startTime(const QString &startTimeStr)
{
    // A text that does not match the format gives an invalid QDateTime.
    return QDateTime::fromString(startTimeStr, QLatin1String(StartTimeFormat));
}

QString ReportFigures::exportFileName(const ST_TrainReport &report)
{
    // An invalid start time formats as an empty text, so the name then ends with the ID and a
    // dash.
    return report.name + QLatin1Char('-') + QString::number(report.ID) + QLatin1Char('-')
        + startTime(report.startTimeStr).toString(QStringLiteral("yyyyMMddhhmmss"));
}

ST_TrainRecord ReportFigures::trainRecordOf(const ST_TrainReport &report)
{
    ST_TrainRecord record;
    record.ID = quint32(report.ID);
    record.startTimeStr = report.startTimeStr;
    record.startTime = startTime(report.startTimeStr);
    record.trainTime = recordMinutes(report.trainTime);
    record.score = score(report.upLimpLength, report.downLimpLength);
    record.bodyPart = partName(report.bodyIndex);
    record.trainMode = TrainingTypes::trainModeName(report.trainMode);
    record.endReason = report.endReason;
    return record;
}
