#ifndef EXPORTFILEDIALOG_H
#define EXPORTFILEDIALOG_H

#include "settings/promptdialogbase.h"

#include <QList>
#include <QStringList>
#include <memory>

class QFileSystemModel;
class QModelIndex;
class QHideEvent;
class QShowEvent;
class QTimer;

namespace Ui {
class ExportFileDialog;
}

// Asks where to save an exported file, in the console's own style: a dimmed
// full-screen window with a card that lists the folders (and the files of the kind saved
// already there) in touch-sized rows, a button to the folder above, the
// folder shown and the file name, proposed and editable. A row of shortcuts
// leads in one tap to each USB stick (or other removable volume) that is
// plugged in, and back to the console's own folder; with a stick plugged in
// the dialog starts on it.
class ExportFileDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    // A folder on a removable volume, and the name it is shown by.
    struct Volume
    {
        QString path;
        QString label;
    };

    explicit ExportFileDialog(QWidget *parent = nullptr);
    ~ExportFileDialog() override;

    // The folders under which removable volumes are mounted, each directly
    // (/media/LABEL) or in the user's own folder (/media/USER/LABEL);
    // "/media" and "/run/media" unless set.
    static void setMediaRoots(const QStringList &roots);
    // The volumes the shortcuts lead to, by name: the mount points under the
    // media roots that are ready and writable, and writable folders there
    // that hold something (an empty folder that is not a mount point is only
    // where a volume would be mounted).
    static QList<Volume> removableVolumes();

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
    // The chosen path with ".suffix" (any case) added when it lacks it; an
    // empty path stays empty.
    static QString withSuffix(const QString &path, const QString &suffix);

    static QString getSaveFileName(const QString &caption, const QString &defaultName,
                                   const QString &suffix = QStringLiteral("pdf"));

protected:
    void retranslateForm() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_up_Btn_clicked();
    void on_save_Btn_clicked();
    void on_cancel_Btn_clicked();
    void slotEntryClicked(const QModelIndex &index);
    void slotRefreshPlaces();

private:
    void rebuildPlaces();
    // The folder shown, its start left out when it is too long for its field.
    void showPath();
    // Marks the shortcut whose folder holds the folder shown.
    void markCurrentPlace();
    QString chosenPath() const;
    bool mayOverwrite(const QString &path);

    std::unique_ptr<Ui::ExportFileDialog> ui;
    QFileSystemModel *m_model = nullptr;
    QString m_caption;
    QString m_directory;
    QString m_selected;
    QString m_suffix = QStringLiteral("pdf");
    QString m_consoleFolder;
    QList<Volume> m_volumes;
    QTimer *m_placesTimer = nullptr;
};

#endif // EXPORTFILEDIALOG_H
