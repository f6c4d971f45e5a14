#ifndef EXPORTFILEDIALOG_H
#define EXPORTFILEDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

class QFileSystemModel;
class QModelIndex;

namespace Ui {
class ExportFileDialog;
}

// Asks where to save an exported file, in the console's own style: a dimmed
// full-screen window with a card that lists the folders (and the files of the kind saved
// already there) in touch-sized rows, a button to the folder above, the
// folder shown and the file name, proposed and editable.
class ExportFileDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit ExportFileDialog(QWidget *parent = nullptr);
    ~ExportFileDialog() override;

    // The caption is given translated.
    void setCaption(const QString &caption);
    void setDirectory(const QString &path);
    QString directory() const { return m_directory; }
    void setFileName(const QString &name);
    // The kind of file saved, by its suffix without the dot ("pdf" unless set):
    // only such files are listed, and a name without suffix gets it.
    void setSuffix(const QString &suffix);
    // The file chosen by the last save press; empty when cancelled.
    QString selectedFile() const { return m_selected; }

    // Shows the dialog raised above every window, starting in the working
    // directory, and waits for the answer: the chosen path, or an empty text
    // when cancelled.
    static QString getSaveFileName(const QString &caption, const QString &defaultName,
                                   const QString &suffix = QStringLiteral("pdf"));

protected:
    void retranslateForm() override;

private slots:
    void on_up_Btn_clicked();
    void on_save_Btn_clicked();
    void on_cancel_Btn_clicked();
    void slotEntryClicked(const QModelIndex &index);

private:
    QString chosenPath() const;
    bool mayOverwrite(const QString &path);

    std::unique_ptr<Ui::ExportFileDialog> ui;
    QFileSystemModel *m_model = nullptr;
    QString m_caption;
    QString m_directory;
    QString m_selected;
    QString m_suffix = QStringLiteral("pdf");
};

#endif // EXPORTFILEDIALOG_H
