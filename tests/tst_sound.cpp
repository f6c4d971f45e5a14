/*
 * Tests the sound features against a PulseAudio server that the test starts itself: prompt file
 * paths and playback, the alarm WAV files, a SoundController that reads and writes the default
 * sink's master volume, and the volume dialog. initTestCase lays out an install directory and two
 * runtime directories, one with no server and one whose socket never answers. It then starts
 * PulseServer and points this process at it. init re-points each test because
 * unreachableServerFailsFast moves XDG_RUNTIME_DIR away. Tests set the sink with pactl, act
 * through the code under test, then read raw channel volumes back, where a percent reads one
 * higher and confirming takes one off.
 */
#include "app/languagemanager.h"
#include "game/gamecontrol.h"
#include "platform/soundcontroller.h"
#include "settings/sounddialog.h"
#include "settings/soundprompts.h"
#include "settings/volumestate.h"
#include "testinstalldir.h"

#include <QLabel>
#include <QLocalServer>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// A PulseAudio server of the test's own with one null sink, living in a home
// and runtime directory under root. The test process talks to it as a client
// once its environment points there (useAsClient).
class PulseServer
{
public:
    // All three paths sit under root, so the server's config, socket and dummy bus address stay
    // out of the real user's session.
    explicit PulseServer(const QString &root)
        : m_home(root + QStringLiteral("/home"))
        , m_runtime(root + QStringLiteral("/run"))
        , m_noBus(root + QStringLiteral("/no-bus"))
    {
    }

    // Stops the server gently first and kills it only if it has not exited within 5 s. A server
    // that never started is left alone.
    ~PulseServer()
    {
        // Covers both a failed start and a process that already exited.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString runtimeDir() const { return m_runtime; }

    // On false, *error holds the reason, including the server's own log when it never answered.
    // error must not be null.
    bool start(QString *error)
    {
        // The config files must exist before launch, since the server and pactl read them from
        // this home.
        if (!prepareDirectories()) {
            *error = QStringLiteral("cannot lay out the server's directories");
            return false;
        }
        m_process.setProcessEnvironment(environment());
        // Merges stderr into stdout so that readAll below also returns the log that
        // --log-target=stderr writes.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // --daemonize=no keeps pulseaudio as the child process, so QProcess can stop it.
        // --exit-idle-time=-1 stops it from quitting while idle, and -n skips the default startup
        // script, so only the modules loaded here exist. auth-anonymous=1 lets clients connect
        // without a cookie, and the null sink is the default sink that every test reads and
        // writes.
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
                         QStringLiteral("--log-target=stderr"),
                         QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                         QStringLiteral("--load=module-null-sink")});
        // Polls with pactl info up to 200 times, 100 ms apart, so the server gets about 20 s to
        // open its socket. qWait keeps the event loop running meanwhile.
        for (int i = 0; i < 200 && !isAnswering(); ++i)
            QTest::qWait(100);
        if (isAnswering())
            return true;
        *error = QStringLiteral("pulseaudio does not answer: ") + QString::fromLocal8Bit(m_process.readAll());
        return false;
    }

    // Points this process's sound clients at the server.
    void useAsClient() const
    {
        // Changes the environment of the whole test process, so everything that connects later,
        // including SoundController and QMediaPlayer, finds the socket under
        // XDG_RUNTIME_DIR/pulse/native.
        qputenv("HOME", m_home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_runtime.toLocal8Bit());
        // Any of these would send libpulse to another server or display, bypassing the runtime
        // directory set above.
        for (const char *name : {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_COOKIE", "DISPLAY"})
            qunsetenv(name);
    }

    // Runs pactl against the server; false when it failed.
    bool pactl(const QStringList &arguments, QString *output = nullptr) const
    {
        // Each call runs pactl in a fresh child with the server's environment, whatever this
        // process's own environment is at the time. This is how unreachableServerFailsFast can
        // still check the real sink after moving XDG_RUNTIME_DIR.
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("pactl"), arguments);
        // A hang past 10 s, a crash or a non-zero exit all count as failure. Output is then left
        // untouched.
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(process.readAllStandardOutput());
        return true;
    }

    // Passing one value sets every channel to it. Passing several sets the channels in order, as
    // controllerKeepsBalance does with two.
    bool setVolume(const QStringList &channels) const
    {
        // @DEFAULT_SINK@ resolves to the null sink, the only sink this server has.
        return pactl(QStringList{QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@")} + channels);
    }

    bool setMuted(bool muted) const
    {
        // pactl takes 1 or 0 here. muteState reads the result back.
        return pactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                      muted ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // The raw channel volumes of the default sink (65536 is 100 %).
    QList<int> channelVolumes() const
    {
        // If pactl fails, text stays empty, and the result is an empty list that no comparison in
        // the tests will match.
        QString text;
        pactl({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, &text);
        QList<int> volumes;
        // Matches the raw number between a channel's colon and the first slash. For example,
        // "front-left: 32768 /  50% / ..." yields 32768. "Volume:" itself is followed by a channel
        // name, not a digit, so it does not match.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).globalMatch(text);
        while (it.hasNext())
            volumes << it.next().captured(1).toInt();
        return volumes;
    }

    QString muteState() const
    {
        // Trimmed, pactl prints "Mute: yes" or "Mute: no", and the tests compare against exactly
        // those strings.
        QString text;
        pactl({QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")}, &text);
        return text.trimmed();
    }

private:
    QProcessEnvironment environment() const
    {
        // Starts from this process's environment, so PATH and similar variables still reach
        // pulseaudio and pactl.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_COOKIE", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        // No session bus: the server must not start one.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_noBus);
        return env;
    }

    bool prepareDirectories() const
    {
        const QString config = m_home + QStringLiteral("/.config/pulse");
        if (!QDir().mkpath(config) || !QDir().mkpath(m_runtime))
            return false;
        // Restricts the runtime directory to its owner, which is where the server creates its
        // native socket.
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Stream volumes must not move the sink's volume, and no client of
        // this home may start a server of its own.
        QFile daemonConf(config + QStringLiteral("/daemon.conf"));
        QFile clientConf(config + QStringLiteral("/client.conf"));
        // Each file is truncated and rewritten, so a reused root gets the same settings.
        // Short-circuiting stops at the first failure.
        return daemonConf.open(QIODevice::WriteOnly) && daemonConf.write("flat-volumes = no\n") > 0
            && clientConf.open(QIODevice::WriteOnly) && clientConf.write("autospawn = no\n") > 0;
    }

    // Serves as the readiness probe: pactl info succeeds only once the native socket accepts and
    // answers.
    bool isAnswering() const { return pactl({QStringLiteral("info")}); }

    QString m_home;
    QString m_runtime;
    QString m_noBus;
    QProcess m_process;
};

// Header facts of a PCM WAV file.
struct WavInfo
{
    // True only when both a fmt chunk and a non-empty data chunk were found.
    bool valid = false;
    // The audio format code from the fmt chunk. 1 means uncompressed PCM, which alarmLoopsCleanly
    // requires.
    int format = 0;
    int channels = 0;
    int bits = 0;
    int rate = 0;
    // Raw bytes of the data chunk, interleaved little-endian samples.
    QByteArray samples;
};

// Walks the RIFF chunks after the 12-byte header in any order. It returns info with valid false
// for an unreadable file, a non-RIFF/WAVE header, or a missing fmt or data chunk.
WavInfo readWav(const QString &path)
{
    WavInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray data = file.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return info;
    bool haveFormat = false;
    for (int pos = 12; pos + 8 <= data.size();) {
        const QByteArray id = data.mid(pos, 4);
        // Each chunk header is a 4-byte id followed by a little-endian 32-bit body size.
        const int size = int(qFromLittleEndian<quint32>(data.constData() + pos + 4));
        const char *body = data.constData() + pos + 8;
        if (id == "fmt " && size >= 16) {
            // The fmt body holds the format code at offset 0, the channel count at 2 and the
            // sample rate at 4. Bits per sample is at 14, after the byte rate and block align,
            // which are skipped.
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.rate = int(qFromLittleEndian<quint32>(body + 4));
            info.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // mid stops at the end of the file, so a data size larger than what remains yields the
            // bytes that are present.
            info.samples = data.mid(pos + 8, size);
        }
        // Chunk bodies are padded to an even length. A 3-byte chunk, for example, advances pos by
        // 8 + 3 + 1 = 12.
        pos += 8 + size + (size & 1);
    }
    info.valid = haveFormat && !info.samples.isEmpty();
    return info;
}

// Reads sample number index as a signed 16-bit little-endian value, valid only for 16-bit mono
// data. The caller keeps index within samples.size() / 2.
int sampleAt(const WavInfo &wav, int index)
{
    return qFromLittleEndian<qint16>(wav.samples.constData() + 2 * index);
}

// Sets the interface language for the scope, and puts the stored one back.
auto switchedLanguage(int language)
{
    LanguageManager *manager = LanguageManager::getInstance();
    const int previous = manager->getLanguage();
    manager->switchLanguage(language);
    return qScopeGuard([manager, previous] { manager->switchLanguage(previous); });
}

// The warning a controller logs when it cannot reach a server. QTest::ignoreMessage needs this
// exact text, or the warning would fail the test.
const char *const NoServerMessage = "Failed to create the device enumerator";

} // namespace

class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Prompt files and alarm sounds.
    void promptPath_data();
    void promptPath();
    void promptPlaysInTheInterfaceLanguage_data();
    void promptPlaysInTheInterfaceLanguage();
    void alarmLoopsCleanly_data();
    void alarmLoopsCleanly();

    // Master volume of a real sound server.
    void controllerReadsVolume_data();
    void controllerReadsVolume();
    void controllerWritesVolume_data();
    void controllerWritesVolume();
    void controllerKeepsBalance();
    void controllerMutesAndUnmutes();
    void unreachableServerFailsFast_data();
    void unreachableServerFailsFast();

    // Volume dialog.
    void dialogConfirms_data();
    void dialogConfirms();
    void dialogShowsLastConfirmedWhenSilent_data();
    void dialogShowsLastConfirmedWhenSilent();
    void dialogSliderWritesAsItMoves();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Clicks the dialog's confirm button, which applies and records the volume and closes the
    // dialog.
    void confirm(SoundDialog &dialog);

    // The install tree that holds the prompt and alarm files, the style sheet and the server's
    // directories. path() resolves relative paths against it.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<PulseServer> m_server;
    // The runtime directory where no server listens, so connecting finds no socket at all.
    QString m_emptyRuntime;
    QString m_silentRuntime;
    // Listens on the native socket path of m_silentRuntime but never reads or replies, so a client
    // connects and then hears nothing.
    std::unique_ptr<QLocalServer> m_silentServer;
};

void TestSound::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());

    // A runtime directory with no server, and one whose server accepts
    // connections but never answers.
    m_emptyRuntime = path(QStringLiteral("no-server"));
    m_silentRuntime = path(QStringLiteral("silent-server"));
    // The silent server's socket must sit at pulse/native inside its runtime directory, which is
    // where clients look.
    QVERIFY(QDir().mkpath(m_emptyRuntime) && QDir().mkpath(m_silentRuntime + QStringLiteral("/pulse")));
    m_silentServer = std::make_unique<QLocalServer>();
    QVERIFY(m_silentServer->listen(m_silentRuntime + QStringLiteral("/pulse/native")));

    m_server = std::make_unique<PulseServer>(path(QStringLiteral("pulse")));
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    // Every later test, and SoundController objects made in it, talks to this server through the
    // environment set here.
    m_server->useAsClient();
}

void TestSound::init()
{
    // Restores the client environment before each test, undoing the XDG_RUNTIME_DIR change of
    // unreachableServerFailsFast even if that test stopped half-way.
    if (m_server)
        m_server->useAsClient();
}

void TestSound::cleanupTestCase()
{
    // The server, whose directories lie under m_dir, is stopped before m_dir is released.
    m_server.reset();
    m_silentServer.reset();
    m_dir.reset();
}

void TestSound::confirm(SoundDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("confirm_Btn"))->click();
}

void TestSound::promptPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");

    // Language 0 selects the plain name and 1 the _En suffix. The extension's case differs per
    // prompt, as with sitdown.MP3, so the lookup must not normalize it.
    QTest::newRow("start, Chinese") << "startTraining" << 0 << "./DependFile/Music/startTraining.mp3";
    QTest::newRow("start, English") << "startTraining" << 1 << "./DependFile/Music/startTraining_En.mp3";
    QTest::newRow("pause, Chinese") << "pauseTraining" << 0 << "./DependFile/Music/pauseTraining.mp3";
    QTest::newRow("pause, English") << "pauseTraining" << 1 << "./DependFile/Music/pauseTraining_En.mp3";
    QTest::newRow("stop, Chinese") << "stopTraining" << 0 << "./DependFile/Music/stopTraining.mp3";
    QTest::newRow("stop, English") << "stopTraining" << 1 << "./DependFile/Music/stopTraining_En.mp3";
    QTest::newRow("sit down, Chinese, upper-case extension") << "sitdown" << 0 << "./DependFile/Music/sitdown.MP3";
    QTest::newRow("sit down, English") << "sitdown" << 1 << "./DependFile/Music/sitdown_En.MP3";
    // Any language other than 0 or 1 maps to an empty path.
    QTest::newRow("another language plays nothing") << "startTraining" << 2 << "";
    QTest::newRow("a negative language plays nothing") << "sitdown" << -1 << "";
}

// The path for each language, and the installation has every file.
void TestSound::promptPath()
{
    QFETCH(QString, base);
    QFETCH(int, language);
    QFETCH(QString, file);
    QCOMPARE(SoundPrompts::path(base, language), file);
    if (!file.isEmpty())
        QVERIFY2(QFileInfo(path(file)).size() > 1000, qPrintable(file));
}

void TestSound::promptPlaysInTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("played");
    QTest::newRow("Chinese") << 0 << "./DependFile/Music/startTraining.mp3";
    QTest::newRow("English") << 1 << "./DependFile/Music/startTraining_En.mp3";
    // Language 5 has no prompt files, so nothing may be queued on the player.
    QTest::newRow("no prompts") << 5 << "";
}

void TestSound::promptPlaysInTheInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, played);
    const auto restoreLanguage = switchedLanguage(language);
    QMediaPlayer *player = GameControl::getInstance()->promptPlayer();
    // Clears whatever an earlier row queued, so the URL checks below see only what this play call
    // set.
    player->setMedia(QMediaContent());

    SoundPrompts::play(QString::fromLatin1(SoundPrompts::StartTraining));
    // Stops the shared player on every return, so no prompt keeps playing into the next test.
    const auto stop = qScopeGuard([player] { player->stop(); });
    if (played.isEmpty()) {
        QCOMPARE(player->media().request().url(), QUrl());
        return;
    }
    // The expected path passes through cleanPath because the row's "./DependFile/..." joined onto
    // the install directory keeps its "./" part.
    QCOMPARE(player->media().request().url(), QUrl::fromLocalFile(QDir::cleanPath(path(played))));
    // It really plays, into the test's sound server.
    QTRY_VERIFY_WITH_TIMEOUT(player->mediaStatus() == QMediaPlayer::BufferedMedia
                                 || player->mediaStatus() == QMediaPlayer::EndOfMedia,
                             10000);
    QCOMPARE(player->error(), QMediaPlayer::NoError);
}

void TestSound::alarmLoopsCleanly_data()
{
    QTest::addColumn<QString>("file");
    // The alarm file names come from SoundPrompts itself, so the test checks the files that the
    // application actually plays.
    QTest::newRow("emergency") << QString::fromLatin1(SoundPrompts::EmergencyAlarm);
    QTest::newRow("spasm") << QString::fromLatin1(SoundPrompts::SpasmAlarm);
}

// The alarms are mono 16-bit PCM of a few seconds that start and end near
// silence, so that looping them does not click.
void TestSound::alarmLoopsCleanly()
{
    QFETCH(QString, file);
    const WavInfo wav = readWav(path(file));
    QVERIFY(wav.valid);
    QCOMPARE(wav.format, 1);
    QCOMPARE(wav.channels, 1);
    QCOMPARE(wav.bits, 16);
    // With one 16-bit channel, each sample is two bytes. At 44100 Hz, for example, 88200 samples
    // give 2.0 s.
    const int count = wav.samples.size() / 2;
    const double seconds = double(count) / wav.rate;
    QVERIFY2(seconds >= 1.0 && seconds <= 5.0, qPrintable(QString::number(seconds)));
    // Checks the first two and last two samples. Magnitudes below 500 out of 32767 mean the loop
    // seam jumps only slightly.
    for (int i : {0, 1, count - 2, count - 1})
        QVERIFY2(qAbs(sampleAt(wav, i)) < 500, qPrintable(QString::number(i)));
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = qMax(peak, qAbs(sampleAt(wav, i)));
    // A peak above 10000 rules out a file that is near-silent throughout, which would pass the
    // edge check trivially.
    QVERIFY(peak > 10000);
}

void TestSound::controllerReadsVolume_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("read");
    // 32768 is 50 % of 65536. Like every row below 100 %, it reads one more than the whole
    // percent, so 50 becomes 51.
    QTest::newRow("50 % reads 51") << "32768" << 51;
    QTest::newRow("0 % reads 1") << "0" << 1;
    QTest::newRow("0.5 % reads 1") << "327" << 1;
    // 655 / 65536 is 0.9994 %, a whole percent of 0, so it reads 1. 656 is just over 1 %, so it
    // reads 2.
    QTest::newRow("just below 1 % reads 1") << "655" << 1;
    QTest::newRow("just above 1 % reads 2") << "656" << 2;
    // 65536 would read 101 by the plus-one rule, but readings are capped at 100, even when the
    // sink is amplified to 150 %.
    QTest::newRow("100 % reads 100, not 101") << "65536" << 100;
    QTest::newRow("amplified to 150 % reads 100") << "98304" << 100;
}

void TestSound::controllerReadsVolume()
{
    QFETCH(QString, raw);
    QFETCH(int, read);
    SoundController controller;
    QVERIFY(controller.isAvailable());
    // The controller is made before the volume changes, so the reading must come from the server
    // at call time.
    QVERIFY(m_server->setVolume({raw}));
    QCOMPARE(controller.readVolume(), read);
}

void TestSound::controllerWritesVolume_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("read");
    // Expected raw values are value × 65536 / 100 rounded up. 1 gives 655.36 → 656, 33 gives
    // 21626.88 → 21627, and 99 gives 64880.64 → 64881.
    QTest::newRow("50") << 50 << 32768 << 51;
    QTest::newRow("1") << 1 << 656 << 2;
    QTest::newRow("33") << 33 << 21627 << 34;
    QTest::newRow("99") << 99 << 64881 << 100;
    QTest::newRow("100") << 100 << 65536 << 100;
    QTest::newRow("0 is silent, not muted") << 0 << 0 << 1;
    // Values are clamped into 0..100 before conversion, so 130 writes 65536 and -3 writes 0.
    QTest::newRow("above 100 is 100") << 130 << 65536 << 100;
    QTest::newRow("below 0, other than the mute values, is 0") << -3 << 0 << 1;
}

// Every value written reads back one higher (the dialog's rounding rule).
void TestSound::controllerWritesVolume()
{
    QFETCH(int, value);
    QFETCH(int, raw);
    QFETCH(int, read);
    SoundController controller;
    // Starts from an unrelated level with the sink unmuted, so every row must actually change the
    // sink and must not mute it.
    QVERIFY(m_server->setVolume({QStringLiteral("12345")}) && m_server->setMuted(false));
    QVERIFY(controller.writeVolume(value));
    // The null sink is stereo, and both channels must carry the same value.
    QCOMPARE(m_server->channelVolumes(), (QList<int>{raw, raw}));
    QCOMPARE(m_server->muteState(), QStringLiteral("Mute: no"));
    QCOMPARE(controller.readVolume(), read);
}

// The loudest channel takes the new volume, the others keep their share.
void TestSound::controllerKeepsBalance()
{
    SoundController controller;
    // Left is 50 % and right 25 %, so right holds half of the loudest channel.
    QVERIFY(m_server->setVolume({QStringLiteral("32768"), QStringLiteral("16384")}));
    QVERIFY(controller.writeVolume(80));
    const QList<int> volumes = m_server->channelVolumes();
    QCOMPARE(volumes.size(), 2);
    // 80 % of 65536 is 52428.8, rounded up to 52429. The quieter channel keeps half of that,
    // within 1 for rounding.
    QCOMPARE(volumes.at(0), 52429);
    QVERIFY2(qAbs(volumes.at(1) - volumes.at(0) / 2) <= 1, qPrintable(QString::number(volumes.at(1))));
}

void TestSound::controllerMutesAndUnmutes()
{
    SoundController controller;
    QVERIFY(m_server->setVolume({QStringLiteral("32768")}) && m_server->setMuted(false));
    bool muted = false;

    // Mute is a special argument to writeVolume, not a level. The sink's level must stay as it
    // was.
    QVERIFY(controller.writeVolume(SoundController::Mute));
    QCOMPARE(m_server->muteState(), QStringLiteral("Mute: yes"));
    QVERIFY(controller.isMuted(&muted) && muted);
    // 32768 still reads 51 while muted, so the dialog can show the level the sink will return to.
    QCOMPARE(controller.readVolume(), 51); // muting keeps the level

    QVERIFY(controller.writeVolume(SoundController::Unmute));
    QCOMPARE(m_server->muteState(), QStringLiteral("Mute: no"));
    QVERIFY(controller.isMuted(&muted) && !muted);
    // Unmuting brings back the untouched level on both channels.
    QCOMPARE(m_server->channelVolumes(), (QList<int>{32768, 32768}));
}

void TestSound::unreachableServerFailsFast_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("no server") << false;
    QTest::newRow("a server that never answers") << true;
}

// Without a server that answers, a controller made earlier fails each call,
// a new one says so and fails at once, and the dialog still opens and
// closes, showing the last confirmed volume. Nothing waits long: a call
// that hung would stop the test.
void TestSound::unreachableServerFailsFast()
{
    QFETCH(bool, silent);
    SoundController earlier;
    // This controller is created while the real server is still reachable.
    QVERIFY(earlier.isAvailable());
    QVERIFY(m_server->setVolume({QStringLiteral("32768")}));
    // Taken before the server becomes unreachable. The dialog must show this value when it can
    // read nothing.
    const int lastConfirmed = SoundDialog::lastConfirmedVolume();
    // Only this process's environment changes. PulseServer's pactl calls keep their own
    // environment and still reach the real server.
    qputenv("XDG_RUNTIME_DIR", (silent ? m_silentRuntime : m_emptyRuntime).toLocal8Bit());

    // 0 is the failure reading. A reachable sink never reads below 1.
    QCOMPARE(earlier.readVolume(), 0);
    QVERIFY(!earlier.writeVolume(70));
    QVERIFY(!earlier.writeVolume(SoundController::Mute));

    QTest::ignoreMessage(QtWarningMsg, NoServerMessage);
    SoundController later;
    QVERIFY(!later.isAvailable());
    bool muted = false;
    double level = 0.0;
    // Both out-parameter queries must report failure.
    QVERIFY(!later.isMuted(&muted) && !later.volumeLevel(&level));
    QCOMPARE(later.readVolume(), 0);
    QVERIFY(!later.writeVolume(SoundController::Unmute) && !later.writeVolume(40));

    QTest::ignoreMessage(QtWarningMsg, NoServerMessage);
    SoundDialog dialog;
    dialog.show();
    // The label shows the last confirmed value, not 0.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QString::number(lastConfirmed));
    // Confirming with no server must still close the dialog.
    confirm(dialog);
    QVERIFY(!dialog.isVisible());

    m_server->useAsClient();
    // The real sink still holds 32768, so none of the failed writes reached it.
    QCOMPARE(m_server->channelVolumes(), (QList<int>{32768, 32768}));
}

void TestSound::dialogConfirms_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("startMuted");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("confirmedRaw");
    QTest::addColumn<bool>("muted");

    QTest::newRow("50 % shows 51, confirming 51 sets 50 %") << "32768" << false << 0 << 51 << 32768 << false;
    // Showing 52 and confirming writes one less: 51 % is 33423.36, rounded up to 33424.
    QTest::newRow("one step up from 51 confirms 51 %") << "32768" << false << 1 << 52 << 33424 << false;
    // Showing 50 writes 49 %, which is 32112.64 → 32113.
    QTest::newRow("one step down from 51 confirms 49 %") << "32768" << false << -1 << 50 << 32113 << false;
    QTest::newRow("a muted output is unmuted on confirm") << "32768" << true << 0 << 51 << 32768 << false;
    // 656 shows 2, and three minus clicks give 1, then 0, then 0 again. Confirming 0 sets the sink
    // silent and also mutes it.
    QTest::newRow("down to 0 mutes; minus at 0 changes nothing") << "656" << false << -3 << 0 << 0 << true;
    // 65536 shows 100, and plus stays at 100. Confirming writes 99 %, which is 64881.
    QTest::newRow("plus at 100 changes nothing") << "65536" << false << 1 << 100 << 64881 << false;
}

void TestSound::dialogConfirms()
{
    QFETCH(QString, raw);
    QFETCH(bool, startMuted);
    QFETCH(int, steps);
    QFETCH(int, shown);
    QFETCH(int, confirmedRaw);
    QFETCH(bool, muted);
    QVERIFY(m_server->setVolume({raw}) && m_server->setMuted(startMuted));

    // A loudspeaker button as the title bar and the run page have.
    QPushButton loudspeaker;
    loudspeaker.setIcon(QIcon(QStringLiteral(":/DependFile/Source/gamedisplay/sound.png")));
    // VolumeState is expected to swap this button's icon to the muted picture once the confirmed
    // volume mutes the sink.
    VolumeState::instance()->follow(&loudspeaker);
    SoundDialog dialog;
    // Before show the label still holds its default, so the reading from the server happens when
    // the dialog is shown.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QStringLiteral("100"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("cancel_Btn"))->isHidden());
    dialog.show();
    // The sign of steps picks the button. With 0 steps the plus button is chosen but never
    // clicked.
    auto *button = dialog.findChild<QPushButton *>(steps < 0 ? QStringLiteral("minus_Btn") : QStringLiteral("plus_Btn"));
    for (int i = 0; i < qAbs(steps); ++i)
        button->click();
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QString::number(shown));
    // Label and slider must agree after button clicks.
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("slider"))->value(), shown);

    confirm(dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(SoundDialog::lastConfirmedVolume(), shown);
    QCOMPARE(m_server->channelVolumes(), (QList<int>{confirmedRaw, confirmedRaw}));
    QCOMPARE(m_server->muteState(), muted ? QStringLiteral("Mute: yes") : QStringLiteral("Mute: no"));
    // The loudspeaker is crossed out while the sound is off.
    const QImage shownPicture =
        loudspeaker.icon().pixmap(56).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage mutedPicture = QPixmap(QStringLiteral(":/DependFile/Source/gamedisplay/sound_muted.png"))
                                    .toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shownPicture == mutedPicture, muted);

    // Shown again, a dialog shows what was confirmed.
    SoundDialog again;
    again.show();
    QCOMPARE(again.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QString::number(shown));
}

void TestSound::dialogShowsLastConfirmedWhenSilent_data()
{
    QTest::addColumn<QString>("raw");
    QTest::newRow("0 %") << "0";
    QTest::newRow("0.5 %") << "327";
}

void TestSound::dialogShowsLastConfirmedWhenSilent()
{
    QFETCH(QString, raw);
    // 19661 is 30.0003 % of 65536, so the dialog shows 31. Confirming 31 writes 30 % back and
    // records 31.
    QVERIFY(m_server->setVolume({QStringLiteral("19661")})); // 30 %
    SoundDialog dialog;
    dialog.show();
    confirm(dialog);
    QCOMPARE(SoundDialog::lastConfirmedVolume(), 31);

    // Both rows read 1 from the server. A reading that low makes the dialog fall back to the last
    // confirmed 31.
    QVERIFY(m_server->setVolume({raw}));
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QStringLiteral("31"));
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("slider"))->value(), 31);
    QCOMPARE(SoundDialog::lastConfirmedVolume(), 31);
    dialog.close();

    // Under the console's style sheet; with VELMORANT_SOUND_RENDERS set the
    // dialog is also written there as PNG.
    const QString renders = qEnvironmentVariable("VELMORANT_SOUND_RENDERS");
    // The render happens only for the "0" row, so exactly one PNG is written per run, and only
    // when the variable names a directory.
    if (renders.isEmpty() || raw != QLatin1String("0"))
        return;
    QFile styleSheet(path(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    // Clears the style sheet on every exit path, so later tests draw without it.
    const auto restoreStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    dialog.show();
    // Waits until the window is on screen with the style sheet applied, so the grab shows the
    // styled dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab().save(QDir(renders).filePath(QStringLiteral("sounddialog.png")));
    dialog.close();
}

// Dragging writes each position at once; confirming then takes one off.
void TestSound::dialogSliderWritesAsItMoves()
{
    QVERIFY(m_server->setVolume({QStringLiteral("32768")}) && m_server->setMuted(false));
    SoundDialog dialog;
    dialog.show();
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("slider"));
    // QAbstractSlider emits sliderMoved only while the slider is down, so holding it down makes
    // the position change count as a user drag rather than a programmatic set.
    slider->setSliderDown(true);
    slider->setSliderPosition(40);
    slider->setSliderDown(false);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("value_Label"))->text(), QStringLiteral("40"));
    // A dragged position is written as it is, not minus one. 40 % of 65536 is 26214.4, rounded up
    // to 26215.
    QCOMPARE(m_server->channelVolumes(), (QList<int>{26215, 26215}));

    confirm(dialog);
    QCOMPARE(SoundDialog::lastConfirmedVolume(), 40);
    // Confirming the shown 40 writes 39 %, which is 25559.04 → 25560, while 40 is recorded as the
    // confirmed value.
    QCOMPARE(m_server->channelVolumes(), (QList<int>{25560, 25560}));
}

// Generates main(), which creates the application object and runs every private slot, with the
// init and cleanup slots around them.
QTEST_MAIN(TestSound)
#include "tst_sound.moc"
