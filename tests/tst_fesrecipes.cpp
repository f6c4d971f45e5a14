// The FES page's pure rules: which box and channel a tile drives, what a
// muscle id means for the recipes, the recipe files as the installation has
// them and as they may be broken, and the battery pictures.

#include "fes/musclebutton.h"
#include "fes/musclerecords.h"
#include "fes/recipexmlcontrol.h"
#include "testinstalldir.h"

#include <QFile>
#include <QtTest>

namespace {

// A failed open records a test failure and returns from this helper only, so the calling test goes
// on to check the reader against whatever the path then holds.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds a list of count recipe elements numbered from 1, each named m<i> with startAngle i*10 and
// stopAngle i*10+5: entries(2) gives IDs 1 and 2 with windows 10–15 and 20–25, and entries(0)
// gives an empty list.
QByteArray entries(int count)
{
    QByteArray xml = "<list>";
    for (int i = 1; i <= count; ++i)
        xml += QStringLiteral("<recipe ID=\"%1\" name=\"m%1\" startAngle=\"%2\" stopAngle=\"%3\"/>")
                   .arg(i)
                   .arg(i * 10)
                   .arg(i * 10 + 5)
                   .toUtf8();
    return xml + "</list>";
}

} // namespace

class TestFesRecipes : public QObject
{
    Q_OBJECT
private slots:
    void channelMapping_data();
    void channelMapping();
    void muscleMeaning_data();
    void muscleMeaning();
    void installedRecipes();
    void brokenRecipeFiles_data();
    void brokenRecipeFiles();
    void entriesWhateverTheirTag();
    void batteryPictures_data();
    void batteryPictures();
};

void TestFesRecipes::channelMapping_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("boxChannel");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("currentIndex");
    const char *captions[] = {"A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2"};
    // Channels run 1 to 8, two per box: box is (channel+1)/2, and an odd channel is the box's
    // first. Channel 6 gives box 7/2 = 3, box channel 2, caption C2 and index 5.
    for (int channel = 1; channel <= 8; ++channel)
        QTest::newRow(captions[channel - 1]) << channel << (channel + 1) / 2 << (channel % 2 ? 1 : 2)
                                             << QString::fromLatin1(captions[channel - 1]) << channel - 1;
}

void TestFesRecipes::channelMapping()
{
    QFETCH(int, channel);
    QFETCH(int, box);
    QFETCH(int, boxChannel);
    QFETCH(QString, caption);
    QFETCH(int, currentIndex);
    QCOMPARE(FesChannel::boxOf(channel), box);
    QCOMPARE(FesChannel::boxChannelOf(channel), boxChannel);
    QCOMPARE(FesChannel::captionOf(channel), caption);
    // currentIndexOf goes back from box and box channel to the zero-based index, so every row
    // checks the round trip: box 3, channel 2 must give 5.
    QCOMPARE(FesChannel::currentIndexOf(box, boxChannel), currentIndex);
}

void TestFesRecipes::muscleMeaning_data()
{
    QTest::addColumn<int>("muscleId");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("limb");
    QTest::addColumn<int>("side");
    // The rows require ids 1 to 15 to be left and 16 to 30 to be right, with both halves sharing
    // entries 0 to 14. Entries 0 to 7 are the arm (limb 1) and 8 to 14 the leg (limb 2), so id 24
    // is entry 24-16 = 8, a right leg muscle.
    QTest::newRow("left biceps") << 1 << 0 << 1 << 1;
    QTest::newRow("left supraspinatus, last arm muscle") << 8 << 7 << 1 << 1;
    QTest::newRow("left hamstrings, first leg muscle") << 9 << 8 << 2 << 1;
    QTest::newRow("left quadriceps") << 15 << 14 << 2 << 1;
    QTest::newRow("right biceps") << 16 << 0 << 1 << 2;
    QTest::newRow("right supraspinatus") << 23 << 7 << 1 << 2;
    QTest::newRow("right hamstrings") << 24 << 8 << 2 << 2;
    QTest::newRow("right quadriceps") << 30 << 14 << 2 << 2;
}

void TestFesRecipes::muscleMeaning()
{
    QFETCH(int, muscleId);
    QFETCH(int, entry);
    QFETCH(int, limb);
    QFETCH(int, side);
    QCOMPARE(FesChannel::recipeEntryOf(muscleId), entry);
    QCOMPARE(FesChannel::limbOf(muscleId), limb);
    QCOMPARE(FesChannel::sideOf(muscleId), side);
}

// The installation's files: fifteen entries each, in muscle order, every
// reverse window the mirror of the forward one.
void TestFesRecipes::installedRecipes()
{
    TestInstallDir dir;
    RecipeXmlControl recipes;
    // Built without paths, the control reads the forward and reverse files the test install
    // directory holds.
    const QList<ST_RecipeParam> forward = recipes.getRecipeParamList();
    const QList<ST_RecipeParam> reverse = recipes.getRecipeParamReverseList();
    QCOMPARE(forward.size(), 15);
    QCOMPARE(reverse.size(), 15);
    const QStringList names = {"肱二头肌", "肱三头肌", "前三角肌", "后三角肌", "屈腕肌", "伸腕肌", "肩胛肌", "冈上肌",
                               "腘绳肌", "臀大肌", "胫前肌", "腓肠肌", "腹肌", "竖脊肌", "股四头肌"};
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(forward.at(i).name, names.at(i));
        QCOMPARE(reverse.at(i).name, names.at(i));
        // The % 360 keeps a forward angle of 0 at 0 rather than 360, and a forward start of 30
        // mirrors to 330.
        QCOMPARE(reverse.at(i).startAngle, (360 - forward.at(i).startAngle) % 360);
        QCOMPARE(reverse.at(i).stopAngle, (360 - forward.at(i).stopAngle) % 360);
        QVERIFY(forward.at(i).startAngle >= 0 && forward.at(i).startAngle < 360);
        QVERIFY(forward.at(i).stopAngle >= 0 && forward.at(i).stopAngle < 360);
    }
    // Both sides of a muscle use one entry.
    ST_RecipeParam left, leftReverse, right, rightReverse;
    // Muscle 15 (left) and muscle 30 (right) both resolve to entry 14, so their windows must
    // match. Ids 0 and 31 lie outside 1 to 30 and return false.
    QVERIFY(recipes.windowsOf(15, &left, &leftReverse));
    QVERIFY(recipes.windowsOf(30, &right, &rightReverse));
    QCOMPARE(right.startAngle, left.startAngle);
    QCOMPARE(rightReverse.stopAngle, leftReverse.stopAngle);
    QVERIFY(!recipes.windowsOf(0, &left, &leftReverse));
    QVERIFY(!recipes.windowsOf(31, &left, &leftReverse));
}

void TestFesRecipes::brokenRecipeFiles_data()
{
    QTest::addColumn<QByteArray>("forwardFile"); // empty: no file
    QTest::addColumn<QByteArray>("reverseFile");
    QTest::addColumn<int>("forwardCount");
    QTest::addColumn<int>("reverseCount");
    QTest::addColumn<bool>("quadricepsFound");

    // A missing or unparsable forward file leaves both lists empty even beside a complete reverse
    // file, while a failing reverse file empties only the reverse list.
    QTest::newRow("no forward file, reverse present") << QByteArray() << entries(15) << 0 << 0 << false;
    QTest::newRow("forward file not XML") << QByteArray("<list><recipe") << entries(15) << 0 << 0 << false;
    QTest::newRow("no reverse file") << entries(15) << QByteArray() << 15 << 0 << false;
    QTest::newRow("reverse file not XML") << entries(15) << QByteArray("not xml") << 15 << 0 << false;
    // Nine forward entries cover muscle 9 (entry 8) but not muscle 30 (entry 14), so windowsOf
    // must return false for 30 rather than read past the list.
    QTest::newRow("forward file short") << entries(9) << entries(15) << 9 << 15 << false;
    QTest::newRow("both complete") << entries(15) << entries(15) << 15 << 15 << true;
}

// Nothing is indexed past a list's end: a muscle without an entry in either
// file has no window.
void TestFesRecipes::brokenRecipeFiles()
{
    QFETCH(QByteArray, forwardFile);
    QFETCH(QByteArray, reverseFile);
    QFETCH(int, forwardCount);
    QFETCH(int, reverseCount);
    QFETCH(bool, quadricepsFound);

    TestInstallDir dir;
    const QString forwardPath = dir.filePath(QStringLiteral("forward.xml"));
    const QString reversePath = dir.filePath(QStringLiteral("reverse.xml"));
    if (!forwardFile.isEmpty())
        writeFile(forwardPath, forwardFile);
    if (!reverseFile.isEmpty())
        writeFile(reversePath, reverseFile);
    RecipeXmlControl recipes(forwardPath, reversePath);
    QCOMPARE(recipes.getRecipeParamList().size(), forwardCount);
    QCOMPARE(recipes.getRecipeParamReverseList().size(), reverseCount);
    ST_RecipeParam forward, reverse;
    QCOMPARE(recipes.windowsOf(30, &forward, &reverse), quadricepsFound);
    // The hamstrings (entry 8) are in every complete pair of lists.
    QCOMPARE(recipes.windowsOf(9, &forward, &reverse), forwardCount >= 9 && reverseCount >= 9);
}

// Comments are skipped, an entry tagged differently is read, missing or
// non-numeric attributes read as 0 (and an empty name).
void TestFesRecipes::entriesWhateverTheirTag()
{
    TestInstallDir dir;
    const QString path = dir.filePath(QStringLiteral("recipes.xml"));
    writeFile(path, "<list><!-- arms --><recipe ID=\"1\" name=\"a\" startAngle=\"10\" stopAngle=\"20\"/>"
                    "text<other ID=\"2\" startAngle=\"x\"/><!-- end --></list>");
    // The same file serves as both lists here; only the forward list is checked.
    RecipeXmlControl recipes(path, path);
    const QList<ST_RecipeParam> list = recipes.getRecipeParamList();
    // The comments and the loose text are not entries, while the recipe and the other element are,
    // giving two.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).name, QStringLiteral("a"));
    QCOMPARE(list.at(0).stopAngle, 20);
    QCOMPARE(list.at(1).ID, 2);
    QCOMPARE(list.at(1).name, QString());
    // startAngle holds the non-numeric x and stopAngle is absent, and both must read as 0.
    QCOMPARE(list.at(1).startAngle, 0);
    QCOMPARE(list.at(1).stopAngle, 0);
}

void TestFesRecipes::batteryPictures_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("picture");
    // Each picture is the next quarter above the percent: 1 to 24 show 25, 25 to 49 show 50, 50 to
    // 74 show 75, and 75 to 100 show 100. Only exactly 0 shows the empty battery, and above 100
    // there is no picture.
    const QString base = QStringLiteral(":/DependFile/Source/Fes/battery_%1.png");
    QTest::newRow("empty") << 0 << base.arg(0);
    QTest::newRow("1") << 1 << base.arg(25);
    QTest::newRow("24") << 24 << base.arg(25);
    QTest::newRow("25") << 25 << base.arg(50);
    QTest::newRow("49") << 49 << base.arg(50);
    QTest::newRow("50") << 50 << base.arg(75);
    QTest::newRow("74") << 74 << base.arg(75);
    QTest::newRow("75") << 75 << base.arg(100);
    QTest::newRow("full") << 100 << base.arg(100);
    QTest::newRow("above 100: none") << 101 << QString();
}

void TestFesRecipes::batteryPictures()
{
    QFETCH(int, percent);
    QFETCH(QString, picture);
    QCOMPARE(MuscleButton::batteryPictureOf(percent), picture);
    // Every picture named exists in the program.
    MuscleButton tile;
    if (!picture.isEmpty())
        QVERIFY2(QFile::exists(picture), qPrintable(picture));
}

// QTEST_MAIN creates the application object that constructing the tile widget requires.
QTEST_MAIN(TestFesRecipes)
#include "tst_fesrecipes.moc"
