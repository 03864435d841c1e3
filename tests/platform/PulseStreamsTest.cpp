// The game's two streams on a private PulseAudio server (a null sink): corked in
// silence and uncorked by the next sound on the one connection, made anew when the
// server comes back, and nothing the game's thread calls waits for a server that
// has stopped or never answers. The server's own list of sink inputs says what it
// sees of them.
#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/WaitFor.h"
#include "platform/PrivatePulse.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/PulseLibrary.h"
#include "platform/audio/PulseStreams.h"
#include "platform/audio/SdlLibrary.h"

namespace {

using platform::audio::OutputMixer;
using platform::audio::PulseStreams;
using platform_test::PrivatePulse;
using platform_test::WaitFor;
using Which = PulseStreams::Which;
using Link = PulseStreams::Link;

constexpr std::uint64_t kQuietFrames = platform::audio::kDeviceRate;  // a second, as the game waits

bool PulseAudioInstalled() { return std::system("command -v pulseaudio >/dev/null && command -v pactl >/dev/null") == 0; }

// The mixer the game's streams play, and the streams on whatever server
// PULSE_SERVER names, set up as the game sets them up.
class GameStreams {
public:
    GameStreams() {
        platform::audio::Sound tone;
        for (int i = 0; i < 4410; ++i) {
            const auto sample = static_cast<std::int16_t>(i % 100 < 50 ? 6000 : -6000);
            tone.samples.insert(tone.samples.end(), {sample, sample});
        }
        sound_ = mixer_.AddSound(std::move(tone));
        streams_ = PulseStreams::Connect(
            {"effects", platform::audio::kEffectBufferFrames, 0, &MixEffects, &mixer_,
             [this] { return mixer_.EffectsQuietFrames() >= kQuietFrames; }, {}},
            {"music", 2 * platform::audio::kMusicBufferFrames, platform::audio::kMusicBufferFrames, &MixMusic, &mixer_,
             [this] { return mixer_.MusicQuietFrames() >= kQuietFrames; }, [this] { return musicWanted.load(); }},
            [this] { ++noServerVerdicts; });
    }

    PulseStreams& Streams() { return *streams_; }
    std::unique_ptr<PulseStreams> Release() { return std::move(streams_); }
    OutputMixer& Mixer() { return mixer_; }
    // Plays the tone as the game plays a sound: the mixer's request, then the start.
    std::uint32_t PlayEffect() {
        const std::uint32_t serial = mixer_.PlayEffect(sound_, false);
        streams_->Start(Which::Effects);
        return serial;
    }
    bool EffectTaken(std::uint32_t serial) const { return !mixer_.EffectSounding(serial); }

    std::atomic<bool> musicWanted{false};
    // How often the streams have said that no server answered: the game plays another
    // way, and says so in one line, each time.
    std::atomic<int> noServerVerdicts{0};

private:
    static void MixEffects(void* mixer, std::int16_t* out, std::size_t frames) {
        static_cast<OutputMixer*>(mixer)->MixEffects(out, frames);
    }
    static void MixMusic(void* mixer, std::int16_t* out, std::size_t frames) {
        static_cast<OutputMixer*>(mixer)->MixMusic(out, frames);
    }

    OutputMixer mixer_{32768};
    std::uint32_t sound_ = 0;
    std::unique_ptr<PulseStreams> streams_;
};

// What the server says of one of the game's streams: absent, corked or running.
enum class OnServer { Absent, Corked, Running };

OnServer StreamOnServer(const PrivatePulse& server, const std::string& name) {
    std::istringstream list(server.Pactl("list sink-inputs"));
    std::string line;
    enum { Unsaid, Yes, No } corked = Unsaid;
    bool ours = false, named = false;
    const auto judged = [&] {
        if (!ours || !named || corked == Unsaid) return OnServer::Absent;
        return corked == Yes ? OnServer::Corked : OnServer::Running;
    };
    while (std::getline(list, line)) {
        if (line.rfind("Sink Input #", 0) == 0) {
            if (judged() != OnServer::Absent) return judged();
            corked = Unsaid;
            ours = named = false;
        }
        if (line.find("Corked: yes") != std::string::npos) corked = Yes;
        if (line.find("Corked: no") != std::string::npos) corked = No;
        if (line.find("application.name = \"Zentrova\"") != std::string::npos) ours = true;
        if (line.find("media.name = \"" + name + "\"") != std::string::npos) named = true;
    }
    return judged();
}

int SinkInputsOnServer(const PrivatePulse& server) {
    std::istringstream list(server.Pactl("list short sink-inputs"));
    std::string line;
    int count = 0;
    while (std::getline(list, line)) count += line.empty() ? 0 : 1;
    return count;
}

class PulseStreamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PulseAudioInstalled()) GTEST_SKIP() << "pulseaudio and pactl are not installed (scripts/install-deps.sh)";
        ASSERT_TRUE(server.Start());
    }
    // Connects and waits until the server lists both streams, corked.
    void Connect() {
        game = std::make_unique<GameStreams>();
        ASSERT_TRUE(WaitFor([&] { return game->Streams().State() == Link::Ready; }));
        for (const char* name : {"effects", "music"}) {
            ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, name) == OnServer::Corked; }))
                << name << " was not made corked";
        }
    }

    PrivatePulse server;
    std::unique_ptr<GameStreams> game;
};

TEST_F(PulseStreamsTest, ASoundAfterASilenceIsPlayedByTheStreamItHadCorked) {
    Connect();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t serial = game->PlayEffect();
        ASSERT_TRUE(WaitFor([&] { return game->EffectTaken(serial); })) << "the server never asked for the sound";
        // Left running once quiet, it would keep the server (and the game) busy.
        ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "effects") == OnServer::Corked; }))
            << "the effects stream ran on in silence";
        EXPECT_FALSE(game->Streams().CountsOf(Which::Effects).running);
    }
    // One stream all along, started again three times: no new connection, no new stream.
    EXPECT_EQ(game->Streams().CountsOf(Which::Effects).made, 1u);
    EXPECT_EQ(game->Streams().CountsOf(Which::Effects).uncorks, 3u);
    EXPECT_EQ(SinkInputsOnServer(server), 2);
    EXPECT_EQ(game->Streams().CountsOf(Which::Music).uncorks, 0u);  // no music asked for
}

TEST_F(PulseStreamsTest, AStartIsNeverLostWhileTheSoundThreadLooksOrTakesOtherPosts) {
    Connect();
    // Asked for when the stream has been quiet a little longer than the second it
    // waits, somewhere in the half second between two looks at it.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t serial = game->PlayEffect();
        ASSERT_TRUE(WaitFor([&] { return game->EffectTaken(serial); })) << "a start was lost";
        const std::uint64_t aim = kQuietFrames + static_cast<std::uint64_t>(round) * 4410;
        ASSERT_TRUE(WaitFor([&] {
            return game->Mixer().EffectsQuietFrames() >= aim || !game->Streams().CountsOf(Which::Effects).running;
        }));
    }
    // Asked for of a corked stream right after another post (the music let go, then
    // a sound, as a game starts), while the sound thread may be taking the first.
    for (const int gapUs : {0, 50, 300, 1000}) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << gapUs << " us, round " << round);
            ASSERT_TRUE(WaitFor([&] { return !game->Streams().CountsOf(Which::Effects).running; }));
            game->Streams().Watch();
            std::this_thread::sleep_for(std::chrono::microseconds(gapUs));
            const std::uint32_t serial = game->PlayEffect();
            ASSERT_TRUE(WaitFor([&] { return game->EffectTaken(serial); })) << "a start was lost";
        }
    }
}

TEST_F(PulseStreamsTest, WantedMusicRunsOnThroughAQuietPassageAndIsCorkedOnceNoLongerWanted) {
    Connect();
    game->musicWanted = true;
    game->Streams().Start(Which::Music);
    // Nothing is rendered: the stream plays silence, well past the quiet that corks
    // a stream nobody wants.
    ASSERT_TRUE(WaitFor([&] { return game->Mixer().MusicQuietFrames() >= 3 * kQuietFrames; }));
    EXPECT_TRUE(game->Streams().CountsOf(Which::Music).running);
    EXPECT_EQ(StreamOnServer(server, "music"), OnServer::Running);

    game->musicWanted = false;
    game->Streams().Watch();
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "music") == OnServer::Corked; }))
        << "music no longer wanted ran on in silence";
}

TEST_F(PulseStreamsTest, AfterTheServerIsKilledAndStartedAgainTheStreamsAreMadeAnewAndWantedMusicRuns) {
    Connect();
    game->musicWanted = true;
    game->Streams().Start(Which::Music);
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "music") == OnServer::Running; }));

    server.Kill();
    ASSERT_TRUE(WaitFor([&] { return game->Streams().State() == Link::Lost; }));
    ASSERT_TRUE(server.Start());
    // The music is still wanted: it runs again without being asked.
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "music") == OnServer::Running; }))
        << "the music did not come back";
    EXPECT_EQ(game->Streams().CountsOf(Which::Music).made, 2u);

    // The effects come back at the next sound, and the new stream is corked again in silence.
    const std::uint32_t serial = game->PlayEffect();
    ASSERT_TRUE(WaitFor([&] { return game->EffectTaken(serial); }));
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "effects") == OnServer::Corked; }))
        << "the stream made anew ran on in silence";
    EXPECT_EQ(game->Streams().CountsOf(Which::Effects).made, 2u);
}

TEST_F(PulseStreamsTest, StreamsTheServerDropsWithTheirSinkAreMadeAnewOnTheNextOne) {
    Connect();
    // The only sink goes (a headset unplugged), and its streams with it; one comes back.
    server.Pactl("unload-module module-null-sink");
    server.Pactl("load-module module-null-sink sink_name=zentrova_null rate=44100");
    ASSERT_TRUE(WaitFor([&] { return game->Streams().CountsOf(Which::Effects).made >= 2; }));
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "effects") == OnServer::Corked; }));
    const std::uint32_t serial = game->PlayEffect();
    ASSERT_TRUE(WaitFor([&] { return game->EffectTaken(serial); }));
    ASSERT_TRUE(WaitFor([&] { return StreamOnServer(server, "effects") == OnServer::Corked; }))
        << "the stream made anew ran on in silence";
}

TEST(PulseStreamsServerTest, NoServerAtAllIsToldSoTheGameCanPlayAnotherWay) {
    setenv("PULSE_SERVER", "unix:/nonexistent/zentrova/native", 1);
    GameStreams game;
    ASSERT_TRUE(WaitFor([&] { return game.Streams().State() == Link::NoServer; }));
    game.Release().reset();  // the sound thread has ended, whatever it was still doing
    EXPECT_EQ(game.noServerVerdicts, 1);
}

// Runs the game thread's whole use of the streams (connect, sounds, music no longer
// wanted, the end) on a thread, and says whether it was over within a generous
// deadline; a hang would be seconds to for ever.
bool GameThreadGoesOn(const std::function<void()>& setUp) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done, setUp] {
        setUp();
        auto game = std::make_unique<GameStreams>();
        game->PlayEffect();
        game->musicWanted = true;
        game->Streams().Start(Which::Music);
        game->musicWanted = false;
        game->Streams().Watch();
        game.reset();
        *done = true;
    }).detach();
    return WaitFor([&] { return done->load(); }, std::chrono::seconds(20));
}

TEST(PulseStreamsServerTest, NothingTheGameThreadDoesWaitsForAServerThatHasStoppedOrNeverAnswers) {
    if (!PulseAudioInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
    {
        SCOPED_TRACE("a server stopped before the game starts");
        PrivatePulse server;
        ASSERT_TRUE(server.Start());
        server.Stop();
        EXPECT_TRUE(GameThreadGoesOn([] {}));
        server.Continue();
    }
    {
        SCOPED_TRACE("a server stopped while the game plays");
        PrivatePulse server;
        ASSERT_TRUE(server.Start());
        EXPECT_TRUE(GameThreadGoesOn([&server] {
            GameStreams connected;
            WaitFor([&] { return connected.Streams().State() == Link::Ready; });
            server.Stop();
        }));
        server.Continue();
    }
    {
        SCOPED_TRACE("a socket that never answers");
        platform_test::SilentSocket silent;
        ASSERT_TRUE(silent.Listening());
        EXPECT_TRUE(GameThreadGoesOn([] {}));
    }
}

TEST(PulseLibraryTest, ALibraryThatLacksAnyOneFunctionIsNotUsed) {
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    std::vector<std::string> names;
#define ZENTROVA_PULSE_NAME(name) names.push_back(#name);
    ZENTROVA_PULSE_FUNCTIONS(ZENTROVA_PULSE_NAME)
#undef ZENTROVA_PULSE_NAME
    platform::audio::PulseLibrary table{};
    std::string missing;
    EXPECT_TRUE(platform::audio::FindPulseFunctions([&](const char* name) { return dlsym(library, name); }, table, &missing));
    for (const std::string& lacking : names) {
        SCOPED_TRACE(lacking);
        missing.clear();
        const auto find = [&](const char* name) { return lacking == name ? nullptr : dlsym(library, name); };
        EXPECT_FALSE(platform::audio::FindPulseFunctions(find, table, &missing));
        EXPECT_EQ(missing, lacking);
    }
}

// What the plain runtime packages (libpulse0, libsdl2-2.0-0) have: the versioned
// names. The unversioned ones come only with the development packages.
TEST(PulseLibraryTest, TheSoundLibrariesAreLoadedByTheNamesTheRuntimePackagesHave) {
    ASSERT_NE(platform::audio::Pulse(), nullptr);
    ASSERT_NE(platform::audio::Sdl(), nullptr);
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    const auto loadedAs = [&](const std::string& name) {
        return std::any_of(loaded.begin(), loaded.end(), [&](const std::string& path) {
            return path.size() >= name.size() + 1 && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0;
        });
    };
    for (const char* name : {"libpulse.so.0", "libSDL2-2.0.so.0"}) EXPECT_TRUE(loadedAs(name)) << name;
    for (const char* name : {"libpulse.so", "libSDL2.so", "libSDL2-2.0.so"}) EXPECT_FALSE(loadedAs(name)) << name;
}

}  // namespace
