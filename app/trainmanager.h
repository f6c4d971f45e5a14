#ifndef TRAINMANAGER_H
#define TRAINMANAGER_H

#include <QString>
#include <QWidget>

class QEvent;
class QPushButton;

class FesBoxTipsDialog;

namespace Ui {
class TrainManager;
}

// The home page: full screen, without the title bar. Large picture buttons lead
// to the training kinds and the settings; the patient button leads to the
// patient page and shows the current patient. The pictures carry their
// captions, so they come in a Chinese and an English ("_E") variant.
class TrainManager : public QWidget
{
    Q_OBJECT
public:
    explicit TrainManager(QWidget *parent = nullptr);
    ~TrainManager() override;

    // The picture a button shows in the given language (0 Chinese, 1 English).
    static QString picturePath(const QString &buttonName, int language);

signals:
    // Announced when the home page is opened; the training parameter page resets.
    void signalOpenTrainManagerPage();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_bicycleTrain_Btn_clicked();
    void on_fesBicycleTrain_Btn_clicked();
    void on_fesTrain_Btn_clicked();
    void on_setting_Btn_clicked();
    void on_brain_Btn_clicked();
    void on_shutDown_Btn_clicked();
    void on_user_Btn_clicked();
    void slotCurrentUserChanged();

private:
    QList<QPushButton *> pictureButtons() const;
    void applyLanguagePictures();
    void applyTexts();

    Ui::TrainManager *ui;
    // The prompt that the FES boxes are not enabled; kept ready, shown by no
    // flow yet.
    FesBoxTipsDialog *m_fesBoxTipsDialog;
};

#endif // TRAINMANAGER_H
