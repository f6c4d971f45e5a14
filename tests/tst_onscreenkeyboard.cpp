#include "platform/inputmethod.h"
#include "testinstalldir.h"

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// On a touch-only machine the on-screen keyboard the console selects at start
// comes up for a text field the operator taps (under a real X server).
class TestOnScreenKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void keyboardOpensForTappedTextField();
};

void TestOnScreenKeyboard::keyboardOpensForTappedTextField()
{
    if (qEnvironmentVariable("QT_IM_MODULE") != QLatin1String("qtvirtualkeyboard"))
        QSKIP("Qt's virtual keyboard is not installed (scripts/setup.sh installs it)");
    QWidget page;
    page.resize(1920, 1080);
    auto *layout = new QVBoxLayout(&page);
    auto *field = new QLineEdit(&page);
    field->setMinimumHeight(60);
    layout->addWidget(field);
    layout->addStretch();
    page.show();
    page.raise();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!QGuiApplication::inputMethod()->isVisible());

    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::inputMethod()->isVisible(), 10000);
    // The keyboard is a window of its own, shown on the screen.
    bool keyboardWindow = false;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        keyboardWindow = keyboardWindow || (window != page.windowHandle() && window->isVisible());
    QVERIFY(keyboardWindow);

    field->clearFocus();
    QGuiApplication::inputMethod()->hide();
    QTRY_VERIFY(!QGuiApplication::inputMethod()->isVisible());
}

int main(int argc, char *argv[])
{
    // As the console does: the module is chosen before the application exists,
    // from the installation's settings or the platform's default.
    TestInstallDir dir;
    InputMethod::select();
    QApplication app(argc, argv);
    TestOnScreenKeyboard test;
    const int result = QTest::qExec(&test, argc, argv);
    // The keyboard's panel outlives the test; the program must still end cleanly.
    InputMethod::releaseWindows();
    return result;
}

#include "tst_onscreenkeyboard.moc"
