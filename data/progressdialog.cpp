/*
 * Shows one patient's training progress as six charts over a chosen range and exports that range
 * as a CSV table. A range comes from the four buttons or the two date edits; showRange stores it,
 * sets the buttons and edits, and calls reload, which reads the trainings through ProgressQueries
 * and has each ProgressChart fill itself from one shared ProgressSeries. The Charts table ties
 * each chart view of the form to its texts, percent flag and lines, and createCharts and
 * applyTexts both walk it in table order, which m_charts keeps. Export reads the same range again
 * with the table columns.
 */
#include "data/progressdialog.h"
#include "ui_progressdialog.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/exportfiledialog.h"
#include "data/progresschart.h"
#include "data/progressseries.h"
#include "data/reportfigures.h"
#include "data/trainingcsv.h"
#include "settings/noticedialog.h"

#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QToolButton>

#include <iterator>

namespace {

// An alpha of 100 out of 255 dims whatever lies behind the frameless, translucent dialog;
// paintEvent fills the whole rect with it.
const QColor DimColor(0, 0, 0, 100);
// Calendar cells large enough for a finger: 7 columns, a header row and six weeks.
constexpr int CalendarWidth = 7 * 80;
constexpr int CalendarHeight = 64 + 7 * 60;
const char *const CsvSuffix = "csv";

// view is the object name of a QChartView in the form; title, axisTitle and the line names are
// translation sources for the ProgressDialog context; only the first lineCount entries of lines
// are used, and single-line charts leave the second one empty.
struct ChartSpec
{
    const char *view;
    const char *title;
    const char *axisTitle;
    bool percent;
    struct
    {
        ProgressSeries::E_MEASURE measure;
        const char *name;
        QColor color;
    } lines[2];
    int lineCount;
};

// The report's colours: time and distance as their pies, the speeds and
// the sides in the report's blues and violet.
const ChartSpec Charts[] = {
    {"trainTime_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "训练时间"),
     QT_TRANSLATE_NOOP("ProgressDialog", "时间(min)"), false,
     {{ProgressSeries::E_TRAIN_TIME, "", QColor(146, 175, 246)}, {}}, 1},
    {"distance_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "训练距离"),
     QT_TRANSLATE_NOOP("ProgressDialog", "距离(m)"), false,
     {{ProgressSeries::E_DISTANCE, "", QColor(170, 194, 4)}, {}}, 1},
    {"speed_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "速度"),
     QT_TRANSLATE_NOOP("ProgressDialog", "速度(r/min)"), false,
     {{ProgressSeries::E_AVERAGE_SPEED, QT_TRANSLATE_NOOP("ProgressDialog", "平均速度"), QColor(85, 173, 249)},
      {ProgressSeries::E_MAX_SPEED, QT_TRANSLATE_NOOP("ProgressDialog", "最大速度"), QColor(147, 139, 246)}},
     2},
    {"activeShare_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "主动时间占比"),
     QT_TRANSLATE_NOOP("ProgressDialog", "占比(%)"), true,
     {{ProgressSeries::E_ACTIVE_SHARE, "", QColor(147, 139, 246)}, {}}, 1},
    {"spasm_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "痉挛次数"),
     QT_TRANSLATE_NOOP("ProgressDialog", "次数"), false,
     {{ProgressSeries::E_SPASMS, "", QColor(229, 72, 77)}, {}}, 1},
    {"balance_ChartView", QT_TRANSLATE_NOOP("ProgressDialog", "左右平衡"),
     QT_TRANSLATE_NOOP("ProgressDialog", "平衡(%)"), true,
     {{ProgressSeries::E_LEFT_BALANCE, QT_TRANSLATE_NOOP("ProgressDialog", "左平衡"), QColor(85, 173, 249)},
      {ProgressSeries::E_RIGHT_BALANCE, QT_TRANSLATE_NOOP("ProgressDialog", "右平衡"), QColor(29, 78, 137)}},
     2},
};

} // namespace

// The pictures are compiled into the static library; their initialiser must be
// called by name (and outside any namespace), or the linker drops it.
static void registerProgressResources()
{
    Q_INIT_RESOURCE(trainreport);
}

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ProgressDialog)
    , m_chooseExportFile(&ProgressDialog::askExportFile)
{
    // The static local runs registerProgressResources once, for the first dialog made; later
    // dialogs skip it.
    static const bool registered = (registerProgressResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->last30_Btn->setChecked(true);
    const QDate today = QDate::currentDate();
    // Both edits start a month apart ending today, and both report changes to slotDatesChanged,
    // which acts only while a date range is shown.
    for (QDateEdit *edit : {ui->from_DateEdit, ui->to_DateEdit}) {
        edit->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
        edit->setDate(edit == ui->from_DateEdit ? today.addMonths(-1) : today);
        connect(edit, &QDateEdit::dateChanged, this, &ProgressDialog::slotDatesChanged);
    }
    createCharts();
    applyTexts();
}

ProgressDialog::~ProgressDialog() = default;

int ProgressDialog::chartCount()
{
    // Counted from the Charts table, so it matches m_charts once createCharts has run.
    return int(std::size(Charts));
}

ProgressChart *ProgressDialog::chart(int index) const
{
    // index follows the order of Charts; at() throws std::out_of_range outside it.
    return m_charts.at(size_t(index)).get();
}

void ProgressDialog::createCharts()
{
    for (const ChartSpec &spec : Charts) {
        QList<ProgressChart::Line> lines;
        for (int i = 0; i < spec.lineCount; ++i)
            lines.append({spec.lines[i].measure, spec.lines[i].color});
        // The view is found by the object name in the spec, so the form and the Charts table must
        // agree on these names.
        auto *view = findChild<QtCharts::QChartView *>(QString::fromLatin1(spec.view));
        Q_ASSERT(view);
        // Appended in table order, which applyTexts relies on when it reads Charts by the position
        // in m_charts.
        m_charts.push_back(std::make_unique<ProgressChart>(view, lines, spec.percent));
    }
}

// The dates are picked on calendars sized for touch, in the interface
// language; they are made when the dates are first offered, not to slow down
// the first opening.
void ProgressDialog::setUpCalendars()
{
    // Set before the calendars are built, so each dialog builds them only once.
    if (m_calendarsReady)
        return;
    m_calendarsReady = true;
    for (QDateEdit *edit : {ui->from_DateEdit, ui->to_DateEdit})
        setUpCalendar(edit);
    // The new calendars take the current language at once; later changes reach them through
    // applyTexts.
    showCalendarLanguage();
}

void ProgressDialog::setUpCalendar(QDateEdit *edit)
{
    auto *calendar = new QCalendarWidget(this);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(CalendarWidth, CalendarHeight);
    // The month arrows as large glyphs on the blue bar, not the style's small icons.
    for (const auto &arrow : {qMakePair(QStringLiteral("qt_calendar_prevmonth"), QStringLiteral("‹")),
                              qMakePair(QStringLiteral("qt_calendar_nextmonth"), QStringLiteral("›"))}) {
        if (auto *button = calendar->findChild<QToolButton *>(arrow.first)) {
            button->setIcon(QIcon());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setText(arrow.second);
        }
    }
    edit->setCalendarWidget(calendar);
}

void ProgressDialog::showCalendarLanguage()
{
    // Any language other than English gets the Chinese locale.
    const QLocale locale = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Chinese, QLocale::China);
    for (QDateEdit *edit : {ui->from_DateEdit, ui->to_DateEdit}) {
        edit->setLocale(locale);
        // Until setUpCalendars has run only the edits take the locale; the calendars get it when
        // setUpCalendars calls this function.
        if (!m_calendarsReady)
            continue;
        edit->calendarWidget()->setLocale(locale);
        edit->calendarWidget()->setFirstDayOfWeek(locale.firstDayOfWeek());
    }
}

void ProgressDialog::applyTexts()
{
    // i indexes both m_charts and Charts, which createCharts filled in the same order.
    for (size_t i = 0; i < m_charts.size(); ++i) {
        const ChartSpec &spec = Charts[i];
        QStringList names;
        for (int line = 0; line < spec.lineCount; ++line)
            names << tr(spec.lines[line].name);
        m_charts[i]->setTexts(tr(spec.title), tr(spec.axisTitle), tr("训练日期"), names);
    }
    ui->count_Label->setText(tr("共 %1 次训练").arg(m_trainings.size()));
    ui->empty_Label->setText(emptyText());
    showCalendarLanguage();
}

void ProgressDialog::setExportFileChooser(ExportFileChooser chooser)
{
    // An empty chooser makes the export return early, just as a cancelled choice does.
    m_chooseExportFile = std::move(chooser);
}

// The console's own save dialog; it completes a name typed without ".csv".
QString ProgressDialog::askExportFile(const QString &defaultName)
{
    return ExportFileDialog::getSaveFileName(tr("导出表格"), defaultName, QLatin1String(CsvSuffix));
}

void ProgressDialog::showProgress(qint32 ID, const QString &name)
{
    // Every opening starts with the last SomeTrainings trainings.
    setPatient(ID, name, ProgressQueries::Range::last(SomeTrainings));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    // Modal from its showing on: exec() does not make a shown window modal.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    exec();
}

void ProgressDialog::setPatient(qint32 ID, const QString &name, const ProgressQueries::Range &range)
{
    m_ID = ID;
    m_name = name;
    ui->name_Label->setText(name);
    showRange(range);
    // For a count or all, the date edits are set after showRange has loaded the trainings, so they
    // span what is shown, ready for a switch to dates.
    if (range.kind != ProgressQueries::Range::E_DATES)
        offerDatesShown();
}

// Without trainings in a date range the patient may still have others.
QString ProgressDialog::emptyText() const
{
    return m_range.kind == ProgressQueries::Range::E_DATES ? tr("所选日期内没有训练记录") : tr("暂无训练记录");
}

// The dates offered first span the trainings shown, up to today.
void ProgressDialog::offerDatesShown()
{
    const QDate today = QDate::currentDate();
    // The first training's date starts the span; with no trainings or no valid date it starts a
    // month before today, and a date after today is capped at today.
    const QDate first = m_trainings.isEmpty() ? QDate() : ReportFigures::startTime(m_trainings.first().startTimeStr).date();
    const QSignalBlocker blockFrom(ui->from_DateEdit);
    const QSignalBlocker blockTo(ui->to_DateEdit);
    ui->from_DateEdit->setDate(first.isValid() ? qMin(first, today) : today.addMonths(-1));
    ui->to_DateEdit->setDate(today);
}

// The buttons show the range; the dates can be changed only for a date range.
void ProgressDialog::showRange(const ProgressQueries::Range &range)
{
    m_range = range;
    const bool dates = range.kind == ProgressQueries::Range::E_DATES;
    if (dates) {
        // Without the blockers, setting from would reach slotDatesChanged with the old to date and
        // reload with a half-changed range before this one.
        const QSignalBlocker blockFrom(ui->from_DateEdit);
        const QSignalBlocker blockTo(ui->to_DateEdit);
        ui->from_DateEdit->setDate(range.from);
        ui->to_DateEdit->setDate(range.to);
    }
    ui->dates_Btn->setChecked(dates);
    ui->all_Btn->setChecked(range.kind == ProgressQueries::Range::E_ALL);
    // Only one button is checked: last10 for a count of FewTrainings, last30 for any other count.
    ui->last10_Btn->setChecked(range.kind == ProgressQueries::Range::E_LAST && range.count == FewTrainings);
    ui->last30_Btn->setChecked(range.kind == ProgressQueries::Range::E_LAST && range.count != FewTrainings);
    // The calendars are built the first time a date range is shown.
    if (dates)
        setUpCalendars();
    ui->from_DateEdit->setEnabled(dates);
    ui->to_DateEdit->setEnabled(dates);
    reload();
}

void ProgressDialog::reload()
{
    QElapsedTimer timer;
    timer.start();
    // After a failed read the empty page is shown rather than the trainings read before.
    if (!ProgressQueries::trainings(m_ID, m_range, ProgressQueries::E_CHART_COLUMNS, &m_trainings)) {
        qCWarning(lcData) << "ProgressDialog::reload" << CDatabaseInterface::getInstance()->getLastError();
        m_trainings.clear();
    }
    // read is the query time; the second figure in the log is what filling the charts took.
    const qint64 read = timer.elapsed();
    showTrainings();
    qCDebug(lcData) << "progress of patient" << m_ID << m_trainings.size() << "trainings, read" << read
                    << "ms, charts filled" << timer.elapsed() - read << "ms";
}

void ProgressDialog::showTrainings()
{
    const bool any = !m_trainings.isEmpty();
    ui->content_StackedWidget->setCurrentWidget(any ? ui->charts_Page : ui->empty_Page);
    ui->empty_Label->setText(emptyText());
    ui->export_Btn->setEnabled(any);
    ui->count_Label->setText(tr("共 %1 次训练").arg(m_trainings.size()));
    // One ProgressSeries serves every chart, so it is built once per reload.
    const ProgressSeries series(m_trainings);
    for (const auto &chart : m_charts)
        chart->fill(series);
}

void ProgressDialog::on_last10_Btn_clicked()
{
    showRange(ProgressQueries::Range::last(FewTrainings));
}

void ProgressDialog::on_last30_Btn_clicked()
{
    showRange(ProgressQueries::Range::last(SomeTrainings));
}

void ProgressDialog::on_all_Btn_clicked()
{
    showRange(ProgressQueries::Range::all());
}

void ProgressDialog::on_dates_Btn_clicked()
{
    showRange(ProgressQueries::Range::dates(ui->from_DateEdit->date(), ui->to_DateEdit->date()));
}

void ProgressDialog::slotDatesChanged()
{
    // A changed date alters the range only while a date range is shown; otherwise it waits until
    // dates_Btn is pressed.
    if (m_range.kind == ProgressQueries::Range::E_DATES)
        showRange(ProgressQueries::Range::dates(ui->from_DateEdit->date(), ui->to_DateEdit->date()));
}

void ProgressDialog::on_close_Btn_clicked()
{
    close();
}

// The trainings of the range shown are written; a cancelled choice writes nothing. The
// file is replaced only once the whole table is written.
void ProgressDialog::on_export_Btn_clicked()
{
    const QString defaultName = TrainingCsv::fileName(m_name, m_ID, QDate::currentDate());
    const QString chosen = m_chooseExportFile ? m_chooseExportFile(defaultName) : QString();
    if (chosen.isEmpty())
        return;
    if (!writeTable(ExportFileDialog::withSuffix(chosen, QLatin1String(CsvSuffix)))) {
        NoticeDialog::execNotice(tr("导出表格"), tr("表格文件写入失败"));
        return;
    }
    NoticeDialog::execNotice(tr("提示"), tr("表格导出成功"));
}

bool ProgressDialog::writeTable(const QString &path) const
{
    QElapsedTimer timer;
    timer.start();
    QVector<ST_TrainReport> trainings;
    // Read again with E_TABLE_COLUMNS rather than reusing m_trainings, which holds only the chart
    // columns; the range is the one shown.
    if (!ProgressQueries::trainings(m_ID, m_range, ProgressQueries::E_TABLE_COLUMNS, &trainings)) {
        qCWarning(lcData) << "ProgressDialog: trainings not read" << CDatabaseInterface::getInstance()->getLastError();
        return false;
    }
    QSaveFile file(path);
    // A failure before commit leaves any existing file at path as it was.
    if (!file.open(QIODevice::WriteOnly) || !TrainingCsv::write(&file, trainings) || !file.commit()) {
        qCWarning(lcData) << "ProgressDialog: table not written" << path << file.errorString();
        return false;
    }
    qCDebug(lcData) << "progress table written" << path << trainings.size() << "rows in" << timer.elapsed() << "ms";
    return true;
}

void ProgressDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The dim is painted under the dialog's own painting.
    painter.fillRect(rect(), DimColor);
    QDialog::paintEvent(event);
}

void ProgressDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's texts; applyTexts then redoes the texts set in code,
        // such as the count and the chart titles.
        ui->retranslateUi(this);
        applyTexts();
    }
    QDialog::changeEvent(event);
}
