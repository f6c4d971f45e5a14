#ifndef TRAINREPORTBASE_H
#define TRAINREPORTBASE_H

#include "data/datarecords.h"
#include "data/trainingstore.h"
#include "data/reportfigures.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <functional>

class QEvent;
class QLabel;
class QPaintEvent;
class QPushButton;
class QuestionDialog;

namespace QtCharts {
class QChart;
class QChartView;
class QPieSlice;
}

// Common behaviour of the four training report dialogs: fills the card from a
// report record, draws the pies, saves the training (report, record and the
// patient's last parameters together) and exports the card as a PDF. The
// dialogs differ only in the figures their forms carry.
class TrainReportBase : public QDialog
{
    Q_OBJECT
public:
    // What type 1 (after a training) and type 0 (a stored report) change.
    enum E_REPORT_TYPE { E_REPORT_VIEW = 0, E_REPORT_NEW = 1 };

    // Asks for the export file: gets the proposed name, returns the chosen
    // path (empty when cancelled).
    using ExportFileChooser = std::function<QString(const QString &defaultName)>;

    // Fills the dialog and runs it modally; returns when it closes.
    void setReportData(const ST_TrainReport &report, int type);
    // Fills the dialog without running it.
    void fillReport(const ST_TrainReport &report, int type);
    const ST_TrainReport &report() const { return m_report; }

    void setExportFileChooser(ExportFileChooser chooser);

protected:
    struct Features
    {
        bool balance = true;    // the balance pie and its captions
        bool resistance = true; // maximum and mean resistance
        bool ageUnit = false;   // "岁" after the age
    };

    TrainReportBase(const Features &features, QWidget *parent);

    // Looks up the form's widgets; the dialogs call it right after setupUi.
    void attachForm();
    // Sets the form's own texts again in the current language.
    virtual void retranslateForm() = 0;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_save_Btn_clicked();
    void on_noSave_Btn_clicked();
    void on_close_Btn_clicked();
    void on_import_Btn_clicked();

private:
    void closeAskingBeforeDiscard();
    enum E_PIE {
        E_PIE_BALANCE = ReportFigures::E_PIE_BALANCE,
        E_PIE_TIME = ReportFigures::E_PIE_TIME,
        E_PIE_DISTANCE = ReportFigures::E_PIE_DISTANCE,
        E_PIE_COUNT = ReportFigures::E_PIE_COUNT
    };

    static QString askExportFile(const QString &defaultName);
    QLabel *label(const char *name) const;
    void attachChart(int pie, const char *viewName);
    void setButtonsVisible(bool visible);
    // The exported document's title: the patient and the report's heading.
    QString exportTitle() const;
    void fillPatient();
    void fillTraining();
    void fillEnd();
    void fillPies();
    void fillPie(int pie, const ReportFigures::PieWeights &weights);
    static void drawSliceByShare(QtCharts::QPieSlice *slice, double value, double total, double midAngle,
                                 bool level);

    TrainingStore::Outcome saveTraining();
    void tellSaveFailed();

    Features m_features;
    ST_TrainReport m_report;
    int m_type = E_REPORT_NEW;
    bool m_filled = false;
    QPointer<QuestionDialog> m_discardQuestion;
    QString m_saveError;
    ExportFileChooser m_chooseExportFile;

    QtCharts::QChart *m_charts[E_PIE_COUNT] = {};
    QtCharts::QChartView *m_views[E_PIE_COUNT] = {};
    QWidget *m_card = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_noSaveButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_partPicture = nullptr;
};

#endif // TRAINREPORTBASE_H
