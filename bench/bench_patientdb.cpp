// The patient database at clinic scale, as the therapist meets it: 100 000
// patients (each with the last training parameters of a training), one of them
// with 10 000 saved trainings and their reports. Times, through the real pages
// and dialogs (offscreen) and the data layer they use, until what the therapist
// asked for is painted: the patient page built and shown, the list reloaded,
// the search for a name and for a number, the records of the patient with
// 10 000 trainings (first page, next page, last page), opening a stored report,
// the new-patient form, and saving a training's report (until its confirmation
// is painted). Also the start-up schema check that adds the indices to a
// database made without them, the patient's progress charts (last 30 and all
// trainings) and the export of his 10 000 trainings as a table. Prints the
// median and the maximum of several repetitions in ms; it never asserts.
//
// With --server the same runs on a PostgreSQL server the benchmark starts
// itself (as the tests do), the console connected over TCP.

#include "data/cdatabaseinterface.h"
#include "data/databaselocation.h"
#include "data/mysqldatabase.h"
#include "data/progressdialog.h"
#include "data/currentuserdata.h"
#include "data/datarecords.h"
#include "data/reportfigures.h"
#include "data/trainrecord.h"
#include "data/trainreport.h"
#include "data/trainreportchooser.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "data/usermanager.h"
#include "game/gamecontrol.h"
#include "settings/noticedialog.h"
#include "pgserver.h"
#include "testinstalldir.h"
#include "training/trainingtypes.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int Patients = 100000;
constexpr quint32 FirstPatient = 100000;
constexpr quint32 RecordPatient = 150000; // the patient with the many trainings
constexpr int Trainings = 10000;
constexpr int Repetitions = 7;
constexpr int RecordColumnOpen = 5;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

const QStringList &surnames()
{
    static const QStringList names = QString::fromUtf8("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗")
                                         .split(QLatin1Char(' '));
    return names;
}

const QStringList &givenNames()
{
    static const QStringList names =
        QString::fromUtf8("伟 芳 娜 秀英 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀兰 霞 平 刚 桂英 建华 文")
            .split(QLatin1Char(' '));
    return names;
}

// A patient's name: a common surname and given name, told apart by a number
// as clinics do with namesakes.
QString patientName(int index)
{
    return surnames().at(index % surnames().size()) + givenNames().at((index / 7) % givenNames().size())
           + QString::number(index % 1000);
}

// Inserts rows through one prepared statement: the map's columns in their order.
class RowWriter
{
public:
    RowWriter(QSqlDatabase db, const QString &table, const QVariantMap &sample)
        : m_query(db)
    {
        const QStringList columns = sample.keys();
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        m_ok = m_query.prepare(QStringLiteral("insert into %1(%2) values(%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    }

    bool write(const QVariantMap &row)
    {
        int i = 0;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            m_query.bindValue(i++, it.value());
        m_ok = m_ok && m_query.exec();
        if (!m_ok && m_error.isEmpty())
            m_error = m_query.lastError().text();
        return m_ok;
    }

    QString error() const { return m_error; }

private:
    QSqlQuery m_query;
    bool m_ok = false;
    QString m_error;
};

ST_PatientMsg patient(int index)
{
    ST_PatientMsg p;
    p.ID = FirstPatient + quint32(index);
    p.name = patientName(index);
    p.phone = QStringLiteral("1%1").arg(3800000000LL + index);
    p.sex = quint32(index % 2);
    p.birthday = QDate(1940, 1, 1).addDays(index % 20000);
    p.bodyIndex = index % 3;
    p.markMsg = QString::fromUtf8("脑卒中后偏瘫，康复训练");
    p.age = quint32(2026 - p.birthday.year());
    return p;
}

ST_TrainParam trainParam(quint32 ID, int index)
{
    ST_TrainParam param;
    param.ID = qint32(ID);
    param.trainLimp = index % 4;
    param.trainMode = index % 11;
    param.trainTime = 20;
    param.trainResistance = index % 10;
    param.trainSpeed = 30;
    param.spasmProtect = 1;
    param.spasmLevel = 2;
    param.gameID = 1;
    return param;
}

QString startTimeStr(int training)
{
    return QDateTime(QDate(2015, 1, 1), QTime(8, 0))
        .addSecs(qint64(training) * 5 * 3600)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

ST_TrainReport trainingReport(const ST_PatientMsg &p, int training)
{
    ST_TrainReport report;
    report.ID = qint32(p.ID);
    report.name = p.name;
    report.sex = qint32(p.sex);
    report.phone = p.phone;
    report.age = p.age;
    report.trainMode = training % 11;
    report.bodyIndex = training % 4;
    report.markMsg = p.markMsg;
    report.trainTime = 1200 + training % 600;
    report.leftBalance = 40 + training % 20;
    report.rightBalance = 100 - report.leftBalance;
    report.upLimpLength = 150.5f + float(training % 100);
    report.downLimpLength = 300.25f + float(training % 50);
    report.activeTime = 600;
    report.passiveTime = 600 + training % 600;
    report.spasmTimes = training % 3;
    report.maxResistance = 8;
    report.averangeResistance = 4.5f;
    report.minResistance = 1;
    report.startTimeStr = startTimeStr(training);
    report.averageSpeed = 30;
    report.maxSpeed = 55;
    return report;
}


QSqlDatabase consoleConnection()
{
    return QSqlDatabase::database(CDatabaseInterface::getInstance()->isServer()
                                      ? QString::fromLatin1(MySqlDataBase::ServerConnectionName)
                                      : QString::fromLatin1(CDatabaseInterface::DatabasePath));
}

// Fills the console's database in one transaction.
bool generate()
{
    QSqlDatabase db = consoleConnection();
    if (!db.transaction())
        return false;
    RowWriter patients(db, QStringLiteral("PatientTable"), patientMsgToVariantMap(patient(0)));
    RowWriter params(db, QStringLiteral("TrainParamTable"), trainParamToVariantMap(trainParam(FirstPatient, 0)));
    bool ok = true;
    for (int i = 0; i < Patients && ok; ++i) {
        const ST_PatientMsg p = patient(i);
        ok = patients.write(patientMsgToVariantMap(p)) && params.write(trainParamToVariantMap(trainParam(p.ID, i)));
    }
    const ST_PatientMsg trained = patient(int(RecordPatient - FirstPatient));
    RowWriter reports(db, QStringLiteral("TrainReportTable"), trainReportToVariantMap(trainingReport(trained, 0)));
    RowWriter records(db, QStringLiteral("TrainRecordTable"),
                      trainRecordToVariantMap(ReportFigures::trainRecordOf(trainingReport(trained, 0))));
    for (int t = 0; t < Trainings && ok; ++t) {
        const ST_TrainReport report = trainingReport(trained, t);
        ok = reports.write(trainReportToVariantMap(report))
             && records.write(trainRecordToVariantMap(ReportFigures::trainRecordOf(report)));
    }
    if (!ok) {
        out() << "generation failed: " << patients.error() << params.error() << reports.error() << records.error()
              << "\n";
        db.rollback();
        return false;
    }
    return db.commit();
}

// Runs the event loop until nothing is pending (deferred deletions included).
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const QString &what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    const double median = times.isEmpty() ? 0 : times.at(times.size() / 2);
    const double max = times.isEmpty() ? 0 : times.last();
    out() << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0) << QStringLiteral("median %1 ms  max %2 ms\n")
                                                                           .arg(median, 8, 'f', 1)
                                                                           .arg(max, 8, 'f', 1);
    out().flush();
}

// Times an action that ends with the widget painted; prepare runs untimed.
void measure(const QString &what, QWidget *painted, const std::function<void()> &prepare,
             const std::function<void()> &action)
{
    QList<double> times;
    for (int i = 0; i < Repetitions; ++i) {
        prepare();
        settle();
        QElapsedTimer timer;
        timer.start();
        action();
        settle();
        painted->repaint();
        times << msSince(timer);
    }
    report(what, times);
}

// Times an action that opens a modal dialog of type Dialog: until the dialog
// is up and painted; the dialog is then closed.
template <typename Dialog>
void measureDialog(const QString &what, const std::function<void()> &prepare, const std::function<void()> &action)
{
    QList<double> times;
    for (int i = 0; i < Repetitions; ++i) {
        prepare();
        settle();
        QElapsedTimer timer;
        double shown = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            dialog->repaint();
            shown = msSince(timer);
            poll.stop();
            dialog->reject();
        });
        poll.start();
        timer.start();
        action();
        settle();
        times << shown;
    }
    report(what, times);
}

QTableWidget *table(QWidget *page, const char *name)
{
    return page->findChild<QTableWidget *>(QLatin1String(name));
}

QPushButton *button(QWidget *page, const char *name)
{
    return page->findChild<QPushButton *>(QLatin1String(name));
}

// The row of the patient page's table that shows this patient number.
int rowOfPatient(QTableWidget *users, quint32 ID)
{
    for (int row = 0; row < users->rowCount(); ++row) {
        const QTableWidgetItem *item = users->item(row, 2);
        if (item && item->text() == QString::number(ID))
            return row;
    }
    return -1;
}

// The figures are the output; the console's and Qt's diagnostics are not.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    const bool server = app.arguments().contains(QStringLiteral("--server"));
    TestInstallDir dir;
    if (!dir.isValid() || !dir.openDatabase()) {
        out() << "the temporary installation could not be made\n";
        return 1;
    }
    PgServer pg;
    if (server) {
        if (!pg.start()) {
            out() << "the PostgreSQL server could not be started: " << pg.errorString() << "\n";
            return 1;
        }
        dir.writeConfig(QStringLiteral("<dataBase IP=\"127.0.0.1\" port=\"%1\" name=\"%2\"/>")
                            .arg(pg.port())
                            .arg(QLatin1String(PgServer::DatabaseName)));
        {
            QSettings platform(dir.filePath(QStringLiteral("DependFile/conf/platform.ini")), QSettings::IniFormat);
            platform.setValue(QStringLiteral("Database/userName"), QLatin1String(PgServer::SuperUser));
            platform.setValue(QStringLiteral("Database/password"), QLatin1String(PgServer::Password));
        }
        CDatabaseInterface *db = CDatabaseInterface::getInstance();
        if (!db->open(DatabaseLocation::fromConfig()) || !db->ensureSchema()) {
            out() << "the server could not be opened: " << db->getLastError() << "\n";
            return 1;
        }
        out() << "PostgreSQL server on 127.0.0.1:" << pg.port() << "\n";
    }
    QElapsedTimer timer;
    timer.start();
    if (!generate()) {
        out() << "the data could not be made\n";
        return 1;
    }
    out() << Patients << " patients, " << Trainings << " trainings of patient " << RecordPatient
          << "; made in " << timer.elapsed() << " ms\n";
    // Start-up adds what an existing database lacks: once the indices a
    // database made by an older console has not, then nothing.
    if (server) {
        QSqlQuery analyse(consoleConnection());
        analyse.exec(QStringLiteral("analyze"));
    } else {
        QSqlQuery drop(consoleConnection());
        drop.exec(QStringLiteral("select name from sqlite_master where type = 'index' and sql is not null"));
        QStringList indices;
        while (drop.next())
            indices << drop.value(0).toString();
        for (const QString &index : qAsConst(indices))
            drop.exec(QStringLiteral("drop index %1").arg(index));
    }
    timer.restart();
    CDatabaseInterface::getInstance()->ensureSchema();
    if (!server)
        out() << "start-up schema check, indices added to the filled database: " << timer.elapsed() << " ms\n";
    timer.restart();
    CDatabaseInterface::getInstance()->ensureSchema();
    out() << "start-up schema check, nothing to add: " << timer.elapsed() << " ms\n\n";

    QStackedWidget window;
    window.resize(1920, 980);
    auto *blank = new QWidget;
    window.addWidget(blank);
    window.show();
    settle();

    // The page as start-up builds it: the list loaded.
    QList<double> built;
    UserManager *page = nullptr;
    for (int i = 0; i < Repetitions; ++i) {
        delete page;
        settle();
        timer.restart();
        page = new UserManager;
        window.addWidget(page);
        built << msSince(timer);
    }
    report(QStringLiteral("patient page built (list loaded)"), built);
    page->setDefaultUserDelayMs(0);
    settle();

    auto *search = page->findChild<QLineEdit *>(QStringLiteral("searchUser_LineEdit"));
    const auto showBlank = [&] { window.setCurrentWidget(blank); };
    const auto showPage = [&] { window.setCurrentWidget(page); };

    measure(QStringLiteral("patient page shown (default patient's records)"), &window, showBlank, showPage);
    measure(QStringLiteral("patient list reloaded"), &window, [] {}, [&] { page->slotUpdateUserTable(); });

    const QString name = patientName(12345);
    const auto clearSearch = [&] { search->clear(); };
    measure(QStringLiteral("search for a name (%1)").arg(name), &window, clearSearch, [&] {
        search->setText(name);
        button(page, "searchUser_Btn")->click();
    });
    const QString surname = surnames().first() + givenNames().first();
    measure(QStringLiteral("search for a common name part (%1)").arg(surname), &window, clearSearch, [&] {
        search->setText(surname);
        button(page, "searchUser_Btn")->click();
    });
    const QString number = QString::number(RecordPatient);
    measure(QStringLiteral("search for a number (%1)").arg(number), &window, clearSearch, [&] {
        search->setText(number);
        button(page, "searchUser_Btn")->click();
    });

    // The records of the patient with the many trainings: found by its number,
    // then its row clicked.
    QTableWidget *users = table(page, "user_TableWidget");
    auto *records = page->findChild<TrainRecord *>(QStringLiteral("trainRecord_Widget"));
    const auto findRecordPatient = [&] {
        search->setText(number);
        button(page, "searchUser_Btn")->click();
        return rowOfPatient(users, RecordPatient);
    };
    const int row = findRecordPatient();
    if (row < 0) {
        out() << "patient " << RecordPatient << " not found\n";
        return 1;
    }
    const auto openRecordPatient = [&] {
        findRecordPatient();
        emit users->cellClicked(row, 0);
    };
    measure(QStringLiteral("records page (%1 trainings), first page").arg(Trainings), &window, findRecordPatient,
            [&] { emit users->cellClicked(row, 0); });
    measure(QStringLiteral("records page, next page"), &window, openRecordPatient,
            [&] { button(records, "trainRecordBackPage_btn")->click(); });
    const QString lastPage = records->findChild<QLabel *>(QStringLiteral("trainRecordIndexPage_Label"))
                                 ->text()
                                 .section(QLatin1Char('/'), 1);
    measure(QStringLiteral("records page, go to the last page (%1)").arg(lastPage), &window,
            [&] {
                openRecordPatient();
                records->findChild<QLineEdit *>(QStringLiteral("trainRecordDestPage_LineEdit"))->setText(lastPage);
            },
            [&] { button(records, "trainRecordGo_btn")->click(); });
    measureDialog<TrainReportBase>(QStringLiteral("report open from the records page"), openRecordPatient,
                                   [&] { records->slotCellWidgetClicked(0, RecordColumnOpen); });
    measure(QStringLiteral("patient page shown (%1 trainings' patient)").arg(Trainings), &window,
            [&] {
                openRecordPatient();
                showBlank();
            },
            showPage);

    // The patient's progress, opened from the records page, and his trainings
    // exported as a table.
    ProgressDialog progress;
    progress.resize(1920, 1080);
    progress.show();
    const QString progressName = patientName(int(RecordPatient - FirstPatient));
    const auto blankProgress = [&] {
        progress.setPatient(qint32(FirstPatient), progressName, ProgressQueries::Range::last(1));
    };
    measure(QStringLiteral("progress charts, last 30 trainings"), &progress, blankProgress, [&] {
        progress.setPatient(qint32(RecordPatient), progressName, ProgressQueries::Range::last(30));
    });
    measure(QStringLiteral("progress charts, all %1 trainings").arg(Trainings), &progress, blankProgress, [&] {
        progress.setPatient(qint32(RecordPatient), progressName, ProgressQueries::Range::all());
    });
    const QString table = dir.filePath(QStringLiteral("progress.csv"));
    progress.setExportFileChooser([&](const QString &) { return table; });
    measureDialog<NoticeDialog>(QStringLiteral("table export of all %1 trainings (CSV)").arg(Trainings),
                                [] {}, [&] { button(&progress, "export_Btn")->click(); });
    out() << "  table: " << QFileInfo(table).size() / 1024 << " KiB\n";
    progress.hide();

    // The patient form for a new patient, numbered after the highest number.
    measure(QStringLiteral("new patient form (its number found)"), &window, [] {},
            [&] {
                button(page, "newUser_Btn")->click();
                for (QWidget *form : QApplication::topLevelWidgets()) {
                    if (form->inherits("UserDialog") && form->isVisible()) {
                        form->repaint();
                        form->hide();
                    }
                }
            });

    // A training just ended: the run page's report dialog, saved.
    const ST_PatientMsg trained = patient(int(RecordPatient - FirstPatient));
    CurrentUserData::getInstance()->setCurrentUserMsg(trained);
    GameControl::getInstance()->setTrainParam(trainParam(RecordPatient, 3));
    TrainReport trainReport;
    TrainReportThreeTwo threeTwo;
    TrainReportTwoThree twoThree;
    TrainReportTwoTwo twoTwo;
    int saved = 0;
    TrainReportBase *dialog = nullptr;
    measureDialog<NoticeDialog>(
        QStringLiteral("report save (until its confirmation)"),
        [&] {
            const ST_TrainReport report = trainingReport(trained, Trainings + saved++);
            dialog = TrainReportChooser::pick(report.bodyIndex, report.trainMode, &trainReport, &threeTwo,
                                              &twoThree, &twoTwo);
            dialog->fillReport(report, TrainReportBase::E_REPORT_NEW);
            dialog->show();
        },
        [&] { button(dialog, "save_Btn")->click(); });
    return 0;
}
