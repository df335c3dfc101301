// The sound player: a source per sound with the player volume, play and stop by exact name,
// fades on the scaled clock, and the background-music switch.
#include "ui/audio_manager.h"
#include "persistence/save_load_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace platform;
using testing_support::TestWorld;

namespace shell_tests {
namespace {

// Every sound made here shares one clip, since the static is built on the first call and reused.
// Tests therefore tell sounds apart by name, index or source, not by clip.
Sound Make(std::string name, float volume, bool loop = false, float pitch = 1) {
    Sound s;
    s.name = std::move(name);
    s.volume = volume;
    s.loop = loop;
    s.pitch = pitch;
    // Long enough to keep playing through every fade below.
    static const AudioClipPtr clip = Synth::Tone("tone", 440, 4, 0.3f);
    s.clip = clip;
    return s;
}

// Holds a world and a handle to the one player in its scene. Each test calls Load before touching
// `audio`, and may call it again for a fresh player in the same world.
class Audio : public ::testing::Test {
protected:
    TestWorld world;
    Ref<AudioManager> audio;

    /// A scene whose only object is a sound player with `sounds`, woken as a loaded scene is.
    void Load(std::vector<Sound> sounds) {
        // The list is filled inside the scene builder because the player makes its sources from it
        // when the scene wakes. Sounds added afterwards would miss that step.
        world.LoadScene(1, "Audio", [this, sounds](Scene& s) {
            AudioManager& am = s.CreateObject("AudioManager").AddComponent<AudioManager>();
            am.sounds = sounds;
            audio = am;
        });
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still run
        // on.
        ASSERT_TRUE(audio);
    }
    Sound& S(size_t i) { return audio->sounds[i]; }
    // The source exists only once Load has woken the scene. The reference belongs to that scene's
    // player, so fetch it again after another Load.
    AudioSource& Src(size_t i) { return *audio->sounds[i].source; }

    /// Every distinct volume the source takes while frames run for `seconds` of game time,
    /// starting with the current one.
    std::vector<float> VolumesOver(AudioSource& source, float seconds) {
        // Repeats are collapsed but any change at all is recorded, so a fade that takes one step
        // too many makes the list longer and fails the size check in ExpectVolumes. The loop ends
        // on game time, so the time scale must be above 0 here.
        std::vector<float> seen{source.volume()};
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            world.Step();
            if (source.volume() != seen.back()) seen.push_back(source.volume());
        }
        return seen;
    }
};

// Counts in units of 0.05 with both ends included, in either direction: Steps(1, 3) gives 0.05,
// 0.10, 0.15 and Steps(5, 0) gives 0.25 down to 0.
std::vector<float> Steps(int from, int to) {
    std::vector<float> v;
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i)
        v.push_back(0.05f * static_cast<float>(i));
    return v;
}

void ExpectVolumes(const std::vector<float>& got, const std::vector<float>& want) {
    // Must stop here on a mismatch, as the loop below indexes both lists by the length of `got`.
    // The tolerance there absorbs the rounding of repeated 0.05 steps.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "step " << i;
}

TEST_F(Audio, EachSoundGetsASourceWithTheStoredPlayerVolumeApplied) {
    // Stored before Load because the sources take their volume as the scene wakes: 0.8 × 0.5 = 0.4
    // and 0.4 × 0.5 = 0.2.
    SaveLoadManager::SetSoundVolume(0.5f);
    Load({Make("music", 0.8f, true, 0.9f), Make("click", 0.4f)});
    const auto sources = audio->sceneObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], S(0).source.get()) << "one source per sound, in list order";
    EXPECT_EQ(sources[1], S(1).source.get());
    EXPECT_NEAR(Src(0).volume(), 0.4f, 1e-6f);
    EXPECT_NEAR(Src(1).volume(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(Src(0).pitch(), 0.9f);
    EXPECT_TRUE(Src(0).loop());
    EXPECT_FALSE(Src(1).loop());
    EXPECT_EQ(Src(0).clip(), S(0).clip);
    world.Step();
    EXPECT_FALSE(Src(0).isPlaying()) << "nothing plays until asked for";

    SaveLoadManager::SetSoundVolume(0.25f);
    // The new level is worked out from the sound's own volume, not from the source's present one:
    // 0.8 × 0.25 = 0.2, where scaling the current 0.4 would give 0.1.
    audio->ChangeVolume();
    EXPECT_NEAR(Src(0).volume(), 0.2f, 1e-6f);
    EXPECT_NEAR(Src(1).volume(), 0.1f, 1e-6f);
}

TEST_F(Audio, NamesAreExactAndTheFirstSoundOfANameIsUsed) {
    Load({Make("click", 1), Make("click", 1), Make("other", 1)});
    for (const char* unknown : {"Click", "click ", "", "missing"}) {
        audio->Play(unknown);
        audio->FadeIn(unknown);
        audio->FadeOut(unknown);
        audio->Stop(unknown);
    }
    // Ten frames are longer than one fade step of 0.1 s, so a fade started by mistake would have
    // moved a volume by now.
    world.Step(10);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Src(i).isPlaying()) << i;
        EXPECT_FLOAT_EQ(Src(i).volume(), 1) << i;
    }
    audio->Play("click");
    EXPECT_TRUE(Src(0).isPlaying());
    EXPECT_FALSE(Src(1).isPlaying());
    // Thirty frames are about 0.5 s of playback, far enough in that a restart, which leaves only
    // about one frame on the clock, is unmistakable.
    world.Step(30);
    const float into = Src(0).time();
    EXPECT_GT(into, 0.4f);
    audio->Play("click");
    world.Step();
    EXPECT_LT(Src(0).time(), into) << "play starts over from the beginning";
    audio->Stop("click");
    EXPECT_FALSE(Src(0).isPlaying());
    audio->Stop("click");  // not playing: nothing happens
    EXPECT_FALSE(Src(0).isPlaying());
}

TEST_F(Audio, FadeInRisesByFiveHundredthsEveryTenthOfAScaledSecond) {
    struct Case {
        float volume;
        int lastStep;  // the fade ends at lastStep × 0.05
    };
    // A fade steps until it reaches or passes the sound's volume and is not trimmed to it: 0.12
    // goes 0.05, 0.10, 0.15 and ends on step 3, just as 0.15 does.
    for (Case c : {Case{1, 20}, Case{0.12f, 3}, Case{0.15f, 3}, Case{0.05f, 1}, Case{0.7f, 14}}) {
        SCOPED_TRACE(c.volume);
        SaveLoadManager::SetSoundVolume(0.5f);  // not applied to a fade
        Load({Make("music", c.volume, true)});
        audio->FadeIn("music");
        EXPECT_TRUE(Src(0).isPlaying());
        EXPECT_FLOAT_EQ(Src(0).volume(), 0.05f) << "the first step is at once";
        EXPECT_TRUE(S(0).isFadingIn);
        EXPECT_FALSE(S(0).isFadingOut);
        // The first step has already happened, so the fade needs lastStep - 1 more tenths of a
        // second. The extra time shows that it then stays put.
        ExpectVolumes(VolumesOver(Src(0), 0.1f * c.lastStep + 1), Steps(1, c.lastStep));
        EXPECT_TRUE(S(0).isFadingIn) << "the flag keeps its last value";
    }
}

TEST_F(Audio, FadesRunOnTheScaledClock) {
    Load({Make("music", 1, true)});
    audio->FadeIn("music");
    // Six frames of 1/60 s are 0.1 s: one step each.
    world.Step(7);
    EXPECT_NEAR(Src(0).volume(), 0.10f, 1e-6f);
    Time::SetTimeScale(0);
    world.Step(120);
    EXPECT_NEAR(Src(0).volume(), 0.10f, 1e-6f) << "paused, the fade waits";
    Time::SetTimeScale(2);
    world.Step(30);  // 1 s of game time: about ten steps
    // 0.10 plus ten steps of 0.05 is 0.60. One step of slack is allowed because the pause fell
    // partway through an interval.
    EXPECT_NEAR(Src(0).volume(), 0.60f, 0.05f + 1e-6f);
}

TEST_F(Audio, FadeOutStopsAtSilenceAndTheSourceKeepsPlaying) {
    Load({Make("music", 0.3f, true)});
    audio->Play("music");
    audio->FadeOut("music");
    EXPECT_NEAR(Src(0).volume(), 0.25f, 1e-6f) << "the first step is at once";
    EXPECT_TRUE(S(0).isFadingOut);
    // The list starts at 0.25 because that step was taken inside FadeOut itself.
    ExpectVolumes(VolumesOver(Src(0), 2), Steps(5, 0));
    EXPECT_EQ(Src(0).volume(), 0.f) << "never below 0";
    EXPECT_TRUE(Src(0).isPlaying());

    // From a level that is not a multiple of the step: the last step lands on 0.
    Src(0).SetVolume(0.12f);
    audio->FadeOut("music");
    const std::vector<float> seen = VolumesOver(Src(0), 1);
    // 0.12 drops to 0.07 at once, then 0.02, and the next step is held at 0 instead of reaching
    // -0.03.
    ExpectVolumes(seen, {0.07f, 0.02f, 0});
}

TEST_F(Audio, AFadeInDuringAFadeOutEndsItAndTheOtherWayRound) {
    Load({Make("music", 0.5f, true)});
    audio->Play("music");
    audio->FadeOut("music");
    // 0.45 at once, 0.40 after 0.1 s and 0.35 after 0.2 s, which is twelve frames plus one to
    // spare.
    world.Step(13);  // three steps down: 0.35
    EXPECT_NEAR(Src(0).volume(), 0.35f, 1e-6f);
    // A fade-in starts again from 0.05 whatever the level was, so the volume falls from 0.35
    // before it climbs to 0.5.
    audio->FadeIn("music");
    EXPECT_FALSE(S(0).isFadingOut);
    EXPECT_TRUE(S(0).isFadingIn);
    // The fade-out's next step finds its flag cleared; only the fade-in moves the level.
    ExpectVolumes(VolumesOver(Src(0), 1.5f), Steps(1, 10));

    audio->FadeIn("music");
    world.Step(13);
    EXPECT_NEAR(Src(0).volume(), 0.15f, 1e-6f);
    // A fade-out, unlike a fade-in, goes on from the current level: 0.15 becomes 0.10 at once, not
    // 0.45.
    audio->FadeOut("music");
    EXPECT_FALSE(S(0).isFadingIn);
    const std::vector<float> down = VolumesOver(Src(0), 1.5f);
    ExpectVolumes(down, {0.10f, 0.05f, 0});
    EXPECT_TRUE(Src(0).isPlaying());
}

class Background : public Audio {
protected:
    void SetUp() override {
        // The order matters: tests reach the two default tracks as Src(0) and Src(1), and "x" as
        // Src(2).
        Load({Make("backgroundMusic1", 0.3f, true), Make("backgroundMusic2", 0.3f, true),
              Make("x", 0.3f, true), Make("y", 0.3f, true)});
    }
    // Looks at the first sound of that name. An unknown name also gives false, so a false result
    // does not prove the sound is in the list.
    bool Plays(const char* name) {
        for (const Sound& s : audio->sounds)
            if (s.name == name) return s.source->isPlaying();
        return false;
    }
};

TEST_F(Background, ANamedTrackReplacesTheCurrentOneAndTheSameNameDoesNothing) {
    audio->setBackgroundSound(false, "x");
    EXPECT_EQ(audio->currentBackground, "x");
    EXPECT_TRUE(Plays("x"));
    world.Step(30);
    const float into = Src(2).time();
    audio->setBackgroundSound(false, "x");
    world.Step();
    EXPECT_GT(Src(2).time(), into) << "not started again";

    audio->setBackgroundSound(false, "y");
    EXPECT_FALSE(Plays("x"));
    EXPECT_TRUE(Plays("y"));
    EXPECT_EQ(audio->currentBackground, "y");
}

TEST_F(Background, TheDefaultPicksOneOfTheTwoTracksAtRandom) {
    audio->setBackgroundSound(false, "x");
    audio->setBackgroundSound(true, "backgroundMusic");
    EXPECT_FALSE(Plays("x")) << "the current track stops";
    std::map<std::string, int> picks;
    for (int i = 0; i < 200; ++i) {
        audio->setBackgroundSound(true, "backgroundMusic");
        const std::string& now = audio->currentBackground;
        ASSERT_TRUE(now == "backgroundMusic1" || now == "backgroundMusic2") << now;
        EXPECT_TRUE(Plays(now.c_str()));
        ++picks[now];
    }
    // A fair pick gives about 100 each with a standard deviation near 7, so falling to 60 by
    // chance is over five deviations away.
    EXPECT_GT(picks["backgroundMusic1"], 60);
    EXPECT_GT(picks["backgroundMusic2"], 60);
}

TEST_F(Background, TheDefaultKeepsTheCurrentTrackWhenAskedByItsOwnName) {
    audio->setBackgroundSound(false, "x");
    // The name asked for matches the current track, so that track is left running while the random
    // pick starts as well. Both play afterwards, and currentBackground names the pick.
    audio->setBackgroundSound(true, "x");
    EXPECT_TRUE(Plays("x")) << "not stopped: it is the name asked for";
    EXPECT_TRUE(Plays(audio->currentBackground.c_str()));
    EXPECT_NE(audio->currentBackground, "x");
}

TEST_F(Background, APickOfThePlayingTrackStartsItOver) {
    audio->setBackgroundSound(true, "backgroundMusic");
    for (int i = 0; i < 50; ++i) {
        const std::string before = audio->currentBackground;
        AudioSource& playing = Src(before == "backgroundMusic1" ? 0 : 1);
        // Half a second is well short of the clip's end, so a lower time below means a restart and
        // not the loop coming round.
        world.Step(30);
        const float into = playing.time();
        audio->setBackgroundSound(true, "backgroundMusic");
        // The other track was picked, so this round proves nothing; the next one watches that
        // track instead.
        if (audio->currentBackground != before) continue;
        world.Step();
        EXPECT_LT(playing.time(), into);
        return;
    }
    // Fifty picks in a row without a repeat would have odds of 1 in 2^50 if the choice is even.
    FAIL() << "the same track was never picked twice in a row";
}

}  // namespace
}  // namespace shell_tests
