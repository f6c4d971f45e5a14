/*
 * Checks how GameControl reads the game catalogue. Each test writes or removes the file at
 * CatalogPath inside a test install directory, calls readGameConfig, and inspects gameIDs and
 * getGameMsgByID. Prompt sound playback is checked through the control's media player.
 */
#include "game/gamecontrol.h"
#include "testinstalldir.h"

#include <QMediaPlayer>
#include <QtTest>

class TestGameControl : public QObject
{
    Q_OBJECT
private slots:
    void readsCatalogue_data();
    void readsCatalogue();
    void unreadableCatalogue_data();
    void unreadableCatalogue();
    void installedCatalogueHasFourGames();
    void promptReplacesThePlayingOne();
};

namespace {

// Truncate replaces any catalogue already in the directory.
void writeCatalogue(const TestInstallDir &dir, const QByteArray &content)
{
    QFile file(dir.filePath(QString::fromLatin1(GameControl::CatalogPath)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Renders each entry as ID:path+gameName in gameIDs order. The two-argument arg fills %2 and %3 in
// one pass, so a % inside a path is not substituted again.
QString describe(const GameControl &games)
{
    QStringList entries;
    for (int id : games.gameIDs()) {
        const ST_GameMsg game = games.getGameMsgByID(id);
        entries << QStringLiteral("%1:%2%3").arg(game.ID).arg(game.path, game.gameName);
    }
    return entries.join(QLatin1Char(' '));
}

} // namespace

void TestGameControl::readsCatalogue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("entries");

    // The element's tag does not matter, and path and name are joined with nothing between them.
    QTest::newRow("two games") << QByteArray("<list><g ID=\"1\" path=\"D:/games/race/\" gameName=\"race.exe\"/>"
                                             "<h ID=\"2\" path=\"./g/\" gameName=\"fish\"/></list>")
                               << "1:D:/games/race/race.exe 2:./g/fish";
    QTest::newRow("the later of two equal IDs wins")
        << QByteArray("<l><g ID=\"3\" gameName=\"a\"/><g ID=\"3\" gameName=\"b\"/></l>") << "3:b";
    // Both entries end up with ID 0, so the later one, b, replaces a.
    QTest::newRow("no ID, or one that is no number, is 0")
        << QByteArray("<l><g gameName=\"a\"/><g ID=\"x1\" gameName=\"b\"/></l>") << "0:b";
    // The children of an entry are not read as entries, so ID 9 never appears.
    QTest::newRow("comments and text are skipped, content ignored")
        << QByteArray("<l><!-- c -->text<g ID=\"1\" gameName=\"a\">inner<x ID=\"9\"/></g></l>") << "1:a";
}

void TestGameControl::readsCatalogue()
{
    QFETCH(QByteArray, content);
    TestInstallDir dir;
    writeCatalogue(dir, content);
    GameControl games;
    games.readGameConfig();
    QTEST(describe(games), "entries");

    // An ID the catalogue lacks gives empty strings.
    const ST_GameMsg missing = games.getGameMsgByID(42);
    QVERIFY(missing.path.isEmpty() && missing.gameName.isEmpty() && missing.windownName.isEmpty());
}

void TestGameControl::unreadableCatalogue_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << false << "read gameListConfig failed";
    QTest::newRow("malformed") << true << "gameList error \".+\" 1 \\d+";
}

void TestGameControl::unreadableCatalogue()
{
    QFETCH(bool, present);
    QFETCH(QString, message);
    TestInstallDir dir;
    if (present)
        writeCatalogue(dir, "<l><g ID=\"1\"></l>");
    else
        dir.removeFile(QString::fromLatin1(GameControl::CatalogPath));
    GameControl games;
    // ignoreMessage also fails the test if the warning is never emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
    games.readGameConfig();
    QVERIFY(games.gameIDs().isEmpty());
}

void TestGameControl::installedCatalogueHasFourGames()
{
    TestInstallDir dir;
    GameControl games;
    games.readGameConfig();
    QCOMPARE(games.gameIDs(), (QList<int>{1, 2, 3, 4}));
    games.setCurrentGameID(2);
    QCOMPARE(games.getCurrentGameMsg().ID, 2);
    QVERIFY(!games.getCurrentGameMsg().gameName.isEmpty());
}

void TestGameControl::promptReplacesThePlayingOne()
{
    TestInstallDir dir;
    GameControl games;
    games.playSound(dir.filePath(QStringLiteral("first.mp3")));
    // Relative paths (as the pages give them) reach the player as absolute file URLs.
    games.playSound(QStringLiteral("./DependFile/Music/second.mp3"));
    // The second call replaces the first sound, so only its URL is checked.
    QMediaPlayer *player = games.promptPlayer();
    QCOMPARE(player->media().request().url(),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("DependFile/Music/second.mp3"))));
    QCOMPARE(player->volume(), GameControl::PromptVolume);
}

QTEST_MAIN(TestGameControl)
#include "tst_gamecontrol.moc"
