/*
 * Lets the operator choose where an export file is saved. It lists the subfolders of the current
 * folder and only the files carrying the wanted suffix. A row of shortcuts offers the console's
 * working folder and each removable volume found under the media roots. setDirectory is the one
 * path by which the shown folder changes, and it keeps the list, the path label, the up button and
 * the highlighted shortcut in step. While the dialog is shown, a timer rescans the volumes and
 * rebuilds the shortcuts only when the list has changed. Saving resolves the typed name against
 * the current folder, adds the suffix and asks before replacing an existing file.
 */
#include "data/exportfiledialog.h"
#include "ui_exportfiledialog.h"

#include "settings/paramtipsdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

namespace {

// How often the shortcuts look for volumes plugged in or pulled out meanwhile.
constexpr int PlacesIntervalMs = 2000;
// The widest a shortcut grows; a longer name is shortened in the middle.
constexpr int PlaceButtonMaxWidth = 340;
// A button's padding on each side, as the form's style sets it.
constexpr int ButtonPaddingPx = 18;
// Volume buttons are named with this prefix plus their index in m_volumes. The prefix lets
// rebuildPlaces delete only these buttons. The index lets markCurrentPlace and retranslateForm
// find the button for m_volumes[i].
const char *const VolumeButtonPrefix = "volume_Btn_";
// The path field's padding and border on each side, as its style sets them.
constexpr int PathPaddingPx = 14;

// The roots are a function-local static, so setMediaRoots replaces them for every later scan, in
// every dialog.
QStringList &mediaRootList()
{
    static QStringList roots{QStringLiteral("/media"), QStringLiteral("/run/media")};
    return roots;
}

QSet<QString> mountPoints()
{
    QSet<QString> points;
    // Mount points are cleaned so they compare equal to the cleaned folder paths that
    // removableVolumes looks up.
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes())
        points.insert(QDir::cleanPath(storage.rootPath()));
    return points;
}

QFileInfoList subfolders(const QString &path)
{
    // Sorting by name keeps the order of volumes stable between scans, which the pairwise
    // comparison in slotRefreshPlaces relies on. Symlinked folders are skipped.
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

// A volume that can take the file: a ready, writable mount point, or a
// writable folder holding something (a mount point without its volume is
// left empty).
bool takesFiles(const QFileInfo &folder, bool mounted)
{
    if (!folder.isWritable())
        return false;
    if (mounted) {
        const QStorageInfo storage(folder.absoluteFilePath());
        return storage.isReady() && !storage.isReadOnly();
    }
    // Hidden entries count too, so a stick holding only hidden files is still offered.
    return !QDir(folder.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString volumeLabel(const QFileInfo &folder, bool mounted)
{
    const QString name = mounted ? QStorageInfo(folder.absoluteFilePath()).name() : QString();
    // The storage name is preferred when there is one. An unmounted folder, or a volume with an
    // empty name, shows the folder's own name instead.
    return name.isEmpty() ? folder.fileName() : name;
}

} // namespace

ExportFileDialog::ExportFileDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::ExportFileDialog)
    , m_model(new QFileSystemModel(this))
    , m_consoleFolder(QDir::currentPath())
    , m_placesTimer(new QTimer(this))
{
    ui->setupUi(this);
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // With disables off, files that do not match the suffix filter are hidden rather than shown
    // greyed out.
    m_model->setNameFilterDisables(false);
    ui->folder_ListView->setModel(m_model);
    connect(ui->folder_ListView, &QAbstractItemView::clicked, this, &ExportFileDialog::slotEntryClicked);
    connect(ui->console_Btn, &QPushButton::clicked, this, [this] { setDirectory(m_consoleFolder); });
    m_placesTimer->setInterval(PlacesIntervalMs);
    connect(m_placesTimer, &QTimer::timeout, this, &ExportFileDialog::slotRefreshPlaces);
    setSuffix(m_suffix);
    m_volumes = removableVolumes();
    rebuildPlaces();
    // The dialog opens in the first volume found, otherwise in the console folder.
    setDirectory(m_volumes.isEmpty() ? m_consoleFolder : m_volumes.first().path);
}

void ExportFileDialog::setMediaRoots(const QStringList &roots)
{
    mediaRootList() = roots;
}

// Desktop mounters put a volume in the root itself (/media/LABEL) or in
// the user's folder there (/media/USER/LABEL, /run/media/USER/LABEL).
QList<ExportFileDialog::Volume> ExportFileDialog::removableVolumes()
{
    const QSet<QString> mounted = mountPoints();
    // USER is used when set, otherwise the home folder's name.
    const QString user = qEnvironmentVariable("USER", QDir::home().dirName());
    QList<Volume> volumes;
    const auto consider = [&](const QFileInfo &folder) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath());
        const bool isMount = mounted.contains(path);
        if (takesFiles(folder, isMount))
            volumes.append({path, volumeLabel(folder, isMount)});
    };
    for (const QString &root : mediaRootList()) {
        for (const QFileInfo &folder : subfolders(root)) {
            const QString path = QDir::cleanPath(folder.absoluteFilePath());
            // A folder named after the user that is not itself a mount point holds the volumes one
            // level down, as in /run/media/USER/LABEL. Any other folder, including a user folder
            // that is mounted, is considered as a volume itself.
            if (folder.fileName() == user && !mounted.contains(path)) {
                for (const QFileInfo &inner : subfolders(path))
                    consider(inner);
            } else {
                consider(folder);
            }
        }
    }
    return volumes;
}

// One shortcut per volume, after the console's own folder.
void ExportFileDialog::rebuildPlaces()
{
    // Only prefixed buttons are removed, so console_Btn survives every rebuild.
    for (QPushButton *old : ui->groupBox->findChildren<QPushButton *>()) {
        if (old->objectName().startsWith(QLatin1String(VolumeButtonPrefix)))
            delete old;
    }
    int index = 0;
    for (const Volume &volume : qAsConst(m_volumes)) {
        auto *button = new QPushButton(ui->groupBox);
        button->setObjectName(QLatin1String(VolumeButtonPrefix) + QString::number(index));
        button->setProperty("place", QStringLiteral("volume"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(ui->console_Btn->minimumSize());
        button->setMaximumWidth(PlaceButtonMaxWidth);
        button->setToolTip(QDir::toNativeSeparators(volume.path));
        const QString path = volume.path;
        connect(button, &QPushButton::clicked, this, [this, path] { setDirectory(path); });
        // Inserting at 1 + index places the volumes after the console button, in the same order as
        // m_volumes.
        ui->places_Layout->insertWidget(1 + index, button);
        ++index;
    }
    // The new buttons get their texts here, and then the shortcut holding the current folder is
    // highlighted.
    retranslateForm();
    markCurrentPlace();
}

void ExportFileDialog::slotRefreshPlaces()
{
    const QList<Volume> volumes = removableVolumes();
    // Path and label are compared pair by pair, so the same volumes in another order also count as
    // a change. When nothing changed, the buttons and their highlight are left untouched.
    bool same = volumes.size() == m_volumes.size();
    for (int i = 0; same && i < volumes.size(); ++i)
        same = volumes.at(i).path == m_volumes.at(i).path && volumes.at(i).label == m_volumes.at(i).label;
    if (same)
        return;
    m_volumes = volumes;
    rebuildPlaces();
    // A stick pulled out while its folder was shown.
    if (!QFileInfo(m_directory).isDir())
        setDirectory(m_consoleFolder);
}

void ExportFileDialog::showEvent(QShowEvent *event)
{
    // Volumes plugged in since construction or since the last showing appear at once, without
    // waiting for the first tick of the timer.
    slotRefreshPlaces();
    showPath(); // the field has its width now
    // The timer runs only while the dialog is shown, and hideEvent stops it.
    m_placesTimer->start();
    PromptDialogBase::showEvent(event);
}

void ExportFileDialog::hideEvent(QHideEvent *event)
{
    m_placesTimer->stop();
    PromptDialogBase::hideEvent(event);
}

void ExportFileDialog::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    // For example, suffix "csv" gives the filter "*.csv".
    m_model->setNameFilters({QStringLiteral("*.") + suffix});
}

ExportFileDialog::~ExportFileDialog() = default;

void ExportFileDialog::setCaption(const QString &caption)
{
    m_caption = caption;
    retranslateForm();
}

void ExportFileDialog::setDirectory(const QString &path)
{
    // The path is made absolute and cleaned, so a relative or untidy path is stored in the same
    // form that markCurrentPlace compares against.
    m_directory = QDir::cleanPath(QDir(path).absolutePath());
    ui->folder_ListView->setRootIndex(m_model->setRootPath(m_directory));
    showPath();
    // At the filesystem root there is nowhere further up, so the button is disabled.
    ui->up_Btn->setEnabled(!QDir(m_directory).isRoot());
    markCurrentPlace();
}

void ExportFileDialog::showPath()
{
    const QString path = QDir::toNativeSeparators(m_directory);
    QLabel *label = ui->path_Label;
    // The room is the label's width less its padding and border on both sides. For example, a 300
    // px label leaves 272 px. Left elision keeps the end of the path visible. Before the label has
    // a width, room is not positive and the whole path is shown.
    const int room = label->width() - 2 * PathPaddingPx;
    label->setText(room > 0 ? label->fontMetrics().elidedText(path, Qt::ElideLeft, room) : path);
    label->setToolTip(path);
}

void ExportFileDialog::markCurrentPlace()
{
    // The place whose folder holds the current directory with the longest path wins. For example,
    // with the console folder at /opt/console and the current directory at
    // /media/USER/STICK/reports, the volume /media/USER/STICK is highlighted.
    QList<QPair<QPushButton *, QString>> places{{ui->console_Btn, m_consoleFolder}};
    for (int i = 0; i < m_volumes.size(); ++i) {
        if (auto *button = ui->groupBox->findChild<QPushButton *>(QLatin1String(VolumeButtonPrefix) + QString::number(i)))
            places.append({button, m_volumes.at(i).path});
    }
    QPushButton *current = nullptr;
    int longest = -1;
    for (const auto &place : places) {
        const QString folder = QDir::cleanPath(place.second);
        const bool holds = m_directory == folder
                           || m_directory.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
        if (holds && folder.size() > longest) {
            current = place.first;
            longest = folder.size();
        }
    }
    for (const auto &place : places) {
        place.first->setProperty("current", place.first == current);
        // Unpolishing and polishing makes the style sheet re-read the changed "current" property.
        place.first->style()->unpolish(place.first);
        place.first->style()->polish(place.first);
    }
}

void ExportFileDialog::setFileName(const QString &name)
{
    ui->fileName_LineEdit->setText(name);
}

void ExportFileDialog::retranslateForm()
{
    ui->retranslateUi(this);
    if (!m_caption.isEmpty())
        ui->title_Label->setText(m_caption);
    for (int i = 0; i < m_volumes.size(); ++i) {
        auto *button = ui->groupBox->findChild<QPushButton *>(QLatin1String(VolumeButtonPrefix) + QString::number(i));
        if (!button)
            continue;
        // Polishing first lets the font metrics reflect the style sheet's font before the text is
        // measured.
        button->ensurePolished();
        const QString text = tr("U盘：%1").arg(m_volumes.at(i).label);
        // 340 − 2×18 − 4 leaves 300 px for the text, which is elided in the middle so that both
        // ends of the label stay readable.
        const int room = PlaceButtonMaxWidth - 2 * ButtonPaddingPx - 4;
        button->setText(button->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    }
}

QString ExportFileDialog::withSuffix(const QString &path, const QString &suffix)
{
    const QString ending = QLatin1Char('.') + suffix;
    // Empty input stays empty. The check ignores case: with suffix "csv", "a.CSV" is kept as it
    // is, while "a" becomes "a.csv".
    if (path.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}

QString ExportFileDialog::getSaveFileName(const QString &caption, const QString &defaultName,
                                          const QString &suffix)
{
    // The dialog lives on the stack for this one modal run. The caller gets whatever
    // selectedFile() reports after the loop.
    ExportFileDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setSuffix(suffix);
    dialog.setCaption(caption);
    dialog.setFileName(defaultName);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.exec();
    return dialog.selectedFile();
}

void ExportFileDialog::on_up_Btn_clicked()
{
    QDir folder(m_directory);
    // At the root cdUp fails and the folder stays as it is.
    if (folder.cdUp())
        setDirectory(folder.path());
}

// A folder is opened; a file of the kind saved already there lends its name.
void ExportFileDialog::slotEntryClicked(const QModelIndex &index)
{
    if (m_model->isDir(index))
        setDirectory(m_model->filePath(index));
    else
        setFileName(m_model->fileName(index));
}

QString ExportFileDialog::chosenPath() const
{
    // An empty name, after trimming, gives an empty path. on_save_Btn_clicked then does nothing
    // and the dialog stays open.
    QString name = ui->fileName_LineEdit->text().trimmed();
    if (name.isEmpty())
        return QString();
    // The suffix is added only when the name has none. "report" becomes "report.csv", while
    // "report.txt" is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + m_suffix;
    // A name that is already absolute is kept as is by QDir. Otherwise it is placed in the shown
    // folder.
    return QDir(m_directory).absoluteFilePath(name);
}

bool ExportFileDialog::mayOverwrite(const QString &path)
{
    // A path that does not exist yet is saved without asking.
    if (!QFileInfo::exists(path))
        return true;
    ParamTipsDialog question;
    question.setWindowModality(Qt::ApplicationModal);
    // The name on a line of its own: a long one does not break the question.
    question.setTipText(tr("%1\n已存在，是否替换？").arg(QFileInfo(path).fileName()));
    question.show();
    question.raise();
    question.activateWindow();
    question.exec();
    return question.isConfirmed();
}

void ExportFileDialog::on_save_Btn_clicked()
{
    const QString path = chosenPath();
    // A refused replacement keeps the dialog open so that another name can be chosen.
    if (path.isEmpty() || !mayOverwrite(path))
        return;
    m_selected = path;
    finishWith(ResultConfirm);
}

void ExportFileDialog::on_cancel_Btn_clicked()
{
    // Clearing the selection ensures a cancelled run leaves no path from an earlier save attempt.
    m_selected.clear();
    finishWith(ResultCancel);
}
