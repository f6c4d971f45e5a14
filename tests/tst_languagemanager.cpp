/*
 * Tests LanguageManager against a scratch installation. Switching languages is checked through one
 * application string and one Qt platform-theme string, which show whether translators are
 * installed. The chosen index is written as "language" in IDconf.ini under the given conf
 * directory, and a new manager reads it back. A manager's translation is expected to stop applying
 * once that manager is destroyed.
 */
#include "app/languagemanager.h"
#include "testinstalldir.h"

#include <QtTest>

namespace {

QString serialWarningTitle()
{
    return QCoreApplication::translate("FesControlDialog", "警告");
}

// A standard box's button, as Qt names it.
QString standardOk()
{
    return QCoreApplication::translate("QPlatformTheme", "OK");
}

// Reads the stored choice straight from the file, giving -1 when the key is absent.
int storedLanguage(const QString &confDir)
{
    return QSettings(confDir + QStringLiteral("/IDconf.ini"), QSettings::IniFormat).value("language", -1).toInt();
}

} // namespace

class TestLanguageManager : public QObject
{
    Q_OBJECT
private slots:
    void englishLoadedAndRestoredAfterRestart();
    void choiceStoredWithoutTranslationFile();
    void otherIndexStoredNothingLoaded();
};

void TestLanguageManager::englishLoadedAndRestoredAfterRestart()
{
    TestInstallDir dir;
    const QString confDir = dir.filePath(QStringLiteral("conf"));
    {
        LanguageManager first(confDir);
        QCOMPARE(first.getLanguage(), int(E_LANGUAGE_CN));
        first.switchLanguage(E_LANGUAGE_CN);
        QCOMPARE(standardOk(), QStringLiteral("确定"));
        first.switchLanguage(E_LANGUAGE_EN);
        QCOMPARE(serialWarningTitle(), QStringLiteral("Warning"));
        QCOMPARE(standardOk(), QStringLiteral("OK"));
    }
    // The manager has been destroyed, so its translation no longer applies.
    QCOMPARE(serialWarningTitle(), QStringLiteral("警告"));

    // A restart reads the stored choice and applies it.
    LanguageManager restarted(confDir);
    QCOMPARE(restarted.getLanguage(), int(E_LANGUAGE_EN));
    // The stored choice takes effect by passing it back to switchLanguage.
    restarted.switchLanguage(restarted.getLanguage());
    QCOMPARE(serialWarningTitle(), QStringLiteral("Warning"));

    restarted.switchLanguage(E_LANGUAGE_CN);
    QCOMPARE(serialWarningTitle(), QStringLiteral("警告"));
    QCOMPARE(storedLanguage(confDir), 0);
}

void TestLanguageManager::choiceStoredWithoutTranslationFile()
{
    TestInstallDir dir;
    dir.removeFile(QStringLiteral("Velmorant_EN.qm"));
    // This conf directory does not exist yet, but the choice is still expected to be stored there.
    const QString confDir = dir.filePath(QStringLiteral("conf/missing/folder"));
    LanguageManager manager(confDir);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load the translation.*Velmorant_EN.qm"));
    manager.switchLanguage(E_LANGUAGE_EN);
    QCOMPARE(manager.getLanguage(), int(E_LANGUAGE_EN));
    QCOMPARE(storedLanguage(confDir), 1);
    QCOMPARE(serialWarningTitle(), QStringLiteral("警告"));
    QCOMPARE(LanguageManager(confDir).getLanguage(), int(E_LANGUAGE_EN));
}

void TestLanguageManager::otherIndexStoredNothingLoaded()
{
    TestInstallDir dir;
    const QString confDir = dir.filePath(QStringLiteral("conf"));
    LanguageManager manager(confDir);
    manager.switchLanguage(E_LANGUAGE_EN);
    // An index with no known language is kept and stored as given, and the translator loaded
    // before it stays installed.
    manager.switchLanguage(5);
    QCOMPARE(manager.getLanguage(), 5);
    QCOMPARE(storedLanguage(confDir), 5);
    // The English translation stays installed: nothing else was loaded.
    QCOMPARE(serialWarningTitle(), QStringLiteral("Warning"));
}

QTEST_GUILESS_MAIN(TestLanguageManager)
#include "tst_languagemanager.moc"
