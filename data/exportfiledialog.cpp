#include "data/exportfiledialog.h"
#include "ui_exportfiledialog.h"

#include "settings/paramtipsdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>

ExportFileDialog::ExportFileDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::ExportFileDialog)
    , m_model(new QFileSystemModel(this))
{
    ui->setupUi(this);
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    m_model->setNameFilterDisables(false);
    ui->folder_ListView->setModel(m_model);
    connect(ui->folder_ListView, &QAbstractItemView::clicked, this, &ExportFileDialog::slotEntryClicked);
    setSuffix(m_suffix);
    setDirectory(QDir::currentPath());
}

void ExportFileDialog::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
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
    m_directory = QDir::cleanPath(QDir(path).absolutePath());
    ui->folder_ListView->setRootIndex(m_model->setRootPath(m_directory));
    ui->path_Label->setText(QDir::toNativeSeparators(m_directory));
    ui->up_Btn->setEnabled(!QDir(m_directory).isRoot());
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
}

QString ExportFileDialog::getSaveFileName(const QString &caption, const QString &defaultName,
                                          const QString &suffix)
{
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
    QString name = ui->fileName_LineEdit->text().trimmed();
    if (name.isEmpty())
        return QString();
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + m_suffix;
    return QDir(m_directory).absoluteFilePath(name);
}

bool ExportFileDialog::mayOverwrite(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    ParamTipsDialog question;
    question.setWindowModality(Qt::ApplicationModal);
    question.setTipText(tr("%1 已存在，是否替换？").arg(QFileInfo(path).fileName()));
    question.show();
    question.raise();
    question.activateWindow();
    question.exec();
    return question.isConfirmed();
}

void ExportFileDialog::on_save_Btn_clicked()
{
    const QString path = chosenPath();
    if (path.isEmpty() || !mayOverwrite(path))
        return;
    m_selected = path;
    finishWith(ResultConfirm);
}

void ExportFileDialog::on_cancel_Btn_clicked()
{
    m_selected.clear();
    finishWith(ResultCancel);
}
