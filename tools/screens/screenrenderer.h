#ifndef SCREENRENDERER_H
#define SCREENRENDERER_H

#include "layoutlint.h"

#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class CMainWindow;
class LoginWidget;
class QWidget;
class SimulatorProcess;
class TestInstallDir;

// Lays out a temporary installation with sample patients, trainings and
// reports, starts the simulated trainer and FES hub on pseudo-terminals,
// builds the console's windows under the installation's style sheet and
// saves every page and dialog as <page>_cn.png and <page>_en.png.
class ScreenRenderer
{
public:
    explicit ScreenRenderer(const QString &outDir);
    ~ScreenRenderer();

    // Installation, simulators, sample data, windows; false (see errors()) when one fails.
    bool prepare();
    // Both passes, Chinese then English.
    void renderAll();
    // Stops the training and the boxes, as the console does when it quits.
    void finish();

    QStringList errors() const { return m_errors; }
    // Texts that do not fit and buttons too small to touch, one line per
    // finding ("picture, widget, problem, text"); also written to
    // OUTDIR/layout-report.txt by writeLayoutReport().
    QStringList layoutFindings() const { return m_findings; }
    bool writeLayoutReport();

private:
    bool startSimulators();
    bool addSampleData();
    void applyStyleSheet();
    void connectFesBoxes();
    void startTraining();

    void renderLanguage(int language);
    void renderEntryPages();
    void renderPatientPages();
    void renderReports();
    void renderSetUpPages();
    void renderRunPage();
    void renderFesPages();
    void renderFesRunning();
    void renderBciPages();
    void renderSettingsPages();

    // The main window on a page, switched as the console switches it.
    QPixmap showPage(int page);
    QPixmap grabShown(QWidget *widget);
    void save(const QPixmap &picture, const QString &name);
    // The dialog drawn over the page it comes up on (centred when smaller
    // than the screen, the page dimmed by the dialog itself when full screen).
    void saveOver(const QPixmap &background, QWidget *dialog, const QString &name);
    static void settle(int ms);
    void noteFindings(const QString &picture);

    QString m_outDir;
    QString m_suffix;
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_trainer;
    std::unique_ptr<SimulatorProcess> m_hub;
    std::unique_ptr<LoginWidget> m_login;
    std::unique_ptr<CMainWindow> m_window;
    QStringList m_errors;
    QList<LayoutLint::Finding> m_pendingFindings;
    QSet<QString> m_reportedKeys;
    QStringList m_findings;
};

#endif // SCREENRENDERER_H
