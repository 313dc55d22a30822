/*
 * Checks how AudioManager turns play, mute and volume calls into what reaches the audio backend. A
 * RecordingBackend takes the place of the sound device and reads its clock from the fixture's
 * `now`, so a test moves time by setting that number and then reads Plays(), Calls() or Playing().
 * Mute settings travel through the player prefs, and NextRun() restarts the engine to show they
 * are read back. The last two tests leave the manager out and drive the clip loader and
 * SilentBackend directly.
 */
#include "audio/AudioManager.h"
#include "audio/SoundComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "support/TestEngine.h"
#include "support/TestServices.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using Cretavale::AudioManager;
using engine::audio::AudioClip;
using engine::audio::RecordingBackend;
using Call = RecordingBackend::Call;

class AudioManagerTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Install();
    }
    void TearDown() override
    {
        ServicesTest::TearDown();
        // Audio keeps the backend statically, and its clock lambda reads `now` through this
        // fixture, so it is taken out before the fixture dies.
        engine::audio::Audio::SetBackend(nullptr);
    }
    void Install()
    {
        // Each call starts an empty recording, but `now` is not reset with it.
        backend = std::make_shared<RecordingBackend>([this] { return now; });
        engine::audio::Audio::SetBackend(backend);
    }
    // A new run: the prefs go to their file and a new engine and manager start from it.
    void NextRun()
    {
        RestartEngine();
        // The new backend makes Plays() count from zero again, so assertions after NextRun() see
        // only the new run's sounds.
        Install();
    }
    std::vector<Call> Plays() const { return backend->Plays(); }

    double now = 0;
    std::shared_ptr<RecordingBackend> backend;
    // Tone takes a name, a frequency and a length in seconds. The lengths matter: the click is
    // over after 0.1 s, while the theme is still playing at the times the tests set.
    std::shared_ptr<const AudioClip> click = AudioClip::Tone("Click", 880, 0.1);
    std::shared_ptr<const AudioClip> theme = AudioClip::Tone("Theme", 220, 4);
    std::shared_ptr<const AudioClip> wind = AudioClip::Tone("Wind", 110, 2);
};

TEST_F(AudioManagerTest, AFirstRunPlaysEffectsAtOneAndMusicAtHalf)
{
    AudioManager::PlaySFX(click, 1);
    AudioManager::PlayBGS(theme);
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Click");
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].clip, "Theme");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(AudioManager::GetBGSName(), "Theme");
    // The sources sit on their named objects, kept across scene loads.
    auto& persistent = Engine().Scenes().DontDestroyOnLoadScene();
    EXPECT_EQ(AudioManager::GetInstance().sfxSource()->gameObject().name(), "AudioSFX");
    EXPECT_EQ(AudioManager::GetInstance().sfxSource()->gameObject().scene(), &persistent);
    EXPECT_EQ(AudioManager::GetInstance().bgsSource()->gameObject().scene(), &persistent);
}

TEST_F(AudioManagerTest, MutesPersistAcrossTwoManagerLifetimes)
{
    AudioManager::MuteBGS();
    AudioManager::MuteSFX();
    NextRun();
    EXPECT_TRUE(AudioManager::IsMuteBGS());
    EXPECT_TRUE(AudioManager::IsMuteSFX());
    EXPECT_TRUE(AudioManager::IsMute());
    AudioManager::PlaySFX(click, 1); // muted effects play nothing
    AudioManager::PlayBGS(theme);
    // The single play is the music: muted effects never reach the backend, whereas muted music is
    // started at volume zero, and unmuting then sends 0.5.
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.0f);
    AudioManager::UnmuteBGS();
    EXPECT_FLOAT_EQ(backend->Calls().back().volume, 0.5f);

    // The settings' switch persists though it passes no persistence.
    AudioManager::ToggleMuteBGS();
    // Effects are still muted from the first run here, and the next run finds them muted too, so
    // this toggle left no unmuted setting in the prefs.
    AudioManager::ToggleMuteSFX(false);
    NextRun();
    EXPECT_TRUE(AudioManager::IsMuteBGS());
    EXPECT_TRUE(AudioManager::IsMuteSFX());
    EXPECT_FALSE(AudioManager::GetInstance().IsMusicEnabled());
    AudioManager::GetInstance().TurnMusicOn();
    NextRun();
    EXPECT_TRUE(AudioManager::GetInstance().IsMusicEnabled());
}

TEST_F(AudioManagerTest, TheTrackPlayingGoesOnUnlessForced)
{
    AudioManager::PlayBGS(theme);
    now = 1.5;
    // The same clip is already playing, so this adds no play and the source's position runs on to
    // 1.5 instead of returning to 0.
    AudioManager::PlayBGS(theme);
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_NEAR(AudioManager::GetInstance().bgsSource()->time(), 1.5, 1e-9);
    // The third argument is the force flag: the track starts again at `now` = 1.5, which the pause
    // position below is measured from.
    AudioManager::PlayBGS(theme, true, true, true);
    EXPECT_EQ(Plays().size(), 2u);

    // Paused, it hands back where it was; asked for again it starts there.
    now = 2.25;
    // Restarted at 1.5 and paused at 2.25, the track stands at 0.75.
    float at = AudioManager::PauseBGS();
    EXPECT_NEAR(at, 0.75, 1e-6);
    EXPECT_FALSE(AudioManager::GetInstance().bgsSource()->isPlaying());
    // Force is false, yet this plays because the paused source no longer counts as playing; the
    // last argument becomes the start position.
    AudioManager::PlayBGS(theme, true, false, true, at);
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_NEAR(Plays()[2].start, 0.75, 1e-6);
}

TEST_F(AudioManagerTest, MusicByNameLoadsTheShippedClipAndForceMeansForce)
{
    AudioManager::PlayBGS(std::string("MuseumMusic"));
    AudioManager::PlayBGS(std::string("MuseumMusic"));
    EXPECT_EQ(Plays().size(), 1u);
    AudioManager::PlayBGS(std::string("MuseumMusic"), true, true);
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_EQ(AudioManager::GetBGSName(), "MuseumMusic");
    EXPECT_EQ(AudioManager::GetInstance().bgsSource()->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());

    engine::ScopedLogCapture log;
    // A name that yields no clip logs a warning and adds no play; the second name tries to climb
    // out of the audio folder.
    AudioManager::PlayBGS(std::string("NoSuchTrack"));
    AudioManager::PlayBGS(std::string("../../CMakeLists"));
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_TRUE(log.Contains("No audio clip", engine::LogLevel::Warning));
}

TEST_F(AudioManagerTest, MutingEffectsStopsTheAmbienceAndUnmutingRestartsItAtTheEffectsVolume)
{
    AudioManager::SetSFXVolume(0.8f);
    AudioManager::PlayAmb(wind, 0.5f);
    ASSERT_EQ(Plays().size(), 1u);
    // The effects volume and the call's own volume multiply: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.4f);
    int muted = 0;
    // The callback is static and captures a local by reference, so it is cleared at the end of the
    // test.
    AudioManager::onMuteSFX = [&] { ++muted; };
    AudioManager::MuteSFX();
    EXPECT_FALSE(AudioManager::GetInstance().ambSource()->isPlaying());
    EXPECT_EQ(muted, 1);
    AudioManager::UnmuteSFX();
    ASSERT_EQ(Plays().size(), 2u);
    // The restart uses the effects volume alone, 0.8; the 0.5 given to PlayAmb is not applied
    // again.
    EXPECT_FLOAT_EQ(Plays()[1].volume, 0.8f);
    EXPECT_TRUE(Plays()[1].loop);
    AudioManager::onMuteSFX = nullptr;
}

TEST_F(AudioManagerTest, EventsMasterSwitchAndOneShotsThatMix)
{
    int mutes = 0, unmutes = 0;
    auto a = AudioManager::OnBgMute().Subscribe([&] { ++mutes; });
    auto b = AudioManager::OnBgUnmute().Subscribe([&] { ++unmutes; });
    AudioManager::GetInstance().TurnMusicOff();
    AudioManager::GetInstance().TurnMusicOn();
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(unmutes, 1);

    // Mute() without a suffix works on the master volume, not on the separate music and effects
    // mutes.
    AudioManager::Mute();
    EXPECT_FLOAT_EQ(engine::audio::Audio::MasterVolume(), 0.0f);
    AudioManager::Unmute();
    EXPECT_FLOAT_EQ(engine::audio::Audio::MasterVolume(), 1.0f);

    AudioManager::PlaySFX(click, 1);
    AudioManager::PlaySFX(click, 0.5f);
    // The second click does not cut off the first: both are playing at time 0. At `now` = 1 both
    // 0.1 s clips have run out.
    EXPECT_EQ(backend->Playing().size(), 2u);
    EXPECT_TRUE(AudioManager::isSFXPlaying());
    now = 1;
    EXPECT_FALSE(AudioManager::isSFXPlaying());
}

TEST_F(AudioManagerTest, ButtonsPlayTheirClickWhenPressed)
{
    auto* canvas = engine::ui::UiBuilder::CreateCanvas("Canvas");
    auto* button = engine::ui::UiBuilder::CreateButton(canvas->gameObject(), "Button", "Tap");
    auto* sound = button->gameObject().AddComponent<Cretavale::ButtonSFXController>();
    sound->buttonClickClip = AudioManager::LoadClip("Audio/ButtonClick");
    ASSERT_NE(sound->buttonClickClip, nullptr);
    Step();
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*button));
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clip, "ButtonClick");
    // Passing false keeps the sound from playing, so the count stays at the one from the press.
    sound->PlayButtonSound(false);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST(AudioClipTest, ShippedClipsLoadAndDamagedFilesAreRefused)
{
    for (const char* name : {"Audio/OpenModal", "Audio/ButtonClick", "Audio/MuseumMusic"})
    {
        auto clip = engine::audio::Audio::LoadClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.01) << name;
    }
    // The size after RIFF stays zero, and the good file still loads, so the failures below come
    // from the chunks alone.
    auto riff = [](std::vector<uint8_t> body) {
        std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    std::vector<uint8_t> format = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0,
                                   0x88, 0x58, 1, 0, 2, 0, 16, 0};
    std::vector<uint8_t> good = format;
    good.insert(good.end(), {'d', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 2, 0});
    EXPECT_EQ(AudioClip::FromWav("ok", riff(good))->frames(), 2u);

    // The data chunk claims 0xFFFF bytes but only two follow.
    std::vector<uint8_t> longChunk = format;
    longChunk.insert(longChunk.end(), {'d', 'a', 't', 'a', 0xFF, 0xFF, 0, 0, 1, 0});
    std::vector<uint8_t> dataFirst = {'d', 'a', 't', 'a', 2, 0, 0, 0, 1, 0};
    std::vector<uint8_t> floatFormat = format;
    // Index 8 is the first byte after the chunk's four-letter name and four-byte size, where the
    // sample format is given.
    floatFormat[8] = 3;
    // In order: no RIFF header, a chunk longer than the file, data without a format, an
    // unsupported sample format, and a format without data.
    for (const auto& bytes : {std::vector<uint8_t>{'n', 'o', 'p', 'e'}, riff(longChunk), riff(dataFirst), riff(floatFormat),
                              riff(format)})
        EXPECT_THROW(AudioClip::FromWav("bad", bytes), std::runtime_error);
}

} // namespace

namespace
{

TEST(AudioBackendTest, FinishedSoundsAreForgottenAndLoopsPlayOn)
{
    double now = 0;
    engine::audio::SilentBackend backend([&] { return now; });
    auto shortClip = AudioClip::Tone("Tick", 1000, 0.05);
    auto loop = backend.Play(AudioClip::Tone("Loop", 200, 1), 1, true, 0);
    // Each tick lasts 0.05 s and the clock moves 0.1 s per round, so every tick has ended before
    // the next starts; at most the loop and one tick may remain.
    for (int i = 0; i < 1000; ++i)
    {
        backend.Play(shortClip, 1, false, 0);
        now += 0.1;
    }
    EXPECT_LE(backend.Playing().size(), 2u);
    EXPECT_TRUE(backend.IsPlaying(loop));
    // The loop is 1 s long, so its position is the elapsed time modulo 1; taking fmod of `now`
    // itself includes the rounding gathered over 1000 additions.
    EXPECT_NEAR(backend.Position(loop), std::fmod(now, 1.0), 1e-9);
}

} // namespace
