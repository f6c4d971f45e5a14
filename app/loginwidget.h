#ifndef LOGINWIDGET_H
#define LOGINWIDGET_H

#include <QByteArray>
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class ShutdeonDialog;

namespace Ui {
class LoginWidget;
}

// The first window of every run: the operator enters the installation's user
// name and password (checked by PasswordStore). "记住密码" keeps the user name
// and a token that logs in while the password stays unchanged; the password
// itself is never written. The dialog also powers the computer off (after a
// confirmation) and has a hidden exit: ten taps on the company logo within
// five seconds end the program.
//
// The dialog finishes with 1 after a successful login only; the hidden exit
// and the shutdown finish it with 0 after asking the application to quit.
// Escape does not close it.
class LoginWidget : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock; the logo taps are timed with it.
    using TapClock = std::function<qint64()>;

    static const char *const RememberFilePath;
    static const int TapsToExit = 10;
    static const int TapWindowMs = 5000;
    // The pause between asking the application to quit and powering off.
    static const int PowerOffDelayMs = 3500;

    explicit LoginWidget(QWidget *parent = nullptr);
    ~LoginWidget() override;

    void setTapClock(TapClock clock);
    void setPowerOffDelay(int ms) { m_powerOffDelayMs = ms; }

signals:
    void signalResult(int result);
    void signalCloseApp();
    void signalCloseWindow();

public slots:
    // The main window is on screen: the dialog goes away.
    void slotShowCompleted();
    void slotCleanTimes();

protected:
    // Ends the application's event loop with code 0.
    virtual void quitApplication();

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private slots:
    void on_confirm_Btn_clicked();
    void on_forgetPassword_Btn_clicked();
    void on_userName_LineEdit_textChanged(const QString &text);
    void on_password_LineEdit_textChanged(const QString &text);
    void on_pushButton_clicked();
    void on_company_Label_clicked();

private:
    void applyFormTexts();
    void applyLanguageLook();
    void fillDefaultCredentials();
    void loadRememberedLogin();
    void rememberLogin(const QString &user);
    bool passwordAccepted(const QString &user) const;
    static void showTip(QLabel *label, const QString &text);
    static void waitMs(int ms);

    std::unique_ptr<Ui::LoginWidget> ui;
    ShutdeonDialog *m_shutdownDialog = nullptr;
    TapClock m_tapClock;
    int m_tapCount = 0;
    qint64 m_firstTapMs = 0;
    int m_powerOffDelayMs = PowerOffDelayMs;
    // Set while the password field holds the remembered login's placeholder.
    QByteArray m_rememberedToken;
};

#endif // LOGINWIDGET_H
