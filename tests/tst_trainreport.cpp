/*
 * Drives the training report dialogs under QtTest. Each test fills a dialog from one fixed sample
 * report, then reads back its labels and pie charts, saves it into a fresh SQLite database in a
 * temporary installation directory, or exports a PDF that is checked with the poppler command-line
 * tools. Helpers in the anonymous namespaces build the sample data, read tables, take apart PDF
 * content streams and page images, and answer the console's modal file dialogs through 20 ms
 * polling timers. Because those dialogs block inside the click, each helper must exist before the
 * click that opens its dialog. The database and current-user objects are singletons, so every test
 * that saves or reads reports first opens a fresh file through openDatabase; tests that change
 * media roots, translators or the style sheet undo the change with scope guards.
 */
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/exportfiledialog.h"
#include "data/reportfigures.h"
#include "data/reportpdf.h"
#include "data/trainreport.h"
#include "data/trainreportchooser.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "game/gamecontrol.h"
#include "dialogcloser.h"
#include "noticeanswerer.h"
#include "settings/noticedialog.h"
#include "settings/questiondialog.h"
#include "testinstalldir.h"

#include <QChartView>
#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTranslator>
#include <QSettings>
#include <QtTest>

namespace {
// Questions are answered at a person's pace.
constexpr int HumanMs = 1000;
} // namespace

#include <memory>
#include <tuple>

#include <csignal>
#include <sys/resource.h>

using namespace QtCharts;

// Registers the chooser's enum with the meta-type system, which addColumn and QFETCH need in
// dialogChoice_data and dialogChoice.
Q_DECLARE_METATYPE(TrainReportChooser::E_REPORT_DIALOG)

namespace {

// The patient every sample report, parameter row and stored record belongs to; the ID check on
// stored records casts it to quint32.
const int PatientId = 100001;
// The sample's start time as text. The save tests compare stored rows against it, and the export
// tests expect it, with its separators removed, inside the proposed file name.
const QString StartTime = QStringLiteral("2024-01-02 10:00:00");

// A fully populated report that the tests alter one field at a time. Several expectations hang on
// these values: 59 seconds shows as "0:59" and gives one record minute, the two lengths add up to
// 30.7 and show as "31", the average resistance shows as "3.14159", and bodyIndex 1 with trainMode
// 2 picks the default card with an assisted time pie.
ST_TrainReport sampleReport()
{
    ST_TrainReport report;
    report.ID = PatientId;
    report.name = QStringLiteral("张三");
    report.sex = 1;
    report.phone = QStringLiteral("13800001111");
    report.age = 45;
    report.trainMode = 2;
    report.bodyIndex = 1;
    report.markMsg = QStringLiteral("右侧偏瘫，术后第三周");
    report.trainTime = 59;
    report.leftBalance = 60;
    report.rightBalance = 40;
    report.upLimpLength = 10.4f;
    report.downLimpLength = 20.3f;
    report.activeTime = 30;
    report.passiveTime = 10;
    report.spasmTimes = 2;
    report.maxResistance = 12;
    report.averangeResistance = 3.14159265f;
    report.minResistance = 1;
    report.startTimeStr = StartTime;
    report.averageSpeed = 25;
    report.maxSpeed = 38;
    report.endReason = E_END_EMERGENCY;
    report.operatorName = QStringLiteral("dr.wang");
    report.setSpeed = 27;
    report.setResistance = 6;
    report.trainDirection = 0;
    report.spasmProtect = 1;
    report.spasmLevel = 3;
    return report;
}

// Parameters for the sample patient. Only trainTime varies, so a test can tell the current run's
// row (20) from an older stored row (5).
ST_TrainParam sampleParam(int trainTime)
{
    ST_TrainParam param;
    param.ID = PatientId;
    param.trainLimp = 1;
    param.trainMode = 2;
    param.trainTime = trainTime;
    param.trainResistance = 3;
    param.trainSpeed = 20;
    param.trainDirection = 1;
    param.gameID = 2;
    return param;
}

// Returns a readable placeholder when no label has that object name. A renamed label then shows up
// as a clear mismatch in the comparison instead of a null dereference.
QString labelText(const QDialog &dialog, const char *name)
{
    const QLabel *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// May return null when no button has that name; the callers dereference the result at once.
QPushButton *button(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// The slice labels of one pie, in slice order.
QStringList pieLabels(const QDialog &dialog, const char *viewName)
{
    // Anything other than exactly one series is reported as a single placeholder entry. A missing
    // view, or a refill that adds a series instead of replacing it, therefore fails the label
    // comparison visibly.
    const QChartView *view = dialog.findChild<QChartView *>(QString::fromLatin1(viewName));
    if (!view || view->chart()->series().size() != 1)
        return {QStringLiteral("<no pie %1>").arg(QLatin1String(viewName))};
    // Assumes the only series is a pie. For any other series type qobject_cast yields null and the
    // loop below would dereference it.
    const auto *series = qobject_cast<QPieSeries *>(view->chart()->series().first());
    QStringList labels;
    for (const QPieSlice *slice : series->slices())
        labels << slice->label();
    return labels;
}

// Where each slice's middle lies, in whole degrees clockwise from the top.
QList<int> sliceCentres(const QDialog &dialog, const char *viewName)
{
    // Returns an empty list when the view is missing or holds other than one series, so a
    // comparison against two expected centres fails.
    const QChartView *view = dialog.findChild<QChartView *>(QString::fromLatin1(viewName));
    QList<int> centres;
    if (!view || view->chart()->series().size() != 1)
        return centres;
    const auto *series = qobject_cast<QPieSeries *>(view->chart()->series().first());
    // The middle of each slice is rounded, then wrapped into 0..359 even when the angle is
    // negative or past a full turn. For example, a start of -30 and a span of 20 give a middle of
    // -20; -20 % 360 is -20, adding 360 gives 340, and 340 % 360 stays 340.
    for (const QPieSlice *slice : series->slices())
        centres << (qRound(slice->startAngle() + slice->angleSpan() / 2) % 360 + 360) % 360;
    return centres;
}

// Every row of a table; an empty list when it holds none.
QList<QVariantMap> tableRows(const QString &table)
{
    // Runs a plain select on the shared database singleton, so the table name must be a trusted
    // literal from the tests.
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // A failed query, such as one on a dropped table, and a table with no rows both come back as
    // an empty list. Callers cannot tell the two apart.
    if (!db->exec(QStringLiteral("select * from %1").arg(table)) || db->getValuesSize() <= 0)
        return {};
    return db->getValues(0, 0);
}

// A fresh database in the installation directory, with the current patient,
// the run's parameters and an older parameter row of the same patient.
bool openDatabase(const TestInstallDir &dir)
{
    // Opens the database inside the test's installation directory, so each test starts from a file
    // that no earlier test has touched.
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    const QString path = dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db"));
    // The DBFile folder must exist before SQLite can create the file. ensureSchema then creates
    // the tables that the save and lookup code write to.
    if (!QDir().mkpath(QFileInfo(path).path()) || !db->openDB(path, QStringLiteral("QSQLITE"))
        || !db->ensureSchema())
        return false;
    // Only the ID and name are set; the report dialogs take the rest of the patient data from the
    // report itself.
    ST_PatientMsg patient;
    patient.ID = PatientId;
    patient.name = QStringLiteral("张三");
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    // The game control keeps the parameters of the run just finished (20 minutes). The row stored
    // below holds an older 5, so the save tests can check that a save leaves exactly one row, and
    // that it holds 20.
    GameControl::getInstance()->setTrainParam(sampleParam(20));
    return db->insertRowTable(QStringLiteral("TrainParamTable"), trainParamToVariantMap(sampleParam(5)));
}

bool hasColour(const QImage &image, const QColor &colour, int minimumPixels)
{
    // Counts pixels within 11 levels of the colour on each of red, green and blue, and returns as
    // soon as the count reaches minimumPixels instead of scanning the rest of the image.
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The short-circuit order matters: found is incremented only for pixels that already
            // match on all three channels.
            if (qAbs(pixel.red() - colour.red()) < 12 && qAbs(pixel.green() - colour.green()) < 12
                && qAbs(pixel.blue() - colour.blue()) < 12 && ++found >= minimumPixels)
                return true;
        }
    return false;
}

QString run(const QString &program, const QStringList &arguments)
{
    // Runs a tool synchronously and returns only its standard output, decoded as UTF-8. A tool
    // that is missing or fails gives an empty string, and the callers' content checks then fail.
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; output written after that is not read.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page of a PDF as a picture.
QImage pdfPage(const QString &pdf, int resolution)
{
    // pdftoppm with -singlefile writes exactly prefix + ".png" and no page number, which is why
    // the image is loaded from that name.
    const QString prefix = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(resolution),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    // Converting to RGB32 gives every pixel the same layout, so qGray(pixel) in inkedRows works
    // whatever format the PNG was stored in. If the tool failed, the image is null and callers
    // check for that.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The share of the rows between `from` and `to` (parts of the height) that
// carry ink: a pixel clearly darker than the white paper.
double inkedRows(const QImage &page, double from, double to)
{
    int inked = 0;
    // Both bounds are truncated. On a page 468 pixels high, 0.03 to 0.12 covers rows 14 to 55,
    // which is 42 rows; 13 inked rows among them give about 0.31.
    const int first = int(page.height() * from);
    const int last = int(page.height() * to);
    for (int y = first; y < last; ++y)
        for (int x = 0; x < page.width(); ++x) {
            // One dark pixel is enough to count a row, and the break moves on to the next row, so
            // wide lines and single marks weigh the same.
            if (qGray(page.pixel(x, y)) < 200) {
                ++inked;
                break;
            }
        }
    // A band with no rows, where first equals last, gives 0 instead of dividing by zero.
    return last > first ? double(inked) / (last - first) : 0.0;
}

// The decompressed content streams of a PDF (Qt compresses them with zlib).
QByteArray pdfContent(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray content;
    // Matches the dictionary of each Flate-compressed stream up to the end of its stream keyword
    // line. The bytes are read as Latin-1 so that each character offset equals a byte offset in
    // the raw data.
    static const QRegularExpression start(QStringLiteral("/Filter\\s*/FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    QRegularExpressionMatchIterator it = start.globalMatch(QString::fromLatin1(bytes.constData(), bytes.size()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int from = match.capturedEnd();
        // The compressed data runs up to the next endstream keyword. Any line break before that
        // keyword is included; qUncompress is handed it as trailing bytes after the zlib stream.
        const int to = bytes.indexOf("endstream", from);
        if (to < 0)
            break;
        // qUncompress wants the expected size first; it grows its buffer as needed.
        QByteArray packed("\0\0\x10\0", 4);
        packed += bytes.mid(from, to - from);
        content += qUncompress(packed);
    }
    return content;
}

// How many paths with curved edges the content of a PDF fills in a colour
// (a fill colour is set by "r g b scn"; a path is made of "m", "l", "c"
// lines and filled by "f", "f*", "B" or "B*").
int curvedFillsIn(const QByteArray &content, const QColor &colour)
{
    int count = 0;
    bool inColour = false;
    bool curved = false;
    // Reads the content one line at a time, taking the last word of each line as the operator, so
    // the parse relies on the writer putting one operator on each line.
    for (const QByteArray &line : content.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // An empty line simplifies to one empty word, so last() never runs on an empty list.
        const QByteArray &op = words.last();
        // A fill colour is taken as the three numbers before scn. They are turned into 0..255
        // components and accepted within 1 level of the target, to allow for rounding in the
        // written decimals.
        if (op == "scn" && words.size() >= 4) {
            const int n = words.size();
            const QColor fill = QColor::fromRgbF(words.at(n - 4).toDouble(), words.at(n - 3).toDouble(),
                                                 words.at(n - 2).toDouble());
            inColour = qAbs(fill.red() - colour.red()) <= 1 && qAbs(fill.green() - colour.green()) <= 1
                       && qAbs(fill.blue() - colour.blue()) <= 1;
        } else if (op == "c") {
            curved = true;
        } else if (op == "f" || op == "f*" || op == "B" || op == "B*") {
            count += inColour && curved ? 1 : 0;
            curved = false;
        } else if (op == "n" || op == "S" || op == "s" || op == "b" || op == "b*") {
            curved = false;
        }
    }
    return count;
}

// The share of the page's area that the largest image of a PDF covers, from
// "pdfimages -list" (its size in pixels and resolution in pixels per inch).
double largestImageShare(const QString &pdf, const QSizeF &pageInches)
{
    double largest = 0;
    // Reads the table printed by "pdfimages -list". The first two lines are the column header and
    // its rule, hence mid(2).
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // Rows with fewer than 14 columns, such as the trailing empty line, are skipped, so a PDF
        // without images gives 0.
        if (fields.size() < 14)
            continue;
        // Columns 3 and 4 are the image size in pixels and columns 12 and 13 its resolution in
        // pixels per inch, so dividing gives inches. An image 827 by 1169 pixels at 100 per inch
        // on an 8.27 by 11.69 inch page covers a share of 1.0.
        const double inchesWide = fields.at(3).toDouble() / fields.at(12).toDouble();
        const double inchesHigh = fields.at(4).toDouble() / fields.at(13).toDouble();
        largest = qMax(largest, inchesWide * inchesHigh / (pageInches.width() * pageInches.height()));
    }
    return largest;
}

// The buttons around a report card, which its exported picture leaves out.
// The notice the console shows, if one is open.
NoticeDialog *shownNotice()
{
    // Returns the first visible notice among the top-level widgets. A hidden notice that has not
    // been deleted yet is passed over, so after it closes the callers see null.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *notice = qobject_cast<NoticeDialog *>(widget); notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

// Answers the console's own file dialog as a person would: types the name
// into its file name field and accepts.
class FileDialogAnswer : public QObject
{
public:
    // Types `typed` as the file name, opens the folder `folder` of the list
    // first when one is given, and saves; or cancels when `save` is false.
    explicit FileDialogAnswer(const QString &typed, const QString &folder = QString(), bool save = true)
        : m_typed(typed)
        , m_folder(folder)
        , m_save(save)
    {
        // Polls every 20 ms because the dialog is opened with a modal loop inside the export
        // click, so the answer has to come from a timer that runs in that loop.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
        m_timer.start();
    }
    // How many times a dialog was answered. The timer stops after the first answer, so this is 0
    // or 1.
    int answered() const { return m_answered; }
    // What the dialog showed when it was answered.
    QString caption() const { return m_caption; }
    // The file name the dialog held before anything was typed, which is the name the report
    // proposed.
    QString proposedName() const { return m_proposed; }

private:
    void poll()
    {
        // A dialog is answered only once it is visible and is the active modal widget, which means
        // its modal loop is running and a click will end it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<ExportFileDialog *>(widget);
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
                continue;
            auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("folder_ListView"));
            // When a folder must be opened first, the answer waits until the click has actually
            // changed the dialog's directory. Until then it returns and tries again on the next
            // tick.
            if (!m_folder.isEmpty() && !openFolder(dialog, list))
                return; // the folder list is still being read
            m_caption = dialog->findChild<QLabel *>(QStringLiteral("title_Label"))->text();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileName_LineEdit"));
            m_proposed = name->text();
            // An empty m_typed keeps the proposed name, so the save goes into the opened folder
            // under the report's own name.
            if (!m_typed.isEmpty())
                name->setText(m_typed);
            ++m_answered;
            // The button is clicked from a zero-delay timer, after poll has returned, and through
            // a QPointer. If the dialog deletes its children before the timer fires, the click is
            // skipped instead of touching a freed button.
            QPointer<QAbstractButton> button = dialog->findChild<QAbstractButton *>(
                m_save ? QStringLiteral("save_Btn") : QStringLiteral("cancel_Btn"));
            QTimer::singleShot(0, this, [button] {
                if (button)
                    button->click();
            });
            // Stopping here keeps a later dialog, such as a second export in the same test, from
            // being answered by this object.
            m_timer.stop();
            return;
        }
    }

    // Taps the folder's row, as a finger would.
    bool openFolder(ExportFileDialog *dialog, QAbstractItemView *list)
    {
        // Searches only the top level of the list's current root for a row whose display text
        // equals the folder name.
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            if (index.data().toString() != m_folder)
                continue;
            const QRect rect = list->visualRect(index);
            // Clicks the centre of the row's visual rectangle, the same way as a tap; the row must
            // be scrolled into view for this to land on it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            // Success is judged by the dialog's directory, not by the click. On success the folder
            // name is cleared so that later polls go straight to answering.
            const bool opened = QFileInfo(dialog->directory()).fileName() == m_folder;
            if (opened)
                m_folder.clear();
            return opened;
        }
        // No matching row yet, for example while the list is still being filled; poll tries again
        // on its next tick.
        return false;
    }

    // The text typed into the file name field; empty keeps the proposed name.
    QString m_typed;
    // The folder still to be opened; cleared once the dialog shows it.
    QString m_folder;
    // True clicks the save button, false clicks cancel.
    bool m_save;
    // The dialog's title text, read when it was answered.
    QString m_caption;
    QString m_proposed;
    // The timer is a member, so destroying the answer object also stops the polling.
    QTimer m_timer;
    int m_answered = 0;
};

// Runs `action` on the console's export dialog once it waits for an answer.
class WhenExportDialog : public QObject
{
public:
    // Waits for the export dialog only, and hands the running dialog to the action. The action
    // runs inside the dialog's modal loop, so it can click, wait and read widgets before it lets
    // the dialog close.
    explicit WhenExportDialog(std::function<void(ExportFileDialog *)> action)
        : m_action(std::move(action))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Only an export dialog that is the active modal widget counts; anything else modal,
            // such as a notice, is waited out.
            auto *dialog = qobject_cast<ExportFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // The timer stops before the action runs, so an action that spins the event loop, for
            // example with qWait, cannot start a second run.
            m_timer.stop();
            m_action(dialog);
            ++m_done;
        });
        m_timer.start();
    }
    // 1 once the action has run. The action has to end the dialog itself, or the export click
    // never returns.
    int done() const { return m_done; }

private:
    std::function<void(ExportFileDialog *)> m_action;
    QTimer m_timer;
    int m_done = 0;
};

// The texts of the export dialog's shortcuts, in their order.
QStringList placeTexts(const ExportFileDialog *dialog)
{
    // Keeps only the place shortcuts: the console button and the volume_Btn_ buttons. remove_if
    // drops every other button, such as save and cancel.
    QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    QStringList texts;
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](QPushButton *button) {
                                     return button->objectName() != QLatin1String("console_Btn")
                                            && !button->objectName().startsWith(QLatin1String("volume_Btn_"));
                                 }),
                  buttons.end());
    // Sorts by x, so the list follows the order seen on screen, left to right, not the order in
    // which the buttons were created.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

// Every test creates its own dialogs on the stack. Tests that touch the database or files first
// make a TestInstallDir and, where they need it, a fresh database.
class TestTrainReport : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests.
    void initTestCase();
    void labelTexts_data();
    void labelTexts();
    void ageText_data();
    void ageText();
    void patientAndButtons();
    void pieShares_data();
    void pieShares();
    void pieSlicesDrawnByShare_data();
    void pieSlicesDrawnByShare();
    void dialogChoice_data();
    void dialogChoice();

    // Database tests: saving, failure handling and lookup of stored reports.
    void saveWritesOneRowPerTable();
    void discardAsksFirst_data();
    void discardAsksFirst();
    void failedSaveWritesNothingUntilRetry_data();
    void failedSaveWritesNothingUntilRetry();
    void fullDiskKeepsSavedDataAndRetries_data();
    void fullDiskKeepsSavedDataAndRetries();
    void storedReportFoundAndDeletedByStartTime();

    // Export tests: PDF content, file names, the console's own file dialog and removable media.
    void exportWritesOnePageA4Pdf();
    void exportedPdfHoldsTextAndVectors_data();
    void exportedPdfHoldsTextAndVectors();
    void exportedFileIsPdf_data();
    void exportedFileIsPdf();
    void typedNameWithoutSuffixBecomesPdf();
    void exportDialogChoosesFolder_data();
    void exportDialogChoosesFolder();
    void exportedPageFillsA4InPortrait();
    void exportDialogLeadsToTheStick_data();
    void exportDialogLeadsToTheStick();
    void exportDialogForgetsAPulledStick();
    void exportDialogInBothLanguages();
    void failedExportWarnsAndKeepsDialog_data();
    void failedExportWarnsAndKeepsDialog();
    // Layout of every card under the console's style sheet at 1920 by 1080.
    void cardsFitTheScreen();
};

// No USB stick of this machine shows in the export dialog unless a test puts one there.
void TestTrainReport::initTestCase()
{
    // An empty root list means the export dialog offers no removable volumes. Tests that need a
    // stick set their own roots and restore this in a scope guard.
    ExportFileDialog::setMediaRoots({});
}

void TestTrainReport::labelTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<float>("upLength");
    QTest::addColumn<float>("downLength");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<int>("recordMinutes");
    QTest::addColumn<QString>("lengthText");
    QTest::addColumn<int>("score");

    // Time is shown as whole minutes and seconds, with the seconds padded to two digits.
    QTest::newRow("59 s") << 59 << 0.0f << 0.0f << "0:59" << 1 << "0" << 0;
    // Even a zero-length training counts as one record minute.
    QTest::newRow("no time") << 0 << 0.0f << 0.0f << "0:00" << 1 << "0" << 0;
    QTest::newRow("9 s") << 9 << 0.0f << 0.0f << "0:09" << 1 << "0" << 0;
    // Record minutes round to the nearest minute: 89 s is 1.48 minutes, giving 1, while 96 s is
    // 1.6, giving 2.
    QTest::newRow("89 s") << 89 << 0.0f << 0.0f << "1:29" << 1 << "0" << 0;
    QTest::newRow("96 s") << 96 << 0.0f << 0.0f << "1:36" << 2 << "0" << 0;
    // Lengths are summed and rounded for display: 0 plus 0.6 shows as "1".
    QTest::newRow("125 s") << 125 << 0.0f << 0.6f << "2:05" << 2 << "1" << 1;
    QTest::newRow("one hour") << 3600 << 0.0f << 0.0f << "60:00" << 60 << "0" << 0;
    // 10.4 plus 20.3 is 30.7, shown as "31"; the score for these two lengths is 92, the value the
    // save test expects in the record.
    QTest::newRow("10.4 m + 20.3 m") << 600 << 10.4f << 20.3f << "10:00" << 10 << "31" << 92;
}

// The figures of a report as the dialog shows them and the record stores them.
void TestTrainReport::labelTexts()
{
    QFETCH(int, seconds);
    QFETCH(float, upLength);
    QFETCH(float, downLength);
    ST_TrainReport report = sampleReport();
    report.trainTime = seconds;
    report.upLimpLength = upLength;
    report.downLimpLength = downLength;

    TrainReport dialog;
    // The second argument 1 fills the dialog as a new report from a finished training, not as a
    // stored one.
    dialog.fillReport(report, 1);
    QTEST(labelText(dialog, "trainTime_Label"), "timeText");
    QTEST(labelText(dialog, "trainLength_Label"), "lengthText");
    // The same figures are also checked straight from ReportFigures, which the record stored on
    // save is expected to use.
    QTEST(ReportFigures::recordMinutes(seconds), "recordMinutes");
    QTEST(ReportFigures::score(upLength, downLength), "score");
}

void TestTrainReport::ageText_data()
{
    QTest::addColumn<uint>("age");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("withUnit");

    // An age of 0 and ages above 90 show nothing; 1 through 90 show the number.
    QTest::newRow("0") << 0u << "" << "";
    QTest::newRow("1") << 1u << "1" << "1岁";
    QTest::newRow("90") << 90u << "90" << "90岁";
    QTest::newRow("91") << 91u << "" << "";
    QTest::newRow("95") << 95u << "" << "";
}

void TestTrainReport::ageText()
{
    QFETCH(uint, age);
    ST_TrainReport report = sampleReport();
    report.age = age;
    // The default dialog shows the bare number, while the two-by-two variant adds a unit; both are
    // filled from the same report.
    TrainReport withoutUnit;
    withoutUnit.fillReport(report, 1);
    TrainReportTwoTwo withUnit;
    withUnit.fillReport(report, 1);
    QTEST(labelText(withoutUnit, "age_Label"), "plain");
    QTEST(labelText(withUnit, "age_Label"), "withUnit");
}

void TestTrainReport::patientAndButtons()
{
    ST_TrainReport report = sampleReport();
    report.bodyIndex = 3;
    // bodyIndex 3 and trainMode 10 check the part and mode names that the default sample does not
    // reach.
    report.trainMode = 10;
    TrainReport dialog;
    dialog.fillReport(report, 1);

    QCOMPARE(labelText(dialog, "label"), QStringLiteral("Velmorant上下肢主被动康复训练系统报告"));
    QCOMPARE(labelText(dialog, "name_Label"), report.name);
    QCOMPARE(labelText(dialog, "sex_Label"), QStringLiteral("女"));
    QCOMPARE(labelText(dialog, "phone_Label"), report.phone);
    QCOMPARE(labelText(dialog, "reportDate_Label"), QStringLiteral("2024-01-02"));
    QCOMPARE(labelText(dialog, "msg_Label"), report.markMsg);
    QCOMPARE(labelText(dialog, "trainMode_Label"), QStringLiteral("主被动"));
    QCOMPARE(labelText(dialog, "trainPart_Label"), QStringLiteral("垂直上肢"));
    QCOMPARE(labelText(dialog, "trainPartIcon_Label"), QStringLiteral("垂直上肢"));
    QCOMPARE(labelText(dialog, "spasmTimes_Label"), QStringLiteral("2"));
    // The float 3.14159265 is shown with six significant digits.
    QCOMPARE(labelText(dialog, "avgResistance_Label"), QStringLiteral("3.14159"));
    QCOMPARE(labelText(dialog, "maxResistance_Label"), QStringLiteral("12"));
    QCOMPARE(labelText(dialog, "averageSpeed_Label"), QStringLiteral("25"));
    QCOMPARE(labelText(dialog, "maxSpeed_Label"), QStringLiteral("38"));
    // A new report (type 1) offers save, discard and export.
    QVERIFY(!button(dialog, "save_Btn")->isHidden());
    QVERIFY(!button(dialog, "noSave_Btn")->isHidden());
    QVERIFY(!button(dialog, "import_Btn")->isHidden());

    // A stored report shown again: male, unknown part, no save buttons.
    report.sex = 0;
    report.bodyIndex = 7;
    // Refilling the same dialog as a stored report (type 0) must hide the save and discard buttons
    // again while keeping export.
    dialog.fillReport(report, 0);
    QCOMPARE(labelText(dialog, "sex_Label"), QStringLiteral("男"));
    // A body index with no known part leaves the label empty.
    QCOMPARE(labelText(dialog, "trainPart_Label"), QString());
    QVERIFY(button(dialog, "save_Btn")->isHidden());
    QVERIFY(button(dialog, "noSave_Btn")->isHidden());
    QVERIFY(!button(dialog, "import_Btn")->isHidden());
}

void TestTrainReport::pieShares_data()
{
    QTest::addColumn<int>("bodyIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("passive");
    QTest::addColumn<float>("length");
    QTest::addColumn<QStringList>("balance");
    QTest::addColumn<QStringList>("time");
    QTest::addColumn<QStringList>("distance");

    // Modes that are wholly active put 100% on the first slice, and wholly passive modes put it on
    // the second, whatever times were counted.
    const QStringList all = {"100%", "0%"};
    const QStringList none = {"0%", "100%"};
    QTest::newRow("active mode") << 1 << 1 << 50 << 50 << 30 << 10 << 5.0f << QStringList{"50%", "50%"} << all << all;
    QTest::newRow("active mode 9") << 2 << 9 << 50 << 50 << 0 << 0 << 0.0f << QStringList{"50%", "50%"} << all << all;
    QTest::newRow("passive mode") << 1 << 0 << 50 << 50 << 30 << 10 << 5.0f << QStringList{"50%", "50%"} << none << none;
    QTest::newRow("isokinetic") << 0 << 3 << 50 << 50 << 30 << 10 << 5.0f << QStringList{"50%", "50%"} << none << none;
    // The assisted mode weighs the counted times: 30 to 10 is 75% to 25%.
    QTest::newRow("assisted 30:10") << 1 << 2 << 50 << 50 << 30 << 10 << 5.0f << QStringList{"50%", "50%"}
                                    << QStringList{"75%", "25%"} << QStringList{"81%", "19%"};
    QTest::newRow("assisted, no distance") << 1 << 2 << 50 << 50 << 30 << 10 << 0.0f << QStringList{"50%", "50%"}
                                           << QStringList{"75%", "25%"} << none;
    // Mode 10 with no counted time splits time evenly, but shows 0% for both distance slices.
    QTest::newRow("assisted, no time") << 1 << 10 << 50 << 50 << 0 << 0 << 5.0f << QStringList{"50%", "50%"}
                                       << QStringList{"50%", "50%"} << QStringList{"0%", "0%"};
    QTest::newRow("lower limb keeps sides") << 1 << 1 << 60 << 40 << 0 << 0 << 0.0f << QStringList{"60%", "40%"}
                                            << all << all;
    QTest::newRow("horizontal upper limb keeps sides") << 0 << 1 << 60 << 40 << 0 << 0 << 0.0f
                                                       << QStringList{"60%", "40%"} << all << all;
    // Shares are rounded half away from zero: 1 of 8 is 12.5%, shown as 13%, and 7 of 8 is 87.5%,
    // shown as 88%.
    QTest::newRow("halves away from zero") << 1 << 1 << 1 << 7 << 0 << 0 << 0.0f << QStringList{"13%", "88%"}
                                           << all << all;
    // With no balance samples both slices read 0%, and the centre check in pieShares is skipped.
    QTest::newRow("no balance sample") << 1 << 1 << 0 << 0 << 0 << 0 << 0.0f << QStringList{"0%", "0%"} << all
                                       << all;
}

void TestTrainReport::pieShares()
{
    ST_TrainReport report = sampleReport();
    QFETCH(int, bodyIndex);
    QFETCH(int, mode);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, active);
    QFETCH(int, passive);
    QFETCH(float, length);
    report.bodyIndex = bodyIndex;
    report.trainMode = mode;
    report.leftBalance = left;
    report.rightBalance = right;
    report.activeTime = active;
    report.passiveTime = passive;
    // The same length goes to both limbs, so the distance pie's shares come from the mode and
    // times alone.
    report.upLimpLength = length;
    report.downLimpLength = length;

    TrainReport dialog;
    dialog.fillReport(report, 1);
    // graphicsView_1 is the balance pie, graphicsView_2 the time pie and graphicsView_3 the
    // distance pie.
    QTEST(pieLabels(dialog, "graphicsView_1"), "balance");
    // The left share lies on the pie's left half, the right share on its right half.
    if (left + right > 0)
        QCOMPARE(sliceCentres(dialog, "graphicsView_1"), (QList<int>{270, 90}));
    QTEST(pieLabels(dialog, "graphicsView_2"), "time");
    QTEST(pieLabels(dialog, "graphicsView_3"), "distance");

    // Filling again replaces the pies instead of adding to them.
    dialog.fillReport(report, 1);
    QTEST(pieLabels(dialog, "graphicsView_2"), "time");
}

void TestTrainReport::pieSlicesDrawnByShare_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("passive");
    QTest::addColumn<QList<bool>>("labelShown");    // per slice
    QTest::addColumn<QList<int>>("labelPosition"); // QPieSlice::LabelPosition of each shown label
    QTest::addColumn<QList<bool>>("outlined");      // per slice
    // The two label positions the card uses: along the slice, or level.
    const int along = QPieSlice::LabelInsideNormal;
    const int level = QPieSlice::LabelInsideHorizontal;
    // One slice holding everything: the whole slice gets a level label, the empty one gets no
    // label, and neither is outlined.
    QTest::newRow("100 to 0") << 40 << 0 << QList<bool>{true, false} << QList<int>{level, along}
                              << QList<bool>{false, false};
    QTest::newRow("0 to 100") << 0 << 40 << QList<bool>{false, true} << QList<int>{along, level}
                              << QList<bool>{false, false};
    // Shares of 50 and 70 percent put both slice middles on the sides of the pie, so the labels
    // run along their slices.
    QTest::newRow("50 to 50") << 20 << 20 << QList<bool>{true, true} << QList<int>{along, along}
                              << QList<bool>{true, true};
    QTest::newRow("70 to 30") << 70 << 30 << QList<bool>{true, true} << QList<int>{along, along}
                              << QList<bool>{true, true};
    // Middles at 166 and 346 degrees: along the slice both would stand on end.
    QTest::newRow("92 to 8") << 92 << 8 << QList<bool>{true, true} << QList<int>{level, level}
                             << QList<bool>{true, true};
    // A sliver cannot hold its label.
    QTest::newRow("99 to 1") << 99 << 1 << QList<bool>{true, false} << QList<int>{level, level}
                             << QList<bool>{true, true};
    QTest::newRow("1 to 99") << 1 << 99 << QList<bool>{false, true} << QList<int>{level, level}
                             << QList<bool>{true, true};
}

// A slice without a share draws neither an outline (a hairline from the
// centre) nor a label; a slice that is the whole pie has no outline and a level
// label; a label that would stand on end along its slice (near the top or the
// bottom of the pie) lies level; a sliver too narrow for its label has none.
void TestTrainReport::pieSlicesDrawnByShare()
{
    QFETCH(int, active);
    QFETCH(int, passive);
    QFETCH(QList<bool>, labelShown);
    QFETCH(QList<int>, labelPosition);
    QFETCH(QList<bool>, outlined);
    ST_TrainReport report = sampleReport();
    report.bodyIndex = 1;
    // bodyIndex 1 with mode 2 selects the default card, and there the time pie's shares follow
    // activeTime and passiveTime.
    report.trainMode = 2; // assisted: the time pie weighs the counted times
    report.activeTime = active;
    report.passiveTime = passive;
    TrainReport dialog;
    dialog.fillReport(report, 1);
    auto *view = dialog.findChild<QChartView *>(QStringLiteral("graphicsView_2"));
    QVERIFY(view && !view->chart()->series().isEmpty());
    // The first slice is the active share and the second the passive one, matching the order of
    // each data row.
    const QList<QPieSlice *> slices = qobject_cast<QPieSeries *>(view->chart()->series().first())->slices();
    QCOMPARE(slices.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(slices[i]->isLabelVisible(), labelShown[i]);
        // A hidden label has no position worth checking.
        if (labelShown[i])
            QCOMPARE(int(slices[i]->labelPosition()), labelPosition[i]);
        // An outlined slice is one whose pen draws anything at all.
        QCOMPARE(slices[i]->pen().style() != Qt::NoPen, outlined[i]);
    }
}

void TestTrainReport::dialogChoice_data()
{
    using C = TrainReportChooser;
    QTest::addColumn<int>("bodyIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<C::E_REPORT_DIALOG>("dialog");

    // Each rule pairs a body index with the modes that pick one dialog; every pair becomes its own
    // test row.
    const struct
    {
        int bodyIndex;
        QList<int> modes;
        C::E_REPORT_DIALOG dialog;
    } rules[] = {
        {3, {0, 3}, C::E_DIALOG_TWO_TWO},
        {3, {1, 2, 10}, C::E_DIALOG_THREE_TWO},
        {3, {4, 7, 9}, C::E_DIALOG_TRAIN_REPORT},
        {0, {0, 3, 4}, C::E_DIALOG_TWO_THREE},
        {0, {1, 2, 10}, C::E_DIALOG_TRAIN_REPORT},
        {1, {0, 3, 4}, C::E_DIALOG_TWO_THREE},
        {1, {1, 2, 9}, C::E_DIALOG_TRAIN_REPORT},
        {2, {0, 4}, C::E_DIALOG_TWO_THREE},
        {2, {1, 3, 7}, C::E_DIALOG_TRAIN_REPORT},
        {5, {0, 3}, C::E_DIALOG_TRAIN_REPORT},
    };
    for (const auto &rule : rules)
        for (int mode : rule.modes)
            QTest::addRow("part %d mode %d", rule.bodyIndex, mode) << rule.bodyIndex << mode << rule.dialog;
}

void TestTrainReport::dialogChoice()
{
    QFETCH(int, bodyIndex);
    QFETCH(int, mode);
    QFETCH(TrainReportChooser::E_REPORT_DIALOG, dialog);
    // Checks the pure choice first, then that pick returns the matching instance among the four
    // passed in.
    QCOMPARE(TrainReportChooser::choose(bodyIndex, mode), dialog);

    TrainReport report;
    TrainReportThreeTwo threeTwo;
    TrainReportTwoThree twoThree;
    TrainReportTwoTwo twoTwo;
    // The array is indexed by the enum value, so its order must follow the values of
    // E_REPORT_DIALOG: default, three-two, two-three, two-two.
    TrainReportBase *const expected[] = {&report, &threeTwo, &twoThree, &twoTwo};
    QCOMPARE(TrainReportChooser::pick(bodyIndex, mode, &report, &threeTwo, &twoThree, &twoTwo), expected[dialog]);
}

void TestTrainReport::discardAsksFirst_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<bool>("asked");
    // The type column is the second argument of fillReport: 1 for a new report, 0 for a stored
    // one.
    QTest::newRow("new report, 不保存") << 1 << "noSave_Btn" << true;
    QTest::newRow("new report, ✕") << 1 << "close_Btn" << true;
    QTest::newRow("stored report, ✕") << 0 << "close_Btn" << false;
}

// A finished training is not thrown away by one tap: 返回报告 keeps the report
// open, 不保存 closes it. A stored report only looked at closes at once.
void TestTrainReport::discardAsksFirst()
{
    QFETCH(int, type);
    QFETCH(QString, tapped);
    QFETCH(bool, asked);
    TrainReport dialog;
    dialog.fillReport(sampleReport(), type);
    dialog.show();
    // Two rounds on the same dialog: cancelling the question keeps the dialog, then confirming
    // closes it. The order matters, because after confirming there is no dialog left to tap.
    for (const char *answer : {"cancel_Btn", "confirm_Btn"}) {
        QPointer<QuestionDialog> question;
        // The tap is deferred so that a modal question opened by it runs its loop while this test
        // waits, instead of blocking the test inside click().
        QTimer::singleShot(0, &dialog, [&] { button(dialog, qPrintable(tapped))->click(); });
        QTest::qWait(200);
        question = qobject_cast<QuestionDialog *>(QApplication::activeModalWidget());
        // The question is expected for a new report only; a stored report closes at once and the
        // test ends there.
        QCOMPARE(bool(question), asked);
        if (!asked) {
            QVERIFY(!dialog.isVisible());
            return;
        }
        QCOMPARE(question->text(), QStringLiteral("这次训练还没有保存。不保存就关闭吗？"));
        QTest::qWait(HumanMs);
        question->findChild<QPushButton *>(QString::fromLatin1(answer))->click();
        // Waits until the question has been deleted, not merely hidden, before checking the dialog
        // behind it.
        QTRY_VERIFY(!question);
        QCOMPARE(dialog.isVisible(), QByteArray(answer) == "cancel_Btn");
    }
}

void TestTrainReport::saveWritesOneRowPerTable()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(openDatabase(dir));
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();

    // The answerer is created before the click, which shows a modal notice.
    NoticeAnswerer answerer;
    button(dialog, "save_Btn")->click();
    // Exactly one notice, the success one, must be shown, and the dialog closes after it.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("保存"));
    QCOMPARE(answerer.seen().first().text, QStringLiteral("报告保存成功"));
    QVERIFY(!dialog.isVisible());

    const QList<QVariantMap> params = tableRows(QStringLiteral("TrainParamTable"));
    QCOMPARE(params.size(), 1);
    // The parameter table ends up with one row holding the current run's 20, not the older 5 that
    // openDatabase stored.
    QCOMPARE(variantMapToTrainParam(params.first()).trainTime, 20);

    const QList<QVariantMap> reports = tableRows(QStringLiteral("TrainReportTable"));
    QCOMPARE(reports.size(), 1);
    const ST_TrainReport stored = variantMapToTrainReport(reports.first());
    QCOMPARE(stored.name, sampleReport().name);
    QCOMPARE(stored.startTimeStr, StartTime);
    QCOMPARE(stored.trainTime, 59);

    const QList<QVariantMap> records = tableRows(QStringLiteral("TrainRecordTable"));
    QCOMPARE(records.size(), 1);
    const ST_TrainRecord record = variantMapToTrainRecord(records.first());
    QCOMPARE(record.ID, quint32(PatientId));
    QCOMPARE(record.startTimeStr, StartTime);
    QCOMPARE(record.startTime, QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
    // 59 seconds rounds to one record minute, and lengths 10.4 and 20.3 give a score of 92, as in
    // labelTexts.
    QCOMPARE(record.trainTime, 1);
    QCOMPARE(record.score, 92);
    // bodyIndex 1 and trainMode 2 of the sample are stored as text names, not numbers.
    QCOMPARE(record.bodyPart, QStringLiteral("下肢"));
    QCOMPARE(record.trainMode, QStringLiteral("助力"));
}

void TestTrainReport::failedSaveWritesNothingUntilRetry_data()
{
    QTest::addColumn<QString>("missingTable");
    QTest::addColumn<QString>("logLine");

    // Each row names the table to drop and the start of the warning that the failing step logs.
    QTest::newRow("parameters") << "TrainParamTable" << "插入处方信息失败！";
    QTest::newRow("report") << "TrainReportTable" << "训练报告存储失败";
    QTest::newRow("record") << "TrainRecordTable" << "训练记录存储失败";
    // "readonly" makes the whole database refuse writes instead.
    QTest::newRow("read-only database") << "readonly" << "插入处方信息失败！";
}

// A save that fails part-way leaves the database as it was and the dialog
// open, and tells the operator why and what to do; the retry then writes each
// row once.
void TestTrainReport::failedSaveWritesNothingUntilRetry()
{
    QFETCH(QString, missingTable);
    QFETCH(QString, logLine);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(openDatabase(dir));
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    const bool readOnly = missingTable == QLatin1String("readonly");
    QVERIFY(db->exec(readOnly ? QStringLiteral("PRAGMA query_only = ON")
                              : QStringLiteral("drop table %1").arg(missingTable)));

    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();
    // Declares the expected warning: its text starts with the row's log line and later names the
    // table, or "readonly". An unexpected or missing warning fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1 .*%2").arg(logLine, missingTable)));
    button(dialog, "save_Btn")->click();
    QVERIFY(dialog.isVisible());
    // The failure notice is looked up rather than answered automatically, so the test can check
    // that it is still showing and that the dialog stays open behind it.
    QPointer<NoticeDialog> notice = shownNotice();
    QVERIFY(notice);
    QCOMPARE(notice->title(), QStringLiteral("警告"));
    // The notice has to begin with the failure text and carry the table name, which tells the
    // operator what failed.
    QVERIFY2(notice->text().startsWith(QStringLiteral("训练报告未能保存（")), qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(missingTable), qPrintable(notice->text()));
    // Read for a while, then answered: the report is still there to save or export.
    QTest::qWait(1500);
    notice->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    QTRY_VERIFY(notice.isNull());
    QVERIFY(dialog.isVisible());
    QVERIFY(button(dialog, "save_Btn")->isVisible() && button(dialog, "import_Btn")->isVisible());
    // Neither the report nor the record has been written, so the failed save left no partial
    // training behind.
    QVERIFY(tableRows(QStringLiteral("TrainReportTable")).isEmpty());
    QVERIFY(tableRows(QStringLiteral("TrainRecordTable")).isEmpty());
    const QList<QVariantMap> params = tableRows(QStringLiteral("TrainParamTable"));
    // When the parameter table was the one dropped it has no rows to check; otherwise the older
    // row, holding 5, must still be the only one.
    if (missingTable != QLatin1String("TrainParamTable")) {
        QCOMPARE(params.size(), 1);
        QCOMPARE(variantMapToTrainParam(params.first()).trainTime, 5); // the older row survives
    }

    QVERIFY(readOnly ? db->exec(QStringLiteral("PRAGMA query_only = OFF")) : db->ensureSchema());
    NoticeAnswerer answerer;
    button(dialog, "save_Btn")->click();
    QCOMPARE(answerer.count(QStringLiteral("报告保存成功")), 1);
    // The retry shows only the success notice, and no failure notice is left over.
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(!shownNotice());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(tableRows(QStringLiteral("TrainReportTable")).size(), 1);
    QCOMPARE(tableRows(QStringLiteral("TrainRecordTable")).size(), 1);
    // The retry writes each table once, and replaces the older parameter row instead of adding to
    // it.
    QCOMPARE(tableRows(QStringLiteral("TrainParamTable")).size(), 1);
}

namespace {

// A full disk, as far as this process sees it: no file may be written at or
// beyond `bytes` (0: nothing at all) until the object goes. The signal a
// refused write raises is ignored, so the write just fails.
class FileSizeLimit
{
public:
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default. The signal is
    // ignored first, so the write fails with an error the save code can handle.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes; the hard limit is kept, so the soft limit can be raised
        // back later.
        m_active = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        // isActive stays false if the current limits could not be read or the new one could not be
        // set; tests check this before relying on it.
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Lifting in the destructor restores the limit even when a failed QVERIFY returns early from
    // the test.
    ~FileSizeLimit() { lift(); }
    // Copying is disabled, so the previous limit and handler are restored only by the one object
    // that saved them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }
    // Safe to call twice: the limit is restored once, and the second call only puts the saved
    // handler back again.
    void lift()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        m_active = false;
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    // The limits in force before this object changed them.
    rlimit m_previous {};
    bool m_active = false;
    // The SIGXFSZ handler in force before this object installed SIG_IGN.
    void (*m_previousHandler)(int) = SIG_DFL;
};

// Earlier trainings of the patient, one a day, stored as a save stores them.
constexpr int EarlierTrainings = 300;

bool storeEarlierTrainings()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // All rows go in inside one transaction; any failed insert rolls back the whole batch and
    // returns false.
    if (!db->beginTransaction())
        return false;
    for (int day = 0; day < EarlierTrainings; ++day) {
        ST_TrainReport report = sampleReport();
        report.startTimeStr = QDateTime(QDate(2023, 1, 1).addDays(day), QTime(9, 0)).toString(
            QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Each training gets its own length, start and score, so every dumped row is distinct and
        // a changed row would be caught.
        report.trainTime = 60 + day;
        ST_TrainRecord record;
        record.ID = PatientId;
        record.startTimeStr = report.startTimeStr;
        record.startTime = QDateTime::fromString(report.startTimeStr, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        record.trainTime = 1 + day;
        // Scores cycle from 0 to 99.
        record.score = day % 100;
        record.bodyPart = QStringLiteral("下肢");
        record.trainMode = QStringLiteral("被动");
        if (!db->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report))
            || !db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record))) {
            db->rollbackTransaction();
            return false;
        }
    }
    return db->commitTransaction();
}

// What the tables hold, row by row, in a stable order.
QStringList tableDump(const QString &table)
{
    QStringList rows;
    for (const QVariantMap &row : tableRows(table)) {
        QStringList fields;
        // QVariantMap iterates in key order, so each row always prints its fields in the same
        // order.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
        rows << fields.join(QLatin1Char(';'));
    }
    // Sorting the rows makes the dump independent of the order in which the database returns them.
    rows.sort();
    return rows;
}

} // namespace

void TestTrainReport::fullDiskKeepsSavedDataAndRetries_data()
{
    // 0 refuses every byte, 1 leaves room for a single 4096-byte page, and -1 sets the limit to
    // half the database file.
    QTest::addColumn<int>("limitPages"); // pages of 4096 bytes; -1: half the database file
    QTest::newRow("nothing can be written") << 0;
    QTest::newRow("room for the first page only") << 1;
    QTest::newRow("the journal fits, the end of the database does not") << -1;
}

// The disk fills up: saving the report fails and says so (no "报告保存成功"),
// writes nothing of the training, and leaves every earlier training as it was;
// once there is room again the same report saves.
void TestTrainReport::fullDiskKeepsSavedDataAndRetries()
{
    QFETCH(int, limitPages);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(openDatabase(dir));
    QVERIFY(storeEarlierTrainings());
    const QStringList reportsBefore = tableDump(QStringLiteral("TrainReportTable"));
    const QStringList recordsBefore = tableDump(QStringLiteral("TrainRecordTable"));
    const QStringList paramsBefore = tableDump(QStringLiteral("TrainParamTable"));
    QCOMPARE(reportsBefore.size(), EarlierTrainings);
    const QString dbPath = dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db"));
    const qint64 dbSize = QFileInfo(dbPath).size();
    // The file must exceed 20 pages, so that half of it is past the first pages and the failure
    // happens late in the write.
    QVERIFY2(dbSize > 20 * 4096, qPrintable(QString::number(dbSize)));

    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();
    {
        // A success notice would be modal: it is answered, and counted.
        DialogCloser success;
        // Any success notice is closed and counted; with the disk full none may appear.
        success.answerShowing(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"),
                              QStringLiteral("noticeMsg_Label"), QStringLiteral("报告保存成功"));
        // For example, a 400000-byte database gets a limit of 200000 bytes in the -1 row, and the
        // 1-page row gets 4096.
        FileSizeLimit full(limitPages < 0 ? rlim_t(dbSize / 2) : rlim_t(limitPages) * 4096);
        QVERIFY(full.isActive());
        // The limit is lifted right after the click, so the notice, the checks and the retry below
        // can write again.
        button(dialog, "save_Btn")->click();
        full.lift();
        QCOMPARE(success.count(QStringLiteral("NoticeDialog")), 0);
    }
    QVERIFY(dialog.isVisible());
    QPointer<NoticeDialog> notice = shownNotice();
    QVERIFY(notice);
    QCOMPARE(notice->title(), QStringLiteral("警告"));
    QVERIFY2(notice->text().startsWith(QStringLiteral("训练报告未能保存（")), qPrintable(notice->text()));
    // The notice stays up for a moment, as it would for a person reading it, before it is
    // confirmed.
    QTest::qWait(1500);
    notice->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    QTRY_VERIFY(notice.isNull());

    // Nothing half-written: the tables are exactly as before and whole.
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    QVERIFY(db->exec(QStringLiteral("PRAGMA integrity_check")));
    // A single "ok" row from integrity_check means the file is consistent; the dumps below then
    // show that no row changed.
    QCOMPARE(db->getValues(0, 0).value(0).value(QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(tableDump(QStringLiteral("TrainReportTable")), reportsBefore);
    QCOMPARE(tableDump(QStringLiteral("TrainRecordTable")), recordsBefore);
    QCOMPARE(tableDump(QStringLiteral("TrainParamTable")), paramsBefore);

    // Room again: the report still on screen saves once.
    NoticeAnswerer answerer;
    button(dialog, "save_Btn")->click();
    QCOMPARE(answerer.count(QStringLiteral("报告保存成功")), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(tableRows(QStringLiteral("TrainReportTable")).size(), EarlierTrainings + 1);
    QCOMPARE(tableRows(QStringLiteral("TrainRecordTable")).size(), EarlierTrainings + 1);
    const QList<QVariantMap> params = tableRows(QStringLiteral("TrainParamTable"));
    QCOMPARE(params.size(), 1);
    // After the retry the parameter table holds one row, with the current run's 20.
    QCOMPARE(variantMapToTrainParam(params.first()).trainTime, 20);
    // The stored report can also be found through the dialog's own lookup.
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId, StartTime).trainTime, 59);

    // The file itself, opened afresh, holds the same.
    QVERIFY(db->openDB(dbPath, QStringLiteral("QSQLITE")));
    QCOMPARE(tableRows(QStringLiteral("TrainReportTable")).size(), EarlierTrainings + 1);
}

// A report is the patient's report with that start time: another patient's
// training in the same second is neither found nor deleted.
void TestTrainReport::storedReportFoundAndDeletedByStartTime()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(openDatabase(dir));
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    ST_TrainReport sameSecond = sampleReport();
    // Another patient with the same start time, to show that a lookup needs both the ID and the
    // start time.
    sameSecond.ID = PatientId + 1;
    sameSecond.name = QStringLiteral("王五");
    ST_TrainReport other = sampleReport();
    other.startTimeStr = QStringLiteral("2024-01-03 09:30:00");
    other.trainTime = 600;
    // A start time with single quotes in it must be stored and matched as a plain value: only the
    // row with exactly that text may be found or deleted.
    const QString quirky = QStringLiteral("2024-01-04 08:00:00' or '1'='1");
    ST_TrainReport quoted = sampleReport();
    quoted.startTimeStr = quirky;
    for (const ST_TrainReport &report : {sameSecond, sampleReport(), other, quoted})
        QVERIFY(db->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report)));

    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId, StartTime).name, sampleReport().name);
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId + 1, StartTime).name, sameSecond.name);
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId, other.startTimeStr).trainTime, 600);
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId, quirky).startTimeStr, quirky);
    // A lookup with no matching row logs this debug line and returns a report with an empty start
    // time.
    QTest::ignoreMessage(QtDebugMsg, "TrainReport::getReportDataByStartTime:未查到符合要求数据");
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId + 1, other.startTimeStr).startTimeStr,
             QString());

    // Both deletes are by this patient and start time; the other patient's row with the same
    // second must survive.
    QVERIFY(TrainReport::deleteReportByStartTime(PatientId, quirky));
    QVERIFY(TrainReport::deleteReportByStartTime(PatientId, StartTime));
    QStringList left;
    for (const QVariantMap &row : tableRows(QStringLiteral("TrainReportTable"))) {
        const ST_TrainReport report = variantMapToTrainReport(row);
        left << QStringLiteral("%1 %2").arg(report.ID).arg(report.startTimeStr);
    }
    left.sort();
    // Two rows remain: this patient's later training and the other patient's training at the same
    // start time.
    QCOMPARE(left, (QStringList{QStringLiteral("%1 %2").arg(PatientId).arg(other.startTimeStr),
                                QStringLiteral("%1 %2").arg(PatientId + 1).arg(StartTime)}));

    // With the table gone the lookup logs a warning naming it and returns a report whose ID is 0.
    QVERIFY(db->exec(QStringLiteral("drop table TrainReportTable")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^TrainReport::getReportDataByStartTime .*TrainReportTable"));
    QCOMPARE(TrainReport::getReportDataByStartTime(PatientId, other.startTimeStr).ID, 0);
}

void TestTrainReport::exportWritesOnePageA4Pdf()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();
    QString proposed;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // The chooser stands in for the file dialog. It receives the proposed name and returns the
    // path to write, so the test runs without a modal window.
    dialog.setExportFileChooser([&](const QString &defaultName) {
        proposed = defaultName;
        return path;
    });

    NoticeAnswerer answerer;
    button(dialog, "import_Btn")->click();
    // The proposed name is the patient's name, the ID and the start time as digits only.
    QCOMPARE(proposed, QStringLiteral("张三-100001-20240102100000"));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("提示"));
    QCOMPARE(answerer.seen().first().text, QStringLiteral("报告导出成功"));
    // A successful export shows one notice and closes the dialog.
    QVERIFY(!dialog.isVisible());

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Page size:.*\\(A4\\)")), qPrintable(info));

    // The page holds the card: its pie colours are there.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // The page is rendered at 40 pixels per inch, enough to find the pie colours.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                     QStringLiteral("-singlefile"), path, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // At least 200 pixels of each colour must be present, so a stray mark of that colour does not
    // pass for a pie.
    QVERIFY(hasColour(page, QColor(85, 173, 249), 200));
    QVERIFY(hasColour(page, QColor(170, 194, 4), 200));
}

// The exported page is the card drawn as a document: its texts can be found
// and selected in the interface language, and the pies and panels are drawn
// as shapes, not pasted as one picture of the screen. With
// VELMORANT_REPORT_RENDERS set the PDFs are also written there.
void TestTrainReport::exportedPdfHoldsTextAndVectors_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("otherLanguage");

    // The patient, the start, the length, the operator, the settings, the
    // figures, the shares and how it ended.
    const QStringList figures = {QStringLiteral("张三"), QStringLiteral("100001"), QStringLiteral("13800001111"),
                                 QStringLiteral("2024-01-02 10:00:00"), QStringLiteral("0:59"),
                                 QStringLiteral("dr.wang"), QStringLiteral("27"), QStringLiteral("31"),
                                 QStringLiteral("3.14159"), QStringLiteral("38"), QStringLiteral("81%"),
                                 QStringLiteral("19%"), QStringLiteral("60%"), QStringLiteral("右侧偏瘫，术后第三周")};
    const QStringList chinese = {QStringLiteral("训练时长"), QStringLiteral("平衡度"), QStringLiteral("主被动时间占比"),
                                 QStringLiteral("急停结束"), QStringLiteral("操作员"), QStringLiteral("逆向"),
                                 QStringLiteral("治疗师签名")};
    const QStringList english = {QStringLiteral("Training time"), QStringLiteral("Balance"),
                                 QStringLiteral("Active / passive time"), QStringLiteral("Ended by emergency stop"),
                                 QStringLiteral("Operator"), QStringLiteral("Reverse"),
                                 QStringLiteral("Therapist's signature")};
    // The Chinese row runs untranslated and must not contain the English texts; the English row
    // loads the translation and must not contain the Chinese ones.
    QTest::newRow("chinese") << QString() << figures + chinese << english;
    QTest::newRow("english") << QStringLiteral("./Velmorant_EN.qm") << figures + english << chinese;
}

void TestTrainReport::exportedPdfHoldsTextAndVectors()
{
    QFETCH(QString, translation);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, otherLanguage);
    // Skips instead of failing on machines without the poppler tools, because every check below
    // reads their output.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("pdftotext and pdfimages (poppler-utils) are needed");
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QTranslator translator;
    if (!translation.isEmpty()) {
        // The translation file is loaded relative to the working directory.
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    // The translator is removed when the scope ends, even if a check fails, so later tests run
    // untranslated.
    const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    // Exported at full-screen size, so the page is written from the same layout the screen uses.
    dialog.resize(1920, 1080);
    dialog.show();
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    dialog.setExportFileChooser([&](const QString &) { return path; });
    NoticeAnswerer answerer;
    button(dialog, "import_Btn")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(QFileInfo(path).isFile());
    const QString renders = qEnvironmentVariable("VELMORANT_REPORT_RENDERS");
    if (!renders.isEmpty())
        QFile::copy(path, QDir(renders).filePath(QStringLiteral("report-%1.pdf")
                                                     .arg(QLatin1String(QTest::currentDataTag()))));

    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    for (const QString &foreign : otherLanguage)
        QVERIFY2(!text.contains(foreign), qPrintable(foreign + QStringLiteral(" in: ") + text));
    // The buttons were left out.
    QVERIFY2(!text.contains(button(dialog, "save_Btn")->text()), qPrintable(text));

    // No picture covers any noticeable part of the page...
    const double imageShare = largestImageShare(path, QSizeF(8.27, 11.69));
    QVERIFY2(imageShare < 0.01, qPrintable(QString::number(imageShare)));
    // ...and every pie slice is a shape filled in its colour, with a curved edge.
    const QByteArray content = pdfContent(path);
    QVERIFY(!content.isEmpty());
    // The six pie slice colours; each must be filled at least once as a curved path.
    for (const QColor &slice : {QColor(85, 173, 249), QColor(180, 226, 254), QColor(146, 175, 246),
                                QColor(147, 139, 246), QColor(170, 194, 4), QColor(210, 224, 126)})
        QVERIFY2(curvedFillsIn(content, slice) >= 1, qPrintable(slice.name()));
}

void TestTrainReport::exportedFileIsPdf_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // A name without a suffix gets .pdf appended.
    QTest::newRow("typed without suffix") << "report" << "report.pdf";
    QTest::newRow("typed with suffix") << "report.pdf" << "report.pdf";
    // A .pdf suffix is recognised in any case and kept as typed.
    QTest::newRow("suffix in capitals") << "Report.PDF" << "Report.PDF";
    // Any other suffix is kept and .pdf is added after it, and nothing is written under the name
    // as chosen.
    QTest::newRow("another suffix") << "report.txt" << "report.txt.pdf";
}

void TestTrainReport::exportedFileIsPdf()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();
    dialog.setExportFileChooser([&](const QString &) { return dir.filePath(chosen); });

    NoticeAnswerer answerer;
    button(dialog, "import_Btn")->click();
    QCOMPARE(answerer.count(QStringLiteral("报告导出成功")), 1);
    QVERIFY(QFileInfo(dir.filePath(written)).isFile());
    if (chosen != written)
        QVERIFY(!QFileInfo::exists(dir.filePath(chosen)));
    // pdfinfo printing a page count shows that the written file really parses as a PDF.
    QVERIFY(run(QStringLiteral("pdfinfo"), {dir.filePath(written)}).contains(QStringLiteral("Pages:")));
}

// The console's own save dialog, answered by typing a bare name.
void TestTrainReport::typedNameWithoutSuffixBecomesPdf()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();

    NoticeAnswerer answerer;
    // Types a full path, so the file goes into the test directory whatever folder the dialog
    // opened in.
    FileDialogAnswer fileDialog(dir.filePath(QStringLiteral("typed")));
    button(dialog, "import_Btn")->click();
    QCOMPARE(fileDialog.answered(), 1);
    QCOMPARE(answerer.count(QStringLiteral("报告导出成功")), 1);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("typed.pdf"))).isFile());
    // Nothing may be written under the bare name that was typed.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("typed"))));
}

// The console's own save dialog: it shows the caption and proposes the
// report's name; the operator opens a folder and saves there, or cancels and
// nothing is written.
void TestTrainReport::exportDialogChoosesFolder_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("saved at once") << true << 0;
    // The delay lets the success notice stay up for a while before it is answered.
    QTest::newRow("saved after reading") << true << 1500;
    QTest::newRow("cancelled") << false << 0;
}

void TestTrainReport::exportDialogChoosesFolder()
{
    QFETCH(bool, save);
    QFETCH(int, delayMs);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("reports")));
    TrainReport dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();

    NoticeAnswerer answerer;
    answerer.setDelay(delayMs);
    // No name is typed, so the proposed name is kept; the answer first opens "reports" and then
    // saves or cancels.
    FileDialogAnswer fileDialog(QString(), QStringLiteral("reports"), save);
    button(dialog, "import_Btn")->click();
    QCOMPARE(fileDialog.answered(), 1);
    QCOMPARE(fileDialog.caption(), QStringLiteral("保存文件"));
    QCOMPARE(fileDialog.proposedName(), QStringLiteral("张三-100001-20240102100000"));
    const QString written = dir.filePath(QStringLiteral("reports/张三-100001-20240102100000.pdf"));
    QStringList pdfs;
    // Searches the whole installation directory, so a PDF written anywhere else would show up too.
    QDirIterator it(dir.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pdfs << it.next();
    if (save) {
        QCOMPARE(answerer.count(QStringLiteral("报告导出成功")), 1);
        // Exactly one PDF exists, named after the report, inside the opened folder.
        QCOMPARE(pdfs, QStringList{written});
        QVERIFY(run(QStringLiteral("pdfinfo"), {written}).contains(QStringLiteral("Pages:")));
        QVERIFY(!dialog.isVisible());
    } else {
        // Cancelling shows the open-failure notice, writes nothing and keeps the report on screen.
        QCOMPARE(answerer.count(QStringLiteral("文件打开失败")), 1);
        QVERIFY(pdfs.isEmpty());
        QVERIFY(dialog.isVisible());
    }
}

// The exported picture is the card alone: neither its close button nor the
// buttons under it.
// The page is a document a clinic files: A4 in portrait, from the clinic's
// header at the top to the signature line at the bottom.
void TestTrainReport::exportedPageFillsA4InPortrait()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    // The relative path resolves against the working directory, which the export reads for the
    // clinic's name.
    QSettings platform(QStringLiteral("./DependFile/conf/platform.ini"), QSettings::IniFormat);
    platform.setValue(QStringLiteral("Report/clinicName"), QStringLiteral("第一康复医院"));
    platform.sync();
    // The two-by-two card is used because it shows no resistance figures; the checks below expect
    // their caption to stay off the page.
    TrainReportTwoTwo dialog;
    dialog.fillReport(sampleReport(), 1);
    dialog.show();
    const QString path = dir.filePath(QStringLiteral("exported.pdf"));
    dialog.setExportFileChooser([&](const QString &) { return path; });
    NoticeAnswerer answerer;
    button(dialog, "import_Btn")->click();
    QCOMPARE(answerer.count(QStringLiteral("报告导出成功")), 1);

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // A width of 595 points and a height of 841 or 842, in that order, means A4 in portrait.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")), qPrintable(info));
    const QImage page = pdfPage(path, 40);
    QVERIFY(!page.isNull());
    // More than 30% of the rows near the top must carry ink, where the header is.
    QVERIFY2(inkedRows(page, 0.03, 0.12) > 0.3, "no header at the top");
    // More than 10% of the rows near the bottom must carry ink, where the signature line is.
    QVERIFY2(inkedRows(page, 0.85, 0.95) > 0.1, "nothing at the bottom");
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("第一康复医院")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("治疗师签名")), qPrintable(text));
    // The card without resistance figures leaves them out of the page too.
    QVERIFY2(!text.contains(QStringLiteral("最大阻力")), qPrintable(text));
    // None of the three button captions may appear in the page's text.
    for (const char *name : {"save_Btn", "noSave_Btn", "import_Btn"})
        QVERIFY2(!text.contains(button(dialog, name)->text()), qPrintable(text));
}

// A USB stick is one tap away in the export dialog, whether the system
// mounts it in the media folder itself or in the user's folder there; an
// empty folder where no stick is mounted is not offered. The dialog starts on
// the stick; the therapist may go to the console's folder and back.
void TestTrainReport::exportDialogLeadsToTheStick_data()
{
    // The stick's folder, relative to the installation, under one of the two media roots set
    // below.
    QTest::addColumn<QString>("stick"); // relative to the installation
    QTest::addColumn<int>("delayMs");

    // Falls back to the home folder's name when USER is not set.
    const QString user = qEnvironmentVariable("USER", QDir::home().dirName());
    QTest::newRow("in the media folder") << QStringLiteral("media/STICK") << 0;
    QTest::newRow("in the user's folder") << QStringLiteral("run-media/%1/STICK").arg(user) << 0;
    QTest::newRow("tapped after reading") << QStringLiteral("media/STICK") << 1200;
}

void TestTrainReport::exportDialogLeadsToTheStick()
{
    QFETCH(QString, stick);
    QFETCH(int, delayMs);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    const QString stickPath = dir.filePath(stick);
    // The stick gets a subfolder, because an empty folder under a media root is not offered as a
    // stick.
    QVERIFY(QDir().mkpath(stickPath + QStringLiteral("/photos")));
    // An empty folder under the same root must not show up as a place.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media/usb0")))); // nothing mounted there
    ExportFileDialog::setMediaRoots({dir.filePath(QStringLiteral("media")), dir.filePath(QStringLiteral("run-media"))});
    // Clears the media roots even if a check fails, so later tests see no stick.
    const auto noSticks = qScopeGuard([] { ExportFileDialog::setMediaRoots({}); });

    TrainReport report;
    report.fillReport(sampleReport(), 1);
    report.show();
    QString startedIn, consoleFolder, tappedInto;
    QStringList places;
    // Runs inside the export dialog's modal loop: records where it opened and its places, taps the
    // console folder and then the stick, reads the path label and saves.
    WhenExportDialog answer([&](ExportFileDialog *dialog) {
        startedIn = dialog->directory();
        places = placeTexts(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("console_Btn")), Qt::LeftButton);
        consoleFolder = dialog->directory();
        // Pauses between the two taps, as a person reading would.
        QTest::qWait(delayMs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("volume_Btn_0")), Qt::LeftButton);
        tappedInto = dialog->findChild<QLabel *>(QStringLiteral("path_Label"))->text();
        // The save click is deferred, so this action returns before the modal loop ends and the
        // checks below see the finished export.
        QTimer::singleShot(0, dialog->findChild<QPushButton *>(QStringLiteral("save_Btn")), &QPushButton::click);
    });
    NoticeAnswerer answerer;
    button(report, "import_Btn")->click();
    QCOMPARE(answer.done(), 1);
    // Two places: the console first, then the stick by its folder name.
    QCOMPARE(places, (QStringList{QStringLiteral("本机"), QStringLiteral("U盘：STICK")}));
    // The dialog opens on the stick rather than on the console folder.
    QCOMPARE(startedIn, stickPath);
    // The console shortcut leads to the working directory.
    QCOMPARE(consoleFolder, QDir::currentPath());
    // The path label shows the stick with the platform's own separators.
    QCOMPARE(tappedInto, QDir::toNativeSeparators(stickPath));
    QCOMPARE(answerer.count(QStringLiteral("报告导出成功")), 1);
    // With no name typed, the report is saved on the stick under its proposed name.
    QVERIFY(QFileInfo(stickPath + QStringLiteral("/张三-100001-20240102100000.pdf")).isFile());
}

// A stick pulled out while the dialog is up loses its shortcut, and the
// dialog goes back to the console's folder instead of a folder that is gone.
void TestTrainReport::exportDialogForgetsAPulledStick()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    const QString stickPath = dir.filePath(QStringLiteral("media/STICK"));
    QVERIFY(QDir().mkpath(stickPath + QStringLiteral("/photos")));
    ExportFileDialog::setMediaRoots({dir.filePath(QStringLiteral("media"))});
    const auto noSticks = qScopeGuard([] { ExportFileDialog::setMediaRoots({}); });

    // Uses the dialog directly, without a report, to check the media scan alone.
    ExportFileDialog dialog;
    dialog.show();
    QCOMPARE(dialog.directory(), stickPath);
    QCOMPARE(placeTexts(&dialog).size(), 2);
    dialog.hide();
    QVERIFY(QDir(stickPath).removeRecursively());
    // Showing the dialog again rescans the media roots, so the removed stick drops out without
    // waiting for the periodic check.
    dialog.show(); // looks again, as it does every few seconds while shown
    QCOMPARE(placeTexts(&dialog), QStringList{QStringLiteral("本机")});
    // The dialog leaves the vanished folder for the working directory.
    QCOMPARE(dialog.directory(), QDir::currentPath());
}

// The export dialog with a stick plugged in, under the console's style sheet:
// nothing clipped, every button touch-sized. With VELMORANT_REPORT_RENDERS set
// it is also written there as PNG in both languages.
void TestTrainReport::exportDialogInBothLanguages()
{
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    // Three volumes under one root: one with a plain name, one with a non-Latin name and one with
    // a very long name.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media/KINGSTON-32GB/reports"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media/治疗记录备份/2024"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media/SD-CARD-READER-SLOT-2-GENERIC-STORAGE-DEVICE/DCIM"))));
    ExportFileDialog::setMediaRoots({dir.filePath(QStringLiteral("media"))});
    const auto noSticks = qScopeGuard([] { ExportFileDialog::setMediaRoots({}); });
    QFile styleSheet(dir.filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    // Loads the console's style sheet from the installation, so sizes are checked as the console
    // draws them; it is reset afterwards.
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    const QString renders = qEnvironmentVariable("VELMORANT_REPORT_RENDERS");

    // Each language builds its own dialog and its own scoped translator, so nothing carries over
    // from one round to the next.
    for (const QString &language : {QStringLiteral("cn"), QStringLiteral("en")}) {
        QTranslator translator;
        if (language == QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral("./Velmorant_EN.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        ExportFileDialog dialog;
        // The caption is translated through ExportFileDialog's own context, so it follows the
        // installed translator.
        dialog.setCaption(ExportFileDialog::tr("保存文件"));
        dialog.setFileName(QStringLiteral("张三-100001-20240102100000"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *list = dialog.findChild<QAbstractItemView *>(QStringLiteral("folder_ListView"));
        // Waits until the folder list has rows, since the dialog reads its folders after it is
        // shown.
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
        const QStringList places = placeTexts(&dialog);
        // Four places: the console and the three volumes.
        QCOMPARE(places.size(), 4);
        QCOMPARE(places.at(1), language == QLatin1String("en") ? QStringLiteral("USB: KINGSTON-32GB")
                                                              : QStringLiteral("U盘：KINGSTON-32GB"));
        // A long name is shortened in the middle, so the shortcuts stay within the card.
        QVERIFY2(places.at(2).contains(QChar(0x2026)) && places.at(2).endsWith(QStringLiteral("DEVICE")),
                 qPrintable(places.at(2)));
        const QWidget *card = dialog.findChild<QWidget *>(QStringLiteral("groupBox"));
        // Every button has to lie wholly inside the card, in the card's own coordinates.
        for (QPushButton *place : dialog.findChildren<QPushButton *>())
            QVERIFY2(card->rect().contains(QRect(place->mapTo(card, QPoint()), place->size())),
                     qPrintable(place->objectName()));
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            QVERIFY2(button->height() >= 48, qPrintable(button->objectName()));
            // Each button has room for its text plus 8 pixels, so no caption is clipped.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 8,
                     qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));
        }
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(label->objectName()));
        if (!renders.isEmpty())
            QVERIFY(dialog.grab().save(QDir(renders).filePath(QStringLiteral("pdf-dialog-%1.png").arg(language))));

        // A deep folder keeps its end in sight; its start gives way.
        const QString deep = dir.filePath(QStringLiteral("media/KINGSTON-32GB/reports/") + QString(8, QLatin1Char('x'))
                                          + QStringLiteral("/康复科/2024年/一月/第二周/张三-100001/最后一层"));
        QVERIFY(QDir().mkpath(deep));
        dialog.setDirectory(deep);
        auto *path = dialog.findChild<QLabel *>(QStringLiteral("path_Label"));
        // The path is cut at the start, so the last folders stay readable, and the cut text has to
        // fit the label's contents rectangle.
        QVERIFY2(path->text().startsWith(QChar(0x2026)) && path->text().endsWith(QStringLiteral("张三-100001/最后一层")),
                 qPrintable(path->text()));
        QVERIFY2(path->fontMetrics().horizontalAdvance(path->text()) <= path->contentsRect().width(),
                 qPrintable(path->text()));
        // The tooltip keeps the full path, with native separators.
        QCOMPARE(path->toolTip(), QDir::toNativeSeparators(deep));
    }
}

void TestTrainReport::failedExportWarnsAndKeepsDialog_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("type");

    // An empty path from the chooser stands for a cancelled file dialog.
    QTest::newRow("cancelled") << QString() << 1;
    // A folder that does not exist cannot be written to, so the export fails.
    QTest::newRow("unwritable folder") << QStringLiteral("missing/folder/report.pdf") << 1;
    // A stored report that is cancelled fails the same way, but has no save buttons to keep.
    QTest::newRow("stored report") << QString() << 0;
}

void TestTrainReport::failedExportWarnsAndKeepsDialog()
{
    QFETCH(QString, chosen);
    QFETCH(int, type);
    TestInstallDir dir;
    QVERIFY(dir.isValid());
    TrainReportTwoTwo dialog;
    dialog.fillReport(sampleReport(), type);
    dialog.show();
    // The chooser returns the row's path unchanged, including an empty one.
    dialog.setExportFileChooser([&](const QString &) { return chosen; });

    NoticeAnswerer answerer;
    button(dialog, "import_Btn")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("导出文件"));
    // Every failure in this table shows the same single notice, titled for the export.
    QCOMPARE(answerer.seen().first().text, QStringLiteral("文件打开失败"));
    QVERIFY(dialog.isVisible());
    QVERIFY(button(dialog, "import_Btn")->isVisible());
    // The report stays open, with export available; save and discard stay visible only for a new
    // report.
    QCOMPARE(button(dialog, "save_Btn")->isVisible(), type == 1);
    QCOMPARE(button(dialog, "noSave_Btn")->isVisible(), type == 1);
}

// Each card fits the screen with nothing squeezed, and its pies are drawn,
// under the console's own style sheet. With VELMORANT_REPORT_RENDERS set the
// cards are also written there as PNG.
void TestTrainReport::cardsFitTheScreen()
{
    TestInstallDir dir;
    QFile styleSheet(dir.filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // One instance of each of the four cards, all tested under the same conditions.
    std::unique_ptr<TrainReportBase> dialogs[] = {
        std::make_unique<TrainReport>(), std::make_unique<TrainReportThreeTwo>(),
        std::make_unique<TrainReportTwoThree>(), std::make_unique<TrainReportTwoTwo>()};
    const QString renders = qEnvironmentVariable("VELMORANT_REPORT_RENDERS");
    // Body index 2 and mode 5, together with a long note, give the texts this test treats as the
    // longest.
    ST_TrainReport report = sampleReport(); // with the longest names
    report.bodyIndex = 2;
    report.trainMode = 5;
    report.markMsg = QStringLiteral("右侧偏瘫，术后第三周；训练中注意观察右膝，如有疼痛立即停止并告知治疗师。");
    for (auto &dialog : dialogs) {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        dialog->fillReport(report, 1);
        dialog->resize(1920, 1080);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget *card = dialog->findChild<QGroupBox *>(QStringLiteral("groupBox"));
        // The card must fit within 1920 by 1040 inside the 1920 by 1080 dialog.
        QVERIFY2(card->height() <= 1040 && card->width() <= 1920, qPrintable(name));
        // The card is not squeezed below its minimum size hint.
        QVERIFY2(card->minimumSizeHint().height() <= card->height(), qPrintable(name));
        for (QChartView *view : card->findChildren<QChartView *>()) {
            // Each pie view is at least 280 pixels in both directions.
            QVERIFY2(view->width() >= 280 && view->height() >= 280, qPrintable(name + view->objectName()));
            const QColor first = qobject_cast<QPieSeries *>(view->chart()->series().first())->slices().first()->color();
            // The grabbed view must show at least 500 pixels of its first slice's colour, which
            // shows the pie was really drawn.
            QVERIFY2(hasColour(view->grab().toImage(), first, 500), qPrintable(name + view->objectName()));
        }
        if (!renders.isEmpty()) {
            card->grab().save(QDir(renders).filePath(name.toLower() + QStringLiteral(".png")));
            dialog->grab().save(QDir(renders).filePath(name.toLower() + QStringLiteral("-screen.png")));
        }
        // Closed before the next card is shown.
        dialog->close();
    }
    // The extra renders below are made only when an output folder is given.
    if (renders.isEmpty())
        return;
    // Pies with a whole and an empty slice (active mode), and 99 to 1.
    const std::tuple<int, int, const char *> shares[] = {
        {1, 1, "whole-slices"}, {2, 1, "sliver"}, {2, 8, "small-slice"}};
    for (const auto &share : shares) {
        report.bodyIndex = 1;
        report.trainMode = std::get<0>(share);
        report.activeTime = 100 - std::get<1>(share);
        report.passiveTime = std::get<1>(share);
        TrainReport dialog;
        dialog.fillReport(report, 1);
        dialog.resize(1920, 1080);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QGroupBox *>(QStringLiteral("groupBox"))->grab().save(
            QDir(renders).filePath(QStringLiteral("trainreport-%1.png").arg(QLatin1String(std::get<2>(share)))));
    }
}

// Creates the application object and runs every private slot in declaration order. The moc include
// that follows is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTrainReport)
#include "tst_trainreport.moc"
