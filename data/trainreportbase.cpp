#include "data/trainreportbase.h"

#include "app/logcategories.h"
#include "app/productinfo.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/exportfiledialog.h"
#include "data/reportpage.h"
#include "data/reportpdf.h"
#include "game/gamecontrol.h"
#include "settings/noticedialog.h"
#include "settings/questiondialog.h"
#include "training/trainingtypes.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>

#include <cmath>

using namespace QtCharts;

namespace {

const QColor DimColor(0, 0, 0, 100);
const QColor SliceLabelColor(0x1f, 0x2d, 0x3d);
constexpr int SliceLabelPixelSize = 18;
// The smallest share whose slice holds its label ("8%" at the size above).
constexpr double MinLabelledShare = 0.08;

QString partPicturePath(int bodyIndex)
{
    return QStringLiteral(":/DependFile/Source/report/part%1.png").arg(bodyIndex);
}

} // namespace

// The pictures are compiled into the static library; their initialiser must be
// called by name (and outside any namespace), or the linker drops it.
static void registerReportResources()
{
    Q_INIT_RESOURCE(trainreport);
}

TrainReportBase::TrainReportBase(const Features &features, QWidget *parent)
    : QDialog(parent)
    , m_features(features)
    , m_chooseExportFile(&TrainReportBase::askExportFile)
{
    static const bool registered = (registerReportResources(), true);
    Q_UNUSED(registered);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

// The console's own save dialog; it completes a name typed without ".pdf",
// so that its question before replacing a file is about the file written.
QString TrainReportBase::askExportFile(const QString &defaultName)
{
    return ExportFileDialog::getSaveFileName(tr("保存文件"), defaultName);
}

void TrainReportBase::attachForm()
{
    m_card = findChild<QGroupBox *>(QStringLiteral("groupBox"));
    m_saveButton = findChild<QPushButton *>(QStringLiteral("save_Btn"));
    m_noSaveButton = findChild<QPushButton *>(QStringLiteral("noSave_Btn"));
    m_importButton = findChild<QPushButton *>(QStringLiteral("import_Btn"));
    m_closeButton = findChild<QPushButton *>(QStringLiteral("close_Btn"));
    m_partPicture = label("partPicture_Label");
    Q_ASSERT(m_card && m_saveButton && m_noSaveButton && m_importButton && m_closeButton);
    // Hidden for the exported picture only: the card's heading keeps its place.
    QSizePolicy closePolicy = m_closeButton->sizePolicy();
    closePolicy.setRetainSizeWhenHidden(true);
    m_closeButton->setSizePolicy(closePolicy);
    if (m_features.balance)
        attachChart(E_PIE_BALANCE, "graphicsView_1");
    attachChart(E_PIE_TIME, "graphicsView_2");
    attachChart(E_PIE_DISTANCE, "graphicsView_3");
}

void TrainReportBase::attachChart(int pie, const char *viewName)
{
    QChartView *view = findChild<QChartView *>(QString::fromLatin1(viewName));
    Q_ASSERT(view);
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins());
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->hide();
    view->setRenderHint(QPainter::Antialiasing);
    view->setChart(chart);
    m_views[pie] = view;
    m_charts[pie] = chart;
}

QLabel *TrainReportBase::label(const char *name) const
{
    return findChild<QLabel *>(QString::fromLatin1(name));
}

void TrainReportBase::setExportFileChooser(ExportFileChooser chooser)
{
    m_chooseExportFile = std::move(chooser);
}

void TrainReportBase::setReportData(const ST_TrainReport &report, int type)
{
    fillReport(report, type);
    exec();
}

void TrainReportBase::fillReport(const ST_TrainReport &report, int type)
{
    m_type = type;
    m_report = report;
    m_filled = true;
    setButtonsVisible(true);
    const QString title = ProductInfo::name() + tr("报告");
    label("label")->setText(title);
    setWindowTitle(title);
    fillPatient();
    fillTraining();
    fillPies();
}

// The save buttons belong to a new report only; export and close are always
// offered.
void TrainReportBase::setButtonsVisible(bool visible)
{
    m_saveButton->setVisible(visible && m_type != E_REPORT_VIEW);
    m_noSaveButton->setVisible(visible && m_type != E_REPORT_VIEW);
    m_importButton->setVisible(visible);
    m_closeButton->setVisible(visible);
}

QString TrainReportBase::exportTitle() const
{
    return m_report.name + QLatin1Char(' ') + label("label")->text();
}

void TrainReportBase::fillPatient()
{
    label("name_Label")->setText(m_report.name);
    label("sex_Label")->setText(ReportFigures::sexText(m_report.sex));
    label("phone_Label")->setText(m_report.phone);
    label("age_Label")->setText(ReportFigures::ageText(m_report.age, m_features.ageUnit));
    label("reportDate_Label")->setText(ReportFigures::dateText(m_report.startTimeStr));
    label("msg_Label")->setText(m_report.markMsg);
}

void TrainReportBase::fillTraining()
{
    const QString part = ReportFigures::partName(m_report.bodyIndex);
    label("trainMode_Label")->setText(TrainingTypes::trainModeName(m_report.trainMode));
    label("trainPart_Label")->setText(part);
    label("trainPartIcon_Label")->setText(part);
    qCDebug(lcData) << "最终模式" << m_report.bodyIndex;
    if (m_partPicture)
        m_partPicture->setPixmap(part.isEmpty() ? QPixmap() : QPixmap(partPicturePath(m_report.bodyIndex)));

    label("trainTime_Label")->setText(ReportFigures::timeText(m_report.trainTime));
    label("trainLength_Label")->setText(ReportFigures::lengthText(m_report.upLimpLength, m_report.downLimpLength));
    label("spasmTimes_Label")->setText(QString::number(m_report.spasmTimes));
    if (m_features.resistance) {
        label("avgResistance_Label")->setText(ReportFigures::resistanceText(m_report.averangeResistance));
        label("maxResistance_Label")->setText(ReportFigures::resistanceText(m_report.maxResistance));
    }
    label("maxSpeed_Label")->setText(QString::number(m_report.maxSpeed));
    label("averageSpeed_Label")->setText(QString::number(m_report.averageSpeed));
    fillEnd();
}

// An emergency stop stands out: the clinic documents it.
void TrainReportBase::fillEnd()
{
    QLabel *end = label("end_Label");
    const QString text = ReportFigures::endText(m_report.endReason);
    end->setText(text.isEmpty() ? QStringLiteral("-") : text);
    end->setStyleSheet(m_report.endReason == E_END_EMERGENCY ? QStringLiteral("color: #c62828;") : QString());
}

void TrainReportBase::fillPies()
{
    if (m_features.balance)
        fillPie(E_PIE_BALANCE, ReportFigures::balanceWeights(m_report));
    fillPie(E_PIE_TIME, ReportFigures::timeWeights(m_report));
    fillPie(E_PIE_DISTANCE, ReportFigures::distanceWeights(m_report));
}

void TrainReportBase::fillPie(int pie, const ReportFigures::PieWeights &weights)
{
    QChart *chart = m_charts[pie];
    chart->removeAllSeries();
    if (m_views[pie]->chart() != chart)
        m_views[pie]->setChart(chart);

    const ReportFigures::PieStyle &style = ReportFigures::pieStyle(pie);
    const double total = weights.first + weights.second;
    QFont labelFont(QStringLiteral("WenQuanYi Micro Hei"));
    labelFont.setPixelSize(SliceLabelPixelSize);
    labelFont.setBold(true);

    auto *series = new QPieSeries;
    series->setPieSize(1.0);
    const double startAngle = ReportFigures::pieStartAngle(pie, weights);
    series->setPieStartAngle(startAngle);
    series->setPieEndAngle(startAngle + 360.0);
    const char *const names[] = {style.firstName, style.secondName};
    const double values[] = {weights.first, weights.second};
    const QColor colors[] = {style.firstColor, style.secondColor};
    for (int i = 0; i < 2; ++i) {
        QPieSlice *slice = series->append(ReportFigures::sliceName(names[i]), values[i]);
        slice->setColor(colors[i]);
        slice->setLabel(ReportFigures::percentText(values[i], total));
        slice->setLabelFont(labelFont);
        slice->setLabelColor(SliceLabelColor);
        const double before = i == 0 ? 0.0 : values[0];
        drawSliceByShare(slice, values[i], total,
                         total > 0.0 ? startAngle + 360.0 * (before + values[i] / 2) / total : 0.0,
                         pie == E_PIE_BALANCE);
    }
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->hide();
}

// A slice with a share is outlined in white against its neighbour and
// labelled inside, when it is wide enough to hold its label (a label is drawn
// within its slice: in a sliver only a stroke of it would show, and the other
// slice's share tells it anyway). An empty slice draws nothing: its outline would be a hairline
// from the centre and its "0%" would cover the other slice. A slice that is the
// whole pie has no neighbour, so no outline (that would be a line from the
// centre to the top). A label follows its slice's direction only while it
// stays within 45 degrees of level: near the top and the bottom of the pie
// (a whole slice, an almost whole one, a sliver) it would stand on end, so it
// lies level there, as it does in the balance pie, whose slices face left and
// right. midAngle is the slice's middle, clockwise from the top.
void TrainReportBase::drawSliceByShare(QPieSlice *slice, double value, double total, double midAngle, bool level)
{
    const bool empty = !(value > 0.0);
    const bool whole = !empty && value >= total;
    if (empty || whole)
        slice->setPen(QPen(Qt::NoPen));
    else
        slice->setBorderColor(Qt::white);
    slice->setLabelVisible(!empty && value / total >= MinLabelledShare);
    const double fromVertical = std::fmod(midAngle, 180.0);
    const bool onEnd = fromVertical < 45.0 || fromVertical > 135.0;
    slice->setLabelPosition(whole || onEnd || level ? QPieSlice::LabelInsideHorizontal
                                                    : QPieSlice::LabelInsideNormal);
}

void TrainReportBase::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), DimColor);
    QDialog::paintEvent(event);
}

void TrainReportBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        if (m_filled)
            fillReport(m_report, m_type);
    }
    QDialog::changeEvent(event);
}

void TrainReportBase::on_noSave_Btn_clicked()
{
    closeAskingBeforeDiscard();
}

void TrainReportBase::on_close_Btn_clicked()
{
    closeAskingBeforeDiscard();
}

// A finished training that is not saved yet is not thrown away by one tap;
// a report opened from the records is only looked at.
void TrainReportBase::closeAskingBeforeDiscard()
{
    if (m_type == E_REPORT_VIEW) {
        close();
        return;
    }
    if (m_discardQuestion)
        return;
    m_discardQuestion = QuestionDialog::ask(tr("提示"), tr("这次训练还没有保存。不保存就关闭吗？"), tr("不保存"),
                                            tr("返回报告"),
                                            [report = QPointer<TrainReportBase>(this)](bool discard) {
                                                if (report && discard) {
                                                    qCInfo(lcData) << "a finished training was discarded";
                                                    report->close();
                                                }
                                            });
}

void TrainReportBase::on_save_Btn_clicked()
{
    switch (saveTraining()) {
    case TrainingStore::Outcome::Saved:
        NoticeDialog::execNotice(tr("保存"), tr("报告保存成功"));
        close();
        return;
    case TrainingStore::Outcome::Kept:
        NoticeDialog::execNotice(tr("保存"), tr("与数据库服务器的连接已中断。\n"
                                              "报告已暂存在本机，连接恢复后会自动保存到服务器。"));
        close();
        return;
    case TrainingStore::Outcome::Failed:
        tellSaveFailed();
        return;
    }
}

// The parameters, the report and the record are written together or not at
// all, so a failed save leaves nothing behind and a retry writes each once.
TrainingStore::Outcome TrainReportBase::saveTraining()
{
    const TrainingStore::Training training =
        TrainingStore::trainingOf(GameControl::getInstance()->getTrainParam(), m_report);
    return TrainingStore::save(training, &m_saveError);
}

// The report stays open with its figures: the operator can save again once
// the cause is mended, or export the report meanwhile.
void TrainReportBase::tellSaveFailed()
{
    NoticeDialog::showNotice(tr("警告"), tr("训练报告未能保存（%1）。\n"
                                          "报告仍然保留在屏幕上：请先点击“导出”保存一份PDF，"
                                          "再请维护人员检查数据库，然后再次点击“保存”。")
                                           .arg(m_saveError.trimmed()));
}

// The report is written as an A4 page of its own (ReportPage). The file is a
// PDF whatever name was typed for it.
void TrainReportBase::on_import_Btn_clicked()
{
    const QString defaultName = ReportFigures::exportFileName(m_report);
    const QString chosen = m_chooseExportFile ? m_chooseExportFile(defaultName) : QString();
    const ReportPage page(m_report, {m_features.balance, m_features.resistance}, ReportPage::headerFromSettings());
    if (!ReportPdf::write(ReportPdf::withPdfSuffix(chosen), page, exportTitle())) {
        NoticeDialog::execNotice(tr("导出文件"), tr("文件打开失败"));
        return;
    }
    NoticeDialog::execNotice(tr("提示"), tr("报告导出成功"));
    close();
}
