/*
 * Edits one row of the patient table. setUserMsgType picks the mode, resets the form or fills it
 * from the stored patient, and shows the window. On save, the form is read back, checked and
 * either inserted under a fresh number or updated by ID; the save relies on the m_type set
 * earlier. A language change refreshes the form texts, the title and the calendar locale. The
 * window paints a half-transparent dark backdrop behind the form.
 */
#include "data/userdialog.h"
#include "ui_userdialog.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/patientqueries.h"
#include "settings/noticedialog.h"

#include <QCalendarWidget>
#include <QColor>
#include <QIcon>
#include <QToolButton>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
const char *const PatientTable = "PatientTable";
const QDate DefaultBirthday(1990, 1, 1);
// Calendar cells large enough for a finger: 7 columns, a header row and six
// weeks under the navigation bar.
constexpr int CalendarWidth = 7 * 80;
// With these numbers the calendar is at least 560 by 484 pixels.
constexpr int CalendarHeight = 64 + 7 * 60;

// Age in years as the patient list keeps it: current year minus year of
// birth; a birthday later this year or in a later year gives 0, never a
// negative age.
quint32 ageFromBirthday(const QDate &birthday)
{
    const int years = QDate::currentDate().year() - birthday.year();
    return years > 0 ? quint32(years) : 0;
}
} // namespace

// The form's pictures are compiled into the static library; their
// initialiser must be called by name (and outside any namespace).
static void registerUserFormResources()
{
    Q_INIT_RESOURCE(users);
}

UserDialog::UserDialog(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserDialog)
{
    registerUserFormResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    // Without a translucent background, paintEvent's half-transparent fill could not let what lies
    // behind the window show through.
    setAttribute(Qt::WA_TranslucentBackground);

    // Names keep every character typed (blanks, apostrophes, hyphens, middle
    // dots: "Mary O'Brien", "Li Wei", "阿卜杜·热合曼"), but no control
    // characters; phone: digits only.
    ui->name_LineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^\\x00-\\x1F\\x7F]+$")), this));
    ui->name_LineEdit->setMaxLength(NameMaxLength);
    ui->phone_LineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*$")), this));
    // The validator also accepts an empty field, so the phone may be left blank.
    ui->phone_LineEdit->setMaxLength(11);
    ui->dateEdit->setDateRange(QDate(1920, 9, 14), QDate(2050, 12, 31));
    // The number comes from nextPatientID or from the stored record and is never typed.
    ui->ID_LineEdit->setReadOnly(true);
    setUpCalendar();
}

// The birthday is picked on a calendar sized for touch, in the interface
// language.
void UserDialog::setUpCalendar()
{
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("birthday_Calendar"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(CalendarWidth, CalendarHeight);
    // The month arrows as large glyphs on the blue bar, not the style's small icons.
    for (const auto &arrow : {qMakePair(QStringLiteral("qt_calendar_prevmonth"), QStringLiteral("‹")),
                              qMakePair(QStringLiteral("qt_calendar_nextmonth"), QStringLiteral("›"))}) {
        // If the calendar has no button with that object name, nothing is changed for that arrow.
        if (auto *button = calendar->findChild<QToolButton *>(arrow.first)) {
            button->setIcon(QIcon());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setText(arrow.second);
        }
    }
    ui->dateEdit->setCalendarWidget(calendar);
    // It runs once here, and changeEvent runs it again on each language switch.
    showCalendarLanguage();
}

void UserDialog::showCalendarLanguage()
{
    // Every language other than English gets the Chinese locale.
    const QLocale locale = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Chinese, QLocale::China);
    ui->dateEdit->setLocale(locale);
    QCalendarWidget *calendar = ui->dateEdit->calendarWidget();
    calendar->setLocale(locale);
    calendar->setFirstDayOfWeek(locale.firstDayOfWeek());
}

UserDialog::~UserDialog() = default;

void UserDialog::setUserMsgType(int type, quint32 ID)
{
    // Any other type leaves m_type and the window as they were.
    if (type == NEW_USER) {
        m_type = NEW_USER;
        initNewUser();
    } else if (type == EDIT_USER) {
        m_type = EDIT_USER;
        initEditUser(ID);
    }
}

void UserDialog::showTitle()
{
    ui->title_Label->setText(m_type == EDIT_USER ? tr("编辑用户") : tr("新建用户"));
}

// The highest patient number + 1, and at least FirstPatientID (also when the
// table cannot be read).
quint32 UserDialog::nextPatientID()
{
    quint32 highest = 0;
    if (!PatientQueries::highestPatientID(&highest))
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
    // For example, a highest number of 100041 gives 100042. An empty table leaves highest at 0,
    // and 1 is then raised to 100001.
    return qMax(highest + 1, FirstPatientID);
}

void UserDialog::initNewUser()
{
    showTitle();
    ui->name_LineEdit->clear();
    ui->phone_LineEdit->clear();
    ui->textEdit->clear();
    ui->sex_ComboBox->setCurrentIndex(0);
    ui->bodyIndex_ComboBox->setCurrentIndex(0);
    ui->dateEdit->setDate(DefaultBirthday);
    // The number is only proposed; writePatient may store another if it is taken in the meantime.
    ui->ID_LineEdit->setText(QString::number(nextPatientID()));
    show();
}

void UserDialog::initEditUser(quint32 ID)
{
    showTitle();
    ST_PatientMsg patient;
    bool found = false;
    // When the query fails or finds no patient, the window stays hidden and the form keeps its
    // earlier content.
    if (!PatientQueries::findPatient(ID, &patient, &found)) {
        qCWarning(lcData) << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    if (!found) {
        qCDebug(lcData) << "未查询到符合条件的数据";
        return;
    }
    fillForm(patient);
    show();
}

void UserDialog::fillForm(const ST_PatientMsg &patient)
{
    ui->name_LineEdit->setText(patient.name);
    // The combo indexes are the stored codes themselves, so the combo order must match the codes.
    ui->sex_ComboBox->setCurrentIndex(int(patient.sex));
    ui->bodyIndex_ComboBox->setCurrentIndex(patient.bodyIndex);
    ui->textEdit->setPlainText(patient.markMsg);
    ui->phone_LineEdit->setText(patient.phone);
    ui->dateEdit->setDate(patient.birthday);
    ui->ID_LineEdit->setText(QString::number(patient.ID));
}

ST_PatientMsg UserDialog::readForm() const
{
    ST_PatientMsg patient;
    patient.ID = ui->ID_LineEdit->text().toUInt();
    patient.birthday = ui->dateEdit->date();
    // The age is derived again from the birthday on each save rather than kept from the record.
    patient.age = ageFromBirthday(patient.birthday);
    patient.bodyIndex = ui->bodyIndex_ComboBox->currentIndex();
    patient.markMsg = ui->textEdit->toPlainText();
    // Only the name is trimmed, so surrounding blanks are not stored.
    patient.name = ui->name_LineEdit->text().trimmed();
    patient.phone = ui->phone_LineEdit->text();
    patient.sex = quint32(ui->sex_ComboBox->currentIndex());
    return patient;
}

bool UserDialog::writePatient(ST_PatientMsg &patient)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (m_type == NEW_USER) {
        // addPatient may change patient.ID, so the proposed number is kept to log the change, and
        // the field then shows the number actually stored.
        const quint32 shown = patient.ID;
        if (!PatientQueries::addPatient(&patient, FirstPatientID))
            return false;
        if (patient.ID != shown)
            qCInfo(lcData) << "patient number" << shown << "was taken meanwhile; the patient is" << patient.ID;
        ui->ID_LineEdit->setText(QString::number(patient.ID));
        return true;
    }
    // In edit mode, the row whose ID matches the number in the read-only field is updated.
    return db->updateRowTable(QLatin1String(PatientTable), QStringLiteral("ID"), patientMsgToVariantMap(patient));
}

void UserDialog::on_save_Btn_clicked()
{
    ST_PatientMsg patient = readForm();
    // A copy stripped of all whitespace is tested, so a name of blanks alone is refused while the
    // stored name keeps its inner blanks.
    if (QString(patient.name).remove(QRegularExpression(QStringLiteral("\\s"))).isEmpty()) {
        NoticeDialog::execNotice(tr("提示"), tr("用户名不能为空"));
        return;
    }
    if (m_type != NEW_USER && m_type != EDIT_USER)
        return;
    if (writePatient(patient)) {
        emit signalUpdateUserTable();
        NoticeDialog::execNotice(tr("提示"), m_type == NEW_USER ? tr("添加成功") : tr("更新成功"));
    } else {
        NoticeDialog::execNotice(tr("提示"), CDatabaseInterface::getInstance()->getLastError());
    }
    // The window closes after a success and after a failed write alike; only the empty-name check
    // keeps it open.
    close();
}

void UserDialog::on_cancel_Btn_clicked()
{
    close();
}

void UserDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // An alpha of 100 out of 255 darkens what lies behind by about two fifths.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void UserDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // showTitle runs after retranslateUi, so the title follows the mode rather than the form's
        // own text.
        showTitle();
        showCalendarLanguage();
    }
    // The base handler runs for every event, language change or not.
    QWidget::changeEvent(event);
}
