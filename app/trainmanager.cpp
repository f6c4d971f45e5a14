/*
 * Builds the home page from its form, then fills in the product name, the current patient and the
 * button pictures for the current language. CurrentUserData's signal keeps the patient button up
 * to date. A language change retranslates the form and applies the texts and pictures again. Each
 * training button only switches MainWindowPageControl to its page, while shutdown asks first and
 * quits only on confirmation.
 */
#include "app/trainmanager.h"

#include "ui_trainmanager.h"

#include "app/elidedtext.h"
#include "app/languagemanager.h"
#include "app/mainwindowpagecontrol.h"
#include "app/productinfo.h"
#include "data/currentuserdata.h"
#include "fes/fesboxtipsdialog.h"

#include "settings/questiondialog.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

namespace {
// Picture file names are the button names without "_Btn".
const char *const PictureFolder = ":/DependFile/Source/MainPage/";
} // namespace

TrainManager::TrainManager(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TrainManager)
    , m_fesBoxTipsDialog(new FesBoxTipsDialog(this))
{
    // The pictures live in the static library.
    Q_INIT_RESOURCE(runpage);
    Q_INIT_RESOURCE(home);
    ui->setupUi(this);
    connect(CurrentUserData::getInstance(), &CurrentUserData::signalUserChanged, this,
            &TrainManager::slotCurrentUserChanged);
    applyTexts();
    applyLanguagePictures();
}

TrainManager::~TrainManager()
{
    delete ui;
}

QString TrainManager::picturePath(const QString &buttonName, int language)
{
    QString name = buttonName;
    // Every "_Btn" is removed, and then the suffix is chosen by language. Example: "fesTrain_Btn"
    // with E_LANGUAGE_EN gives ":/DependFile/Source/MainPage/fesTrain_E.png", and any other
    // language gives "fesTrain.png" in the same folder.
    name.remove(QLatin1String("_Btn"));
    return QLatin1String(PictureFolder) + name + (language == E_LANGUAGE_EN ? QLatin1String("_E.png")
                                                                             : QLatin1String(".png"));
}

QList<QPushButton *> TrainManager::pictureButtons() const
{
    // user_Btn is left out because it carries the patient's name as text, not a captioned picture.
    return {ui->bicycleTrain_Btn, ui->fesBicycleTrain_Btn, ui->fesTrain_Btn,
            ui->brain_Btn,        ui->setting_Btn,         ui->shutDown_Btn};
}

void TrainManager::applyLanguagePictures()
{
    const int language = LanguageManager::getInstance()->getLanguage();
    for (QPushButton *button : pictureButtons())
        button->setIcon(QIcon(picturePath(button->objectName(), language)));
}

void TrainManager::applyTexts()
{
    ui->productName_Label->setText(ProductInfo::name());
    slotCurrentUserChanged();
}

void TrainManager::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the form's texts, so the product name and the patient name have
        // to be applied again after it.
        ui->retranslateUi(this);
        applyTexts();
        applyLanguagePictures();
    }
    QWidget::changeEvent(event);
}

void TrainManager::slotCurrentUserChanged()
{
    const QString name = CurrentUserData::getInstance()->getCurrentUserMsg().name;
    // When there is no current patient, the button falls back to its translated caption instead of
    // being left blank.
    ElidedText::setButtonText(ui->user_Btn, name.isEmpty() ? tr("用户管理") : name);
}

void TrainManager::on_bicycleTrain_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
}

void TrainManager::on_fesBicycleTrain_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(FES_BICYCLE_PARAM_PAGE);
}

void TrainManager::on_fesTrain_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(FES_PARAM_PAGE);
}

void TrainManager::on_setting_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(SETTING_PAGE);
}

void TrainManager::on_brain_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(BRAIN_PAGE);
}

// Next to the patient chip, a stray tap must not end the console.
void TrainManager::on_shutDown_Btn_clicked()
{
    // The answer arrives through the callback. QApplication::quit ends the event loop that
    // StartUp::run waits on, and run then shuts the devices down.
    QuestionDialog::ask(tr("提示"), tr("确定退出系统吗？"), tr("退出"), tr("取消"), [](bool quit) {
        if (quit)
            QApplication::quit();
    });
}

void TrainManager::on_user_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(USER_PAGE);
}
