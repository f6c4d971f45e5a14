/*
 * Tests the on-screen keyboard at three levels: a pure placement calculation, the pinyin engine
 * alone, and whole taps sent through an X server to fields and keys. Each tap test shows a
 * full-screen Form, taps its field so the keyboard window appears, finds that window among the
 * top-level widgets, taps key buttons by object name, then checks the field's text and focus and
 * the form's position. main selects the input method before QApplication is built. initTestCase
 * requires the xcb platform, a valid X server and the pinyin dictionary, because every later test
 * depends on them.
 */
#include "platform/inputmethod.h"
#include "platform/keyboardplacement.h"
#include "platform/onscreenkeyboard.h"
#include "platform/pinyinengine.h"
#include "testinstalldir.h"
#include "xserver.h"

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The console's on-screen keyboard under a real X server without a window
// manager, as on the kiosk PC: fields tapped with fake pointer input (XTEST)
// get the keys, taps on the keys type into them, Chinese through pinyin.
class TestOnScreenKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void liftKeepsFieldAndButtonsAboveKeys_data();
    void liftKeepsFieldAndButtonsAboveKeys();
    void pinyinTurnsLettersIntoChinese_data();
    void pinyinTurnsLettersIntoChinese();
    void tappedFieldTypesByTaps_data();
    void tappedFieldTypesByTaps();
    void formMovesAboveKeysAndBack();
    void keysLeaveWhenFocusLeavesText();

private:
    // A full-screen window like the console's dialogs: a field and a button row.
    struct Form
    {
        // Owns the panel and, through it, the field and buttons; the three pointers are for access
        // only.
        QWidget window;
        QLineEdit *field = nullptr;
        QPushButton *save = nullptr;
        QPushButton *other = nullptr;
    };
    // Returns null when the window is never exposed; every caller checks this with QVERIFY.
    std::unique_ptr<Form> showForm(int fieldTop, Qt::InputMethodHints hints, QLineEdit::EchoMode echo);
    OnScreenKeyboard *keyboard() const;
    void tap(QWidget *widget);
    bool tapKeys(const QStringList &names);

    std::unique_ptr<XServer> m_x;
};

void TestOnScreenKeyboard::initTestCase()
{
    // Taps go through the X server, so any other platform could not receive them.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_x = std::make_unique<XServer>();
    QVERIFY(m_x->isValid());
    QVERIFY2(QFile::exists(PinyinEngine::defaultDictionaryPath()),
             "libgooglepinyin0's dictionary is missing (scripts/setup.sh installs it)");
}

void TestOnScreenKeyboard::liftKeepsFieldAndButtonsAboveKeys_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("form");
    QTest::addColumn<int>("lift");
    // The keys start at 690 on a 1080 screen.
    QTest::newRow("field and buttons above the keys") << QRect(600, 200, 400, 60) << QRect(600, 200, 600, 300) << 0;
    // The form's bottom at 820 is 130 below the keys' top at 690, and the expected lift is 145,
    // which leaves 15 more. In the next row the field's bottom at 960 is 270 below, and the lift
    // is 285.
    QTest::newRow("buttons under the keys") << QRect(600, 500, 400, 60) << QRect(600, 500, 600, 320) << 145;
    QTest::newRow("field under the keys") << QRect(600, 900, 400, 60) << QRect(600, 900, 400, 60) << 285;
    // A form taller than what the keys leave: the field stays at the top.
    QTest::newRow("tall form") << QRect(600, 100, 400, 60) << QRect(600, 100, 400, 900) << 84;
    QTest::newRow("field at the top") << QRect(600, 10, 400, 60) << QRect(600, 10, 400, 900) << 0;
}

void TestOnScreenKeyboard::liftKeepsFieldAndButtonsAboveKeys()
{
    QFETCH(QRect, field);
    QFETCH(QRect, form);
    QFETCH(int, lift);
    // Called with the keys' top at 690, as the rows' comment gives it.
    QCOMPARE(KeyboardPlacement::liftFor(field, form, 0, 690), lift);
}

void TestOnScreenKeyboard::pinyinTurnsLettersIntoChinese_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QString>("text");
    // choices are candidate indices passed to choose in turn; composition must finish exactly at
    // the last one.
    QTest::newRow("whole name at once") << "zhangsan" << QList<int>{0} << QStringLiteral("张三");
    QTest::newRow("character by character") << "wangfang" << QList<int>{1, 4} << QStringLiteral("王芳");
    QTest::newRow("a word among several") << "lisi" << QList<int>{1} << QStringLiteral("李四");
    QTest::newRow("letters it cannot read stay") << "zhangv" << QList<int>{0} << QStringLiteral("张v");
}

void TestOnScreenKeyboard::pinyinTurnsLettersIntoChinese()
{
    QFETCH(QString, letters);
    QFETCH(QList<int>, choices);
    QFETCH(QString, text);
    PinyinEngine engine;
    QVERIFY(engine.open());
    // Each letter must be accepted, and the preedit then shows all the letters unchanged.
    for (QChar letter : letters)
        QVERIFY(engine.addLetter(letter));
    QCOMPARE(engine.preedit(), letters);
    bool done = false;
    for (int choice : choices) {
        // choose returns true once composition is finished, so no choice may follow it.
        QVERIFY(!done);
        done = engine.choose(choice);
    }
    QVERIFY(done);
    QCOMPARE(engine.composedText(), text);
    QVERIFY(!engine.isComposing());
}

std::unique_ptr<TestOnScreenKeyboard::Form> TestOnScreenKeyboard::showForm(int fieldTop, Qt::InputMethodHints hints,
                                                                           QLineEdit::EchoMode echo)
{
    auto form = std::make_unique<Form>();
    // Matches the 1920×1080 screen that the strip and lift checks assume.
    form->window.setGeometry(0, 0, 1920, 1080);
    auto *panel = new QWidget(&form->window);
    // The panel starts 40 above fieldTop and the field sits 40 down inside it, so the field's top
    // is at fieldTop. With fieldTop 800, the field spans 800–864 and the buttons 940–1004.
    panel->setGeometry(560, fieldTop - 40, 800, 300);
    form->field = new QLineEdit(panel);
    form->field->setGeometry(40, 40, 500, 64);
    form->field->setInputMethodHints(hints);
    form->field->setEchoMode(echo);
    form->save = new QPushButton(QStringLiteral("保存"), panel);
    form->save->setGeometry(40, 180, 200, 64);
    form->other = new QPushButton(QStringLiteral("取消"), panel);
    form->other->setGeometry(300, 180, 200, 64);
    form->window.show();
    form->window.raise();
    form->window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form->window))
        return nullptr;
    return form;
}

OnScreenKeyboard *TestOnScreenKeyboard::keyboard() const
{
    // Returns the first visible keyboard window. Null means the keys are hidden, which the tests
    // use to wait for them to leave.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *keys = qobject_cast<OnScreenKeyboard *>(widget); keys && keys->isVisible())
            return keys;
    }
    return nullptr;
}

void TestOnScreenKeyboard::tap(QWidget *widget)
{
    // Taps the widget's centre in screen coordinates through the X server, so the tap takes the
    // same path a touch would.
    m_x->tap(widget->mapToGlobal(widget->rect().center()));
    // A finger's pace.
    QTest::qWait(120);
}

bool TestOnScreenKeyboard::tapKeys(const QStringList &names)
{
    for (const QString &name : names) {
        // The keyboard is looked up again for each key. A missing, hidden or disabled key stops
        // the sequence with false instead of tapping somewhere else.
        OnScreenKeyboard *keys = keyboard();
        auto *key = keys ? keys->findChild<QPushButton *>(name) : nullptr;
        if (!key || !key->isVisible() || !key->isEnabled())
            return false;
        tap(key);
    }
    return true;
}

void TestOnScreenKeyboard::tappedFieldTypesByTaps_data()
{
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chineseOffered");

    // Pinyin letters followed by candidate_0, the first candidate.
    const QStringList name{"key_z", "key_h", "key_a", "key_n", "key_g", "key_s", "key_a", "key_n", "candidate_0"};
    QTest::newRow("patient name in pinyin") << 0 << false << name << QStringLiteral("张三") << true;
    QTest::newRow("name, one character at a time")
        << 0 << false
        << QStringList{"key_l", "key_i", "candidate_1", "key_s", "key_i", "candidate_1", "key_period"}
        << QStringLiteral("李四.") << true;
    // Backspace first removes the unconverted x, then the character chosen with candidate_1, so
    // only what "li" and the space produce remains.
    QTest::newRow("backspace undoes a letter, then a character")
        << 0 << false << QStringList{"key_w", "key_a", "key_n", "key_g", "key_x", "backspace_Key", "candidate_1",
                                      "backspace_Key", "key_l", "key_i", "space_Key"}
        << QStringLiteral("里") << true;
    QTest::newRow("English after the mode key") << 0 << false
        << QStringList{"mode_Key", "shift_Key", "key_m", "key_a", "key_r", "key_y", "space_Key", "key_o",
                       "key_apostrophe", "key_b"}
        << QStringLiteral("Mary o'b") << true;
    // A user name: English, no capitals added.
    QTest::newRow("user name") << int(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase) << false
        << QStringList{"key_q", "key_t", "key_m", "key_v"} << QStringLiteral("qtmv") << true;
    // A password field must leave the mode key disabled, so Chinese is not offered.
    QTest::newRow("password: English only") << 0 << true
        << QStringList{"key_4", "key_8", "key_q", "key_t"} << QStringLiteral("48qt") << false;
    // Digits-only fields get the keypad's pad_ keys; the mode key is not checked for this row.
    QTest::newRow("phone: the keypad") << int(Qt::ImhDigitsOnly) << false
        << QStringList{"pad_1", "pad_3", "pad_8", "pad_backspace", "pad_9"} << QStringLiteral("139") << true;
}

void TestOnScreenKeyboard::tappedFieldTypesByTaps()
{
    QFETCH(int, hints);
    QFETCH(bool, password);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(bool, chineseOffered);
    // Chinese is preferred for every row, so the rows show which fields still turn it off.
    InputMethod::setPreferChinese(true);
    const auto form = showForm(200, Qt::InputMethodHints(hints), password ? QLineEdit::Password : QLineEdit::Normal);
    QVERIFY(form);
    // The keys must not show before the field is tapped.
    QVERIFY(!QGuiApplication::inputMethod()->isVisible());

    tap(form->field);
    QTRY_VERIFY(keyboard());
    QVERIFY(QGuiApplication::inputMethod()->isVisible());
    // A strip at the bottom of the screen, above the window typed into.
    const QRect strip = keyboard()->geometry();
    QCOMPARE(strip.bottom(), 1079);
    QCOMPARE(strip.width(), 1920);
    QVERIFY2(strip.height() <= 420, qPrintable(QString::number(strip.height())));
    QCOMPARE(m_x->topmost(), keyboard()->winId());
    if (!(hints & Qt::ImhDigitsOnly))
        QCOMPARE(keyboard()->findChild<QPushButton *>(QStringLiteral("mode_Key"))->isEnabled(), chineseOffered);

    QVERIFY(tapKeys(keys));
    QTRY_COMPARE(form->field->text(), text);
    // Tapping keys must not take focus away from the field.
    QVERIFY(form->field->hasFocus());
    // The hide key has a different name on the keypad than on the full layout.
    QVERIFY(tapKeys({hints & Qt::ImhDigitsOnly ? "pad_hide" : "hide_Key"}));
    QTRY_VERIFY(!keyboard());
    QCOMPARE(form->field->text(), text);
}

void TestOnScreenKeyboard::formMovesAboveKeysAndBack()
{
    // A field at 800 lies under the keys, so the form window has to move up.
    const auto form = showForm(800, {}, QLineEdit::Normal);
    QVERIFY(form);
    const QPoint home = form->window.pos();
    tap(form->field);
    QTRY_VERIFY(keyboard());
    const int keysTop = keyboard()->geometry().top();
    QTRY_VERIFY(form->window.pos().y() < home.y());
    const auto bottomOnScreen = [](QWidget *w) { return w->mapToGlobal(QPoint(0, w->height())).y(); };
    QTRY_VERIFY(bottomOnScreen(form->field) < keysTop);
    QVERIFY(bottomOnScreen(form->save) < keysTop);
    // The lift must not push the field's top above the screen.
    QVERIFY(form->field->mapToGlobal(QPoint()).y() >= 0);
    // Typing lands in the moved field; the tap on a key reaches the key.
    QVERIFY(tapKeys({"mode_Key", "key_o", "key_k"}));
    QTRY_COMPARE(form->field->text(), QStringLiteral("ok"));
    QVERIFY(tapKeys({"hide_Key"}));
    // Hiding the keys puts the window back where it was.
    QTRY_COMPARE(form->window.pos(), home);
}

void TestOnScreenKeyboard::keysLeaveWhenFocusLeavesText()
{
    const auto form = showForm(800, {}, QLineEdit::Normal);
    QVERIFY(form);
    const QPoint home = form->window.pos();
    // A field focused by the program (a dialog opening) gets no keys.
    form->field->setFocus();
    // Leaves time for the keys to appear if they were going to, before checking that they did not.
    QTest::qWait(300);
    QVERIFY(!keyboard());
    tap(form->field);
    QTRY_VERIFY(keyboard());
    // Letters half composed stay in the field as shown when the focus goes.
    QVERIFY(tapKeys({"mode_Key"}));
    // The mode key toggles; a second tap is made if the first one left English, so the letters
    // compose pinyin.
    if (!keyboard()->isChinese())
        QVERIFY(tapKeys({"mode_Key"}));
    QVERIFY(tapKeys({"key_n", "key_i"}));
    // A candidate text means the letters are still being composed.
    QTRY_VERIFY(!keyboard()->findChild<QPushButton *>(QStringLiteral("candidate_0"))->text().isEmpty());
    // Waits until the save button sits above the keys, so the tap lands on it and not on a key.
    QTRY_VERIFY(form->save->isVisible() && form->save->mapToGlobal(QPoint()).y() < keyboard()->geometry().top());
    tap(form->save);
    QTRY_VERIFY(!keyboard());
    QTRY_COMPARE(form->window.pos(), home);
    // The half-composed letters stay in the field as plain letters.
    QCOMPARE(form->field->text(), QStringLiteral("ni"));
}

int main(int argc, char *argv[])
{
    // As the console does: the module is chosen before the application exists,
    // from the installation's settings or the platform's default.
    TestInstallDir dir;
    InputMethod::select();
    QApplication app(argc, argv);
    // The test object is created after the application, which its widgets need.
    TestOnScreenKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_onscreenkeyboard.moc"
