#include "data/usermanager.h"
#include "ui_usermanager.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "data/trainrecordqueries.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/deleteuserdialog.h"
#include "data/patientqueries.h"
#include "data/selectuserdialog.h"
#include "data/trainrecord.h"
#include "data/userdialog.h"
#include "settings/noticedialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

static_assert(UserDialog::FirstPatientID > UserManager::DefaultUserID,
              "new patients are numbered after the default patient");

namespace {
enum E_USER_COLUMN {
    NameColumn = 0,
    SexColumn = 1,
    IDColumn = 2,
    ColumnCount = 3
};
constexpr int ColumnWidths[ColumnCount] = {140, 90, 240};
constexpr int RowHeight = 68;
constexpr int CompleterVisibleItems = 7;
const char *const CompleterStyle =
    "QListView { background: #ffffff; border: 1px solid #b9c4d0; font-size: 26px; outline: 0; }"
    "QListView::item { min-height: 56px; padding: 0 16px; color: #2b2f36; }"
    "QListView::item:selected { background: #d9e6f2; color: #1f2d3d; }";

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

// The page's pictures are compiled into the static library; their
// initialiser must be called by name (and outside any namespace).
static void registerUserPageResources()
{
    Q_INIT_RESOURCE(users);
}

UserManager::UserManager(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserManager)
    , m_completerModel(new QStringListModel(this))
{
    registerUserPageResources();
    ui->setupUi(this);
    m_userDialog.reset(new UserDialog);
    connect(m_userDialog.get(), &UserDialog::signalUpdateUserTable, this, &UserManager::slotUpdateUserTable);

    initTableWidget();
    updateUserTableWidget();
    m_defaultUserTimer.setSingleShot(true);
    connect(&m_defaultUserTimer, &QTimer::timeout, this, &UserManager::setDefaultUser);
    m_defaultUserTimer.start(DefaultUserDelayMs);
    connect(this, &UserManager::signalCheckUserChanged, ui->trainRecord_Widget, &TrainRecord::slotCheckUserChanged);
    initCompleter();
    connect(ui->searchUser_LineEdit, &QLineEdit::textChanged, this, &UserManager::slotSearchTextChanged);

    m_selectUserDialog.reset(new SelectUserDialog);
    m_deleteUserDialog.reset(new DeleteUserDialog);
}

UserManager::~UserManager() = default;

void UserManager::initTableWidget()
{
    QTableWidget *table = ui->user_TableWidget;
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlternatingRowColors(true);
    table->setColumnCount(ColumnCount);
    table->setRowCount(MaxListRows);
    table->setShowGrid(false);
    for (int column = 0; column < ColumnCount; ++column)
        table->setColumnWidth(column, ColumnWidths[column]);
    QFont font(QStringLiteral("黑体"), 15);
    table->setFont(font);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int row = 0; row < MaxListRows; ++row)
        table->setRowHeight(row, RowHeight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(table, &QTableWidget::cellClicked, this, &UserManager::slotUserCellClicked);
}

void UserManager::initCompleter()
{
    m_completer = new QCompleter(m_completerModel, this);
    m_completer->setFilterMode(Qt::MatchStartsWith);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(CompleterVisibleItems);
    ui->searchUser_LineEdit->setCompleter(m_completer);
    connect(ui->searchUser_LineEdit, &QLineEdit::editingFinished, this, &UserManager::editComplete);
    // Rows a finger can hit in the console's look; a row tapped searches at
    // once. The list does not hold the pointer as a pop-up would, so a tap
    // beside it (搜索, a patient, the on-screen keys) does what it is for
    // instead of only closing the list.
    QAbstractItemView *popup = m_completer->popup();
    popup->setObjectName(QStringLiteral("searchCompleter_List"));
    popup->setItemDelegate(new QStyledItemDelegate(popup));
    popup->setStyleSheet(QString::fromLatin1(CompleterStyle));
    popup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::X11BypassWindowManagerHint);
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this, [this](const QString &text) {
        ui->searchUser_LineEdit->setText(text);
        on_searchUser_Btn_clicked();
    });
}

QString UserManager::sexText(quint32 sex)
{
    const bool english = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN;
    switch (sex) {
    case 0: return english ? QStringLiteral("Male") : tr("男");
    case 1: return english ? QStringLiteral("Female") : tr("女");
    default: return QString();
    }
}

// Trainings done without a chosen patient are listed first, as unassigned,
// while there are any (and no stored patient holds the default number).
void UserManager::addUnassignedRow(QList<QVariantMap> *rows)
{
    ST_PatientMsg stored;
    bool found = false;
    int trainings = 0;
    if (!PatientQueries::findPatient(DefaultUserID, &stored, &found) || found
        || !TrainRecordQueries::countRecords(qint32(DefaultUserID), &trainings) || trainings == 0)
        return;
    QVariantMap row = patientMsgToVariantMap(unassignedPatient());
    row.insert(QStringLiteral("sex"), -1);
    rows->prepend(row);
    if (rows->size() > MaxListRows)
        rows->removeLast();
}

// Lists the patients with the highest numbers, newest first.
void UserManager::updateUserTableWidget()
{
    QList<QVariantMap> rows;
    if (!PatientQueries::newestPatients(MaxListRows, &rows)) {
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    addUnassignedRow(&rows);
    m_currentRows = rows.size();
    if (rows.isEmpty()) {
        ui->user_TableWidget->clearContents();
        qCDebug(lcData) << "updateUserTableWidget()未查询到符合条件的数据";
        return;
    }
    fillUserTable(rows);
}

void UserManager::fillUserTable(const QList<QVariantMap> &rows)
{
    QTableWidget *table = ui->user_TableWidget;
    table->clearContents();
    // The rows a click answers: a search may find patients that other
    // consoles added after the list was read.
    m_currentRows = qMin(rows.size(), table->rowCount());
    m_completerWords.clear();
    for (int row = 0; row < rows.size() && row < table->rowCount(); ++row) {
        const ST_PatientMsg patient = variantMapToPatientMsg(rows.at(row));
        const QString number = QString::number(patient.ID);
        m_completerWords << patient.name << number;
        table->setItem(row, NameColumn, centredItem(patient.name));
        QTableWidgetItem *sexItem = centredItem(sexText(patient.sex));
        sexItem->setData(Qt::UserRole, patient.sex);
        table->setItem(row, SexColumn, sexItem);
        table->setItem(row, IDColumn, centredItem(number));
    }
    m_completerModel->setStringList(m_completerWords);
}

// The sex cells follow the interface language without a new listing.
void UserManager::retranslateSexColumn()
{
    QTableWidget *table = ui->user_TableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = table->item(row, SexColumn);
        if (item)
            item->setText(sexText(item->data(Qt::UserRole).toUInt()));
    }
}

void UserManager::slotUserCellClicked(int row, int column)
{
    qCDebug(lcData) << "row colume m_currentRows" << row << column << m_currentRows;
    if (row >= m_currentRows)
        return;
    const QTableWidgetItem *item = ui->user_TableWidget->item(row, IDColumn);
    if (!item || item->text().isEmpty())
        return;
    m_currentID = item->text().toUInt();
    emit signalCheckUserChanged(int(m_currentID));
}

void UserManager::on_searchUser_Btn_clicked()
{
    // The search is under way: the list of completions and the keys go.
    m_completer->popup()->hide();
    ui->searchUser_LineEdit->clearFocus();
    ui->user_TableWidget->clearContents();
    QList<QVariantMap> rows;
    if (!PatientQueries::searchPatients(ui->searchUser_LineEdit->text(), MaxSearchRows, &rows)) {
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    if (rows.isEmpty()) {
        m_currentRows = 0;
        qCDebug(lcData) << "未找到合适数据";
        return;
    }
    fillUserTable(rows);
}

void UserManager::slotSearchTextChanged(const QString &text)
{
    if (text.isEmpty())
        updateUserTableWidget();
}

void UserManager::editComplete()
{
}

void UserManager::slotUpdateUserTable()
{
    updateUserTableWidget();
}

void UserManager::setDefaultUserDelayMs(int ms)
{
    if (m_defaultUserTimer.isActive())
        m_defaultUserTimer.start(ms);
}

// Trainings are stored under the current patient's number, so the patient
// shown must be the one that owns number 100000.
void UserManager::setDefaultUser()
{
    ST_PatientMsg patient;
    bool found = false;
    if (!PatientQueries::findPatient(DefaultUserID, &patient, &found))
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
    if (!found)
        patient = unassignedPatient();
    CurrentUserData::getInstance()->setCurrentUserMsg(patient, !found);
}

ST_PatientMsg UserManager::unassignedPatient()
{
    ST_PatientMsg patient;
    patient.ID = DefaultUserID;
    patient.name = tr("未分配");
    return patient;
}

// The patient of the row clicked last. Warns when there is none; a lookup
// that cannot run is only logged.
bool UserManager::findClickedUser(ST_PatientMsg &patient)
{
    bool found = false;
    if (!PatientQueries::findPatient(m_currentID, &patient, &found)) {
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
        return false;
    }
    if (!found) {
        NoticeDialog::execNotice(tr("提示"), tr("未查到该用户信息"));
        return false;
    }
    return true;
}

void UserManager::on_newUser_Btn_clicked()
{
    m_userDialog->setUserMsgType(UserDialog::NEW_USER, 0);
}

void UserManager::on_EditUser_Btn_clicked()
{
    ST_PatientMsg patient;
    if (findClickedUser(patient))
        m_userDialog->setUserMsgType(UserDialog::EDIT_USER, m_currentID);
}

void UserManager::on_selectUser_Btn_clicked()
{
    ST_PatientMsg patient;
    if (!findClickedUser(patient))
        return;
    m_selectUserDialog->setUserMessage(patient);
    m_selectUserDialog->exec();
    if (m_selectUserDialog->isConfirmed())
        CurrentUserData::getInstance()->setCurrentUserMsg(patient);
}

// Only the patient row goes; the patient's records stay, and the current
// patient is kept even when it is the one deleted.
void UserManager::on_deleteUser_Btn_clicked()
{
    ST_PatientMsg patient;
    if (!findClickedUser(patient))
        return;
    m_deleteUserDialog->exec();
    if (!m_deleteUserDialog->isConfirmed())
        return;
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->deleteRowTable(QStringLiteral("PatientTable"), QStringLiteral("ID"), QString::number(m_currentID)))
        qCWarning(lcData) << "delete user failed" << db->getLastError();
    updateUserTableWidget();
}

// On a clinic's server other consoles add patients too: the page lists the
// newest patients again each time it is shown.
void UserManager::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        const QSignalBlocker quiet(ui->searchUser_LineEdit);
        ui->searchUser_LineEdit->clear();
        updateUserTableWidget();
    }
    QWidget::showEvent(event);
}

void UserManager::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateSexColumn();
        // "Unassigned" in the new language, in the list and on the patient chip.
        CurrentUserData *current = CurrentUserData::getInstance();
        if (current->isUnassigned())
            current->setCurrentUserMsg(unassignedPatient(), true);
        if (isVisible())
            updateUserTableWidget();
    }
    QWidget::changeEvent(event);
}
