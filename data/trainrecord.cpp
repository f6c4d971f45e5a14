/*
 * Runs the training records page. It lists one patient's records, newest first, eight rows to a
 * page, with a tick box, date, duration, mode, part and open and delete icons on each row.
 * updateTableByID resets to page one, shows the patient's name, counts the records and shows the
 * first page. Paging, the Go field, deletions and moves all go through showPage, which reads only
 * that page's rows into m_recordList. A row is known by the listed patient and the start time
 * shown in its date cell, which opening, deleting and moving read back from the table.
 */
#include "data/trainrecord.h"
#include "ui_trainrecord.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "data/currentuserdata.h"
#include "data/deletereportdialog.h"
#include "data/movetrainingsdialog.h"
#include "data/patientqueries.h"
#include "data/reportfigures.h"
#include "data/progressdialog.h"
#include "data/trainrecordqueries.h"
#include "data/trainreport.h"
#include "data/trainreportchooser.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "settings/noticedialog.h"
#include "training/trainingtypes.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableWidgetItem>

#include <iterator>

namespace {

const char *const TrainRecordTable = "TrainRecordTable";
const char *const OpenPicture = ":/DependFile/Source/User/import.png";
const char *const DeletePicture = ":/DependFile/Source/User/delete.png";

// These are the widths of columns 0 to 5. The delete column, the seventh, has no entry and takes
// the remaining width because the last section stretches.
constexpr int ColumnWidths[] = {60, 300, 150, 150, 250, 150};
constexpr int RowHeight = 80;
constexpr int CheckBoxWidth = 40;

// A part or mode name as the report stored it (Chinese, or English when the
// report was saved under the English interface), in the interface language of
// now; a name the console does not know is shown as stored.
QString shownPartName(const QString &stored)
{
    // A negative code means the name is not known, so the stored text is shown as it is. Otherwise
    // the code is turned back into a name in the current language.
    const int code = TrainingTypes::trainPartCode(stored);
    return code < 0 ? stored : TrainingTypes::trainPartName(code);
}

QString shownModeName(const QString &stored)
{
    const int code = TrainingTypes::trainModeCode(stored);
    return code < 0 ? stored : TrainingTypes::trainModeName(code);
}

} // namespace

// The pictures are compiled into the static library; their initialiser must be
// called by name (and outside any namespace), or the linker drops it.
static void registerRecordResources()
{
    Q_INIT_RESOURCE(records);
}

TrainRecord::TrainRecord(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TrainRecord)
{
    // The function-local static makes registration run only once, when the first TrainRecord is
    // built. The comma expression calls the function and yields true.
    static const bool registered = (registerRecordResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    initTableWidget();

    // The dialogs and all four report forms are made once here and reused for every record that is
    // opened or deleted.
    m_deleteDialog.reset(new DeleteReportDialog);
    m_moveDialog.reset(new MoveTrainingsDialog);
    // The button stays hidden until showPatientName finds that the listed ID is the unassigned
    // default patient.
    ui->move_Btn->hide();
    m_trainReport.reset(new TrainReport);
    m_reportThreeTwo.reset(new TrainReportThreeTwo);
    m_reportTwoThree.reset(new TrainReportTwoThree);
    m_reportTwoTwo.reset(new TrainReportTwoTwo);
}

TrainRecord::~TrainRecord() = default;

void TrainRecord::initTableWidget()
{
    QTableWidget *table = ui->trainRecord_TableWidget;
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setColumnCount(E_COLUMN_COUNT);
    // The table always has RowsPerPage rows. A short page leaves its later rows empty, which is
    // why clicks and ticks are checked against m_currentPageRows.
    table->setRowCount(RowsPerPage);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        table->setColumnWidth(column, ColumnWidths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int row = 0; row < RowsPerPage; ++row)
        table->setRowHeight(row, RowHeight);
    table->setFont(QFont(QStringLiteral("黑体"), 15));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are picked with their tick boxes, not by selection.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Every cell click arrives here; slotCellWidgetClicked acts only on the open and delete
    // columns.
    connect(table, &QTableWidget::cellClicked, this, &TrainRecord::slotCellWidgetClicked);

    // Only digits can be typed. An empty field converts to 0, which the Go button ignores.
    ui->trainRecordDestPage_LineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*$")), this));
}

void TrainRecord::slotCheckUserChanged(int ID)
{
    updateTableByID(ID);
}

void TrainRecord::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for reloads the list, not one the window system causes. So each
    // opening of the page re-reads the database from page one.
    if (!event->spontaneous())
        updateTableByID(m_currentUserID);
}

void TrainRecord::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi resets only the form's texts. The mode and part cells built at run time
        // are rewritten by refreshNames.
        refreshNames();
    }
    QWidget::changeEvent(event);
}

void TrainRecord::updateTableByID(int ID)
{
    m_currentPage = 1;
    m_currentUserID = ID;
    showPatientName(ID);

    int count = 0;
    // If the count fails, the table and the page indicator keep what they showed before, although
    // the name label may already show the new patient.
    if (!queryRecords(&count)) {
        qCWarning(lcData) << "TrainRecord::updateTableByID" << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    // With no records the table is emptied and the indicator reads "1/1".
    if (count < 1) {
        qCDebug(lcData) << "TrainRecord::updateTableByID未查询到符合要求的数据";
        m_currentPageRows = 0;
        m_recordList.clear();
        clearTable();
        m_totalPage = 1;
        setPageIndicator(1);
        ui->trainRecordDestPage_LineEdit->setText(QStringLiteral("1"));
        return;
    }
    setTotalPage(count);
    if (m_totalPage != 0)
        showPage(1);
}

void TrainRecord::showPatientName(int ID)
{
    ST_PatientMsg patient;
    bool found = false;
    if (!PatientQueries::findPatient(quint32(ID), &patient, &found)) {
        qCWarning(lcData) << "TrainRecord::updateTableByID" << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    // The list counts as unassigned only when no patient row exists and the ID is the default
    // patient's. If the patient is neither found nor the default, the name label keeps its old
    // text.
    m_unassigned = !found && quint32(ID) == CurrentUserData::DefaultPatientID;
    ui->move_Btn->setVisible(m_unassigned);
    if (found)
        ui->name_Label->setText(patient.name);
    else if (m_unassigned)
        ui->name_Label->setText(tr("未分配"));
}

bool TrainRecord::queryRecords(int *count)
{
    return TrainRecordQueries::countRecords(m_currentUserID, count);
}

void TrainRecord::setTotalPage(int count)
{
    // The page count is rounded up. For example, 17 records at 8 per page give (17 + 7) / 8 = 3
    // pages, and a count of zero or less gives 0.
    m_totalPage = quint16((qMax(count, 0) + RowsPerPage - 1) / RowsPerPage);
    // The indicator shows m_currentPage, so callers set the current page before calling this. The
    // Go field goes back to 1 whatever page is shown.
    setPageIndicator(m_currentPage);
    ui->trainRecordDestPage_LineEdit->setText(QStringLiteral("1"));
}

void TrainRecord::setPageIndicator(int page)
{
    ui->trainRecordIndexPage_Label->setText(QStringLiteral("%1/%2").arg(page).arg(m_totalPage));
}

// Reads the page's records only; a page past the last record stays empty.
void TrainRecord::showPage(int page)
{
    ui->allSelect_CheckBox->setChecked(false);
    clearTable();
    // For example, page 3 starts at offset (3 - 1) * 8 = 16.
    const int start = (page - 1) * RowsPerPage;
    // If the read fails, the page stays empty while the indicator still shows the page that was
    // asked for.
    if (!TrainRecordQueries::records(m_currentUserID, start, RowsPerPage, &m_recordList)) {
        qCWarning(lcData) << "TrainRecord::showPage" << CDatabaseInterface::getInstance()->getLastError();
        m_recordList.clear();
    }
    // This count limits which rows respond to clicks, ticks, deletion and moving.
    m_currentPageRows = quint16(m_recordList.size());
    fillPage(start, m_recordList.size());
}

// start: the list position of the page's first record (for the log).
void TrainRecord::fillPage(int start, int count)
{
    if (count <= 0)
        return;
    for (int row = 0; row < count; ++row) {
        // Row i holds the i-th newest record of the page. The date text written below is later
        // read back as the record's key.
        const ST_TrainRecord record = variantMapToTrainRecord(m_recordList.at(row));
        auto *checkBox = new QCheckBox;
        checkBox->setFixedWidth(CheckBoxWidth);
        checkBox->setLayoutDirection(Qt::RightToLeft);
        checkBox->setFocusPolicy(Qt::NoFocus);
        ui->trainRecord_TableWidget->setCellWidget(row, E_COLUMN_SELECT, checkBox);
        setCentredText(row, E_COLUMN_DATE, record.startTimeStr);
        setCentredText(row, E_COLUMN_TIME, QString::number(record.trainTime));
        setModeCell(row, record);
        setCentredText(row, E_COLUMN_PART, shownPartName(record.bodyPart));
        setIconCell(row, E_COLUMN_OPEN, QString::fromLatin1(OpenPicture));
        setIconCell(row, E_COLUMN_DELETE, QString::fromLatin1(DeletePicture));
    }
    qCDebug(lcData) << "index" << start << m_totalPage;
    // Only the last page fills its unused rows with empty labels in both icon columns. For
    // example, 3 records leave rows 3 to 7 blank.
    if (m_totalPage == m_currentPage)
        fillBlankIconCells(count);
}

// The icon columns of the rows a last page leaves empty get blank cells.
void TrainRecord::fillBlankIconCells(int firstRow)
{
    for (int row = firstRow; row < RowsPerPage; ++row) {
        for (int column : {int(E_COLUMN_OPEN), int(E_COLUMN_DELETE)})
            ui->trainRecord_TableWidget->setCellWidget(row, column, new QLabel);
    }
}

// Taking a cell widget off the table leaves it on the viewport, so it is
// hidden and deleted here.
void TrainRecord::clearTable()
{
    QTableWidget *table = ui->trainRecord_TableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // QPointer becomes null if the widget is already gone, so a deleted widget is never
            // touched.
            QPointer<QWidget> widget = table->cellWidget(row, column);
            table->removeCellWidget(row, column);
            if (widget) {
                widget->hide();
                widget->deleteLater();
            }
        }
    }
    // This deletes the text items; the cell widgets were handled in the loop above.
    table->clearContents();
}

void TrainRecord::setCentredText(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // With only ItemIsEnabled set, the cell can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    ui->trainRecord_TableWidget->setItem(row, column, item);
}

// A training the emergency stop ended says so beside its mode.
void TrainRecord::setModeCell(int row, const ST_TrainRecord &record)
{
    const bool emergency = record.endReason == E_END_EMERGENCY;
    QString text = shownModeName(record.trainMode);
    if (emergency)
        text += QStringLiteral(" · ") + tr("急停");
    setCentredText(row, E_COLUMN_MODE, text);
    if (!emergency)
        return;
    // The item exists because setCentredText has just placed it.
    QTableWidgetItem *item = ui->trainRecord_TableWidget->item(row, E_COLUMN_MODE);
    item->setForeground(QColor(0xc6, 0x28, 0x28));
    item->setToolTip(ReportFigures::endText(record.endReason));
}

void TrainRecord::setIconCell(int row, int column, const QString &picture)
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap(picture));
    label->setAlignment(Qt::AlignCenter);
    ui->trainRecord_TableWidget->setCellWidget(row, column, label);
}

// After a change of language the shown names follow it; ticks stay.
void TrainRecord::refreshNames()
{
    // Only text items are replaced. The tick-box widgets are left alone, so ticks survive the
    // change of language.
    for (int row = 0; row < m_currentPageRows && row < m_recordList.size(); ++row) {
        const ST_TrainRecord record = variantMapToTrainRecord(m_recordList.at(row));
        setCentredText(row, E_COLUMN_MODE, shownModeName(record.trainMode));
        setCentredText(row, E_COLUMN_PART, shownPartName(record.bodyPart));
    }
}

void TrainRecord::on_allSelect_CheckBox_clicked(bool checked)
{
    // Empty rows hold no box, and qobject_cast skips any cell without one.
    for (int row = 0; row < m_currentPageRows; ++row) {
        if (auto *box = qobject_cast<QCheckBox *>(ui->trainRecord_TableWidget->cellWidget(row, E_COLUMN_SELECT)))
            box->setChecked(checked);
    }
}

void TrainRecord::on_trainRecordFrontPage_btn_clicked()
{
    // Pages start at 1, so on page 1 nothing happens.
    if (m_currentPage < 2)
        return;
    --m_currentPage;
    showPage(m_currentPage);
    setPageIndicator(m_currentPage);
}

void TrainRecord::on_trainRecordBackPage_btn_clicked()
{
    // On the last page, or when there are no pages, nothing happens.
    if (m_currentPage >= m_totalPage)
        return;
    ++m_currentPage;
    showPage(m_currentPage);
    setPageIndicator(m_currentPage);
}

void TrainRecord::on_trainRecordGo_btn_clicked()
{
    const uint page = ui->trainRecordDestPage_LineEdit->text().toUInt();
    // For example, with 3 pages the inputs "0", "4" and an empty field are all ignored.
    if (page == 0 || page > m_totalPage)
        return;
    int count = 0;
    // The records are counted again, so a patient left with none keeps the page as it was.
    // m_totalPage itself is not refreshed here.
    if (!queryRecords(&count)) {
        qCWarning(lcData) << "TrainRecord::on_trainRecordGo_btn_clicked"
                          << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    qCDebug(lcData) << "该用户总记录数据：" << count;
    if (count < 1)
        return;
    setPageIndicator(int(page));
    m_currentPage = quint16(page);
    showPage(int(page));
}

// The progress of the patient listed, under the name the page shows.
void TrainRecord::on_progress_Btn_clicked()
{
    if (!m_progressDialog)
        m_progressDialog.reset(new ProgressDialog);
    m_progressDialog->showProgress(m_currentUserID, ui->name_Label->text());
}

void TrainRecord::slotCellWidgetClicked(int row, int column)
{
    // For example, a page of 3 records ignores clicks on rows 3 to 7.
    if (row >= m_currentPageRows)
        return;
    // The date cell holds the start time. Together with the listed patient's ID it identifies both
    // the record and its report.
    const QString startTimeStr = startTimeOfRow(row);
    if (column == E_COLUMN_OPEN)
        openReport(startTimeStr);
    else if (column == E_COLUMN_DELETE)
        deleteOneRecord(startTimeStr);
}

QString TrainRecord::startTimeOfRow(int row) const
{
    const QTableWidgetItem *item = ui->trainRecord_TableWidget->item(row, E_COLUMN_DATE);
    // A row with no date item yields an empty string.
    return item ? item->text() : QString();
}

bool TrainRecord::isRowTicked(int row) const
{
    const auto *box = qobject_cast<QCheckBox *>(ui->trainRecord_TableWidget->cellWidget(row, E_COLUMN_SELECT));
    return box && box->isChecked();
}

void TrainRecord::openReport(const QString &startTimeStr)
{
    const ST_TrainReport report = TrainReport::getReportDataByStartTime(m_currentUserID, startTimeStr);
    // The form is chosen from the report's body part and mode. It shows the report in view mode,
    // without save buttons, and setReportData runs it modally.
    TrainReportChooser::pick(report.bodyIndex, report.trainMode, m_trainReport.get(), m_reportThreeTwo.get(),
                             m_reportTwoThree.get(), m_reportTwoTwo.get())
        ->setReportData(report, TrainReportBase::E_REPORT_VIEW);
}

void TrainRecord::deleteOneRecord(const QString &startTimeStr)
{
    // exec blocks until the dialog closes; isConfirmed then says whether the user agreed.
    m_deleteDialog->exec();
    if (!m_deleteDialog->isConfirmed())
        return;
    deleteRecord(startTimeStr);
    // If this was the only row on the page, the page is now empty and the view steps back. For
    // example, deleting the single record on page 3 shows page 2.
    reloadAfterDelete(m_currentPageRows == 1);
}

void TrainRecord::on_delete_Btn_clicked()
{
    m_deleteDialog->exec();
    if (!m_deleteDialog->isConfirmed())
        return;
    int deleted = 0;
    for (int row = 0; row < m_currentPageRows; ++row) {
        // Thanks to &&, a record that fails to delete is not counted, and its row stays.
        if (isRowTicked(row) && deleteRecord(startTimeOfRow(row)))
            ++deleted;
    }
    // The view steps back only when every row of the page went. For example, 8 of 8 steps back,
    // but 7 of 8 stays.
    reloadAfterDelete(deleted > 0 && deleted == m_currentPageRows);
    if (m_currentPageRows > 0)
        ui->allSelect_CheckBox->setChecked(false);
}

// The ticked unassigned trainings go to the patient the therapist picks:
// their records and reports move together.
void TrainRecord::on_move_Btn_clicked()
{
    QStringList startTimes;
    for (int row = 0; row < m_currentPageRows; ++row) {
        if (isRowTicked(row))
            startTimes << startTimeOfRow(row);
    }
    if (startTimes.isEmpty()) {
        NoticeDialog::execNotice(tr("提示"), tr("请先勾选要移到患者名下的训练。"));
        return;
    }
    // The patient list is rebuilt each time, so patients added since the last move are offered.
    m_moveDialog->setPatients(movePatients());
    m_moveDialog->exec();
    if (!m_moveDialog->isConfirmed())
        return;
    const ST_PatientMsg patient = m_moveDialog->chosenPatient();
    // All the ticked trainings move in one transaction. On failure nothing moves, and the database
    // error text is shown.
    if (!TrainRecordQueries::moveTrainings(m_currentUserID, patient, startTimes)) {
        const QString error = CDatabaseInterface::getInstance()->getLastError();
        qCWarning(lcData) << "TrainRecord: moving trainings failed" << error;
        NoticeDialog::execNotice(tr("提示"), tr("训练未能移动（%1）。").arg(error.trimmed()));
        return;
    }
    qCInfo(lcData) << "moved" << startTimes.size() << "unassigned trainings to patient" << patient.ID;
    NoticeDialog::execNotice(tr("提示"), tr("已将 %1 次训练移到 %2 名下。").arg(startTimes.size()).arg(patient.name));
    // Moved trainings leave this list, so the page reloads as after a deletion, stepping back when
    // every row of the page moved.
    reloadAfterDelete(startTimes.size() == m_currentPageRows);
    if (m_currentPageRows > 0)
        ui->allSelect_CheckBox->setChecked(false);
}

// The patients a training can be moved to, newest first.
QList<ST_PatientMsg> TrainRecord::movePatients() const
{
    constexpr int MaxPatients = 500;
    QList<QVariantMap> rows;
    // A failure is only logged; the dialog then gets whatever rows were returned.
    if (!PatientQueries::newestPatients(MaxPatients, &rows))
        qCWarning(lcData) << "TrainRecord: patients" << CDatabaseInterface::getInstance()->getLastError();
    QList<ST_PatientMsg> patients;
    for (const QVariantMap &row : rows) {
        const ST_PatientMsg patient = variantMapToPatientMsg(row);
        // The default patient is left out, since moving trainings to it would leave them
        // unassigned.
        if (patient.ID != CurrentUserData::DefaultPatientID)
            patients << patient;
    }
    return patients;
}

bool TrainRecord::deleteRecord(const QString &startTimeStr)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // Both keys are needed because another patient's training may share the same start time.
    const QVariantMap keys = {{QStringLiteral("ID"), m_currentUserID},
                              {QStringLiteral("startTimeStr"), startTimeStr}};
    if (!db->deleteRowTable(QString::fromLatin1(TrainRecordTable), keys)) {
        qCWarning(lcData) << "TrainRecord: delete record failed" << m_currentUserID << startTimeStr
                          << db->getLastError();
        return false;
    }
    // A failed report delete is only logged. The call still returns true because the record, and
    // so the row, is gone.
    if (!TrainReport::deleteReportByStartTime(m_currentUserID, startTimeStr))
        qCWarning(lcData) << "删除报告失败" << m_currentUserID << startTimeStr << db->getLastError();
    return true;
}

// stepBack: the deletion emptied the page shown, so the page before it is shown.
void TrainRecord::reloadAfterDelete(bool stepBack)
{
    int count = 0;
    if (!queryRecords(&count)) {
        qCWarning(lcData) << "TrainRecord::reloadAfterDelete" << CDatabaseInterface::getInstance()->getLastError();
        // When the count fails, the total becomes 0 and the indicator reads "current/0"; the table
        // is left as it was.
        setTotalPage(0);
        return;
    }
    // The table is emptied; the page counts and the indicator are not changed here.
    if (count < 1) {
        clearTable();
        m_currentPageRows = 0;
        m_recordList.clear();
        qCDebug(lcData) << "所有数据都已删除";
        return;
    }
    // For example, deleting all rows of page 3 shows page 2, while page 1 stays page 1.
    if (stepBack && m_currentPage > 1)
        --m_currentPage;
    setTotalPage(count);
    // The current page is shown only while it still exists.
    if (m_totalPage >= m_currentPage)
        showPage(m_currentPage);
}
