/*
 * Builds the CSV export. header() and row() give one list of display strings per line, record()
 * quotes each through field() and joins them with commas and CRLF, and write() collects the
 * byte-order mark, the header record and one record per training in a single buffer before one
 * device write.
 */
#include "data/trainingcsv.h"

#include "data/reportfigures.h"
#include "training/trainingtypes.h"

#include <QIODevice>

namespace {

// These are the three UTF-8 bytes of U+FEFF; the QByteArray built from them stops at the
// terminating null, so the buffer starts with exactly these bytes.
const char ByteOrderMark[] = "\xEF\xBB\xBF";
const char *const LineEnd = "\r\n";

// Numbers as QString::number writes them: never the locale's separators.
QString decimal(double value, int decimals)
{
    // The 'f' format keeps a fixed count of decimals, so 12.5 with 2 decimals becomes "12.50".
    return QString::number(value, 'f', decimals);
}

} // namespace

QStringList TrainingCsv::header()
{
    // The 21 captions must stay in the same order as the 21 cells of row(), or the columns shift
    // under their headings.
    return {tr("患者编号"),       tr("姓名"),          tr("训练日期"),         tr("开始时间"),
            tr("训练时间(s)"),    tr("训练模式"),      tr("训练部位"),         tr("得分"),
            tr("主动时间(s)"),    tr("被动时间(s)"),   tr("痉挛次数"),         tr("左平衡(%)"),
            tr("右平衡(%)"),      tr("上肢距离(m)"),   tr("下肢距离(m)"),      tr("平均速度(r/min)"),
            tr("最大速度(r/min)"), tr("最大阻力(档)"), tr("平均阻力(档)"),     tr("最小阻力(档)"),
            tr("结束方式")};
}

// The balance columns hold the patient's left and right shares; the part,
// the mode and the way it ended are named from their codes in the interface
// language.
QStringList TrainingCsv::row(const ST_TrainReport &report)
{
    // The shares are truncated by int() below, so a share of 62.7 is written as "62".
    const ReportFigures::PieWeights balance = ReportFigures::balanceWeights(report);
    // Only the name passes through textCell; the other cells come from numbers or code tables.
    // mid(11) turns a start text of the form yyyy-MM-dd hh:mm:ss into hh:mm:ss.
    return {QString::number(report.ID),
            textCell(report.name),
            ReportFigures::dateText(report.startTimeStr),
            report.startTimeStr.mid(11),
            QString::number(report.trainTime),
            TrainingTypes::trainModeName(report.trainMode),
            ReportFigures::partName(report.bodyIndex),
            QString::number(ReportFigures::score(report.upLimpLength, report.downLimpLength)),
            QString::number(report.activeTime),
            QString::number(report.passiveTime),
            QString::number(report.spasmTimes),
            QString::number(int(balance.first)),
            QString::number(int(balance.second)),
            decimal(double(report.upLimpLength), 2),
            decimal(double(report.downLimpLength), 2),
            QString::number(report.averageSpeed),
            QString::number(report.maxSpeed),
            ReportFigures::resistanceText(report.maxResistance),
            ReportFigures::resistanceText(report.averangeResistance),
            ReportFigures::resistanceText(report.minResistance),
            ReportFigures::endText(report.endReason)};
}

QString TrainingCsv::textCell(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe is added only for those first characters, so "=SUM(A1)" becomes "'=SUM(A1)"
    // and an empty name stays empty.
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        return QLatin1Char('\'') + text;
    return text;
}

QByteArray TrainingCsv::field(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The test runs on the UTF-8 bytes, which is safe for Chinese text because multi-byte
    // sequences never contain these ASCII bytes. For example, a"b is written as "a""b".
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n'))
        bytes = '"' + bytes.replace('"', "\"\"") + '"';
    return bytes;
}

QByteArray TrainingCsv::record(const QStringList &fields)
{
    QByteArray line;
    // A comma goes before every field but the first, so n fields give n−1 commas, and an empty
    // list gives a bare CRLF.
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += field(fields.at(i));
    }
    return line + LineEnd;
}

bool TrainingCsv::write(QIODevice *device, const QVector<ST_TrainReport> &trainings)
{
    QByteArray bytes(ByteOrderMark);
    // This only reserves capacity, about 200 bytes per record including the header; longer rows
    // still grow the buffer.
    bytes.reserve(200 * (trainings.size() + 1));
    bytes += record(header());
    for (const ST_TrainReport &report : trainings)
        bytes += record(row(report));
    // The device must already be open for writing. An error (-1) and a short write both differ
    // from the size, so either one returns false.
    return device->write(bytes) == bytes.size();
}

QString TrainingCsv::fileName(const QString &name, qint32 ID, const QDate &day)
{
    QString safeName = name;
    // Both kinds of slash are replaced so the name cannot add a directory to the path. For
    // example, "A/B" with ID 7 gives "A_B-7-…-yyyyMMdd", without a suffix.
    safeName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return safeName + QLatin1Char('-') + QString::number(ID) + QLatin1Char('-') + tr("训练记录") + QLatin1Char('-')
        + day.toString(QStringLiteral("yyyyMMdd"));
}
