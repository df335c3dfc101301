// The level's sound list: every name the game plays or offers, soft short cues, two distinct
// quiet loops, and the music started when the level opens.
#include "content/shell/sound_list.h"
#include "level_fixture.h"
#include "persistence/save_load_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace platform;

namespace shell_tests {
namespace {

// The largest swing in either direction, so a negative sample counts as much as a positive one. A
// clip without samples gives 0.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

// Returns the first match, or null when the name is not listed. The pointer leads into the
// caller's list, which has to outlive it and stay unchanged.
const Sound* Named(const std::vector<Sound>& list, const std::string& name) {
    for (const Sound& s : list)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(SoundList, HoldsEveryNameOnceWithAClipAndSaneSettings) {
    const std::vector<Sound> list = content::shell::SoundList();
    const std::string music = AudioNames::backgroundMusic;
    std::set<std::string> names;
    for (const Sound& s : list) {
        SCOPED_TRACE(s.name);
        // The insert reports false when the name is already in the set, which is how a duplicate
        // shows up.
        EXPECT_TRUE(names.insert(s.name).second) << "listed twice";
        // Stops the test here, since the next line reads through the clip.
        ASSERT_TRUE(s.clip);
        EXPECT_GT(s.clip->sampleCount(), 0u);
        EXPECT_GT(s.volume, 0);
        EXPECT_LE(s.volume, 1);
        EXPECT_GE(s.pitch, 0.8f);
        EXPECT_LE(s.pitch, 1.25f);
    }
    // Comparing whole sets catches an extra name as well as a missing one, so a new sound must be
    // added here too.
    EXPECT_EQ(names, (std::set<std::string>{"buttonClick", music + "1", music + "2",
                                            AudioNames::growUp, AudioNames::levelComplete,
                                            AudioNames::pickup, AudioNames::wrongDoor}));
}

TEST(SoundList, CuesAreShortAndSoftAndTheMusicLoopsQuietlyUnderThem) {
    const std::vector<Sound> list = content::shell::SoundList();
    const std::string music = AudioNames::backgroundMusic;
    const Sound* tracks[2] = {Named(list, music + "1"), Named(list, music + "2")};
    // A missing track ends the test before the loop reads through a null pointer.
    ASSERT_TRUE(tracks[0] && tracks[1]);
    float loudestTrack = 0;
    for (const Sound* t : tracks) {
        SCOPED_TRACE(t->name);
        EXPECT_TRUE(t->loop);
        EXPECT_GE(t->clip->length(), 4.f);
        // Silent at both ends, so the loop has no click at its seam.
        EXPECT_LT(std::abs(t->clip->samples().front()), 0.01f);
        EXPECT_LT(std::abs(t->clip->samples().back()), 0.01f);
        // What is heard is the clip's peak times the listed volume: a peak of 0.5 at volume 0.1
        // counts as 0.05.
        loudestTrack = std::max(loudestTrack, Peak(*t->clip) * t->volume);
    }
    // Compares the samples themselves, because two names could still carry the same audio.
    EXPECT_NE(tracks[0]->clip->samples(), tracks[1]->clip->samples()) << "two distinct tracks";
    EXPECT_LT(loudestTrack, 0.1f);

    for (const Sound& s : list) {
        // Whatever does not loop is taken as a cue, so a new sound falls under these limits
        // without being named here.
        if (s.loop) continue;
        SCOPED_TRACE(s.name);
        EXPECT_LE(s.clip->length(), 0.6f);
        const float level = Peak(*s.clip) * s.volume;
        EXPECT_LE(level, 0.3f) << "soft";
        // Together with the line above, a cue's level has to lie over the louder of the two tracks
        // and at or below 0.3.
        EXPECT_GT(level, loudestTrack) << "heard over the music";
    }
    EXPECT_LE(Named(list, "buttonClick")->clip->length(), 0.08f) << "a click, not a tone";
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F to share one.
class LevelSounds : public LevelFixture {};

TEST_F(LevelSounds, EachLevelOpensWithItsTrackLoopingAndThePauseClicksOverIt) {
    struct Case {
        int shownLevel;
        const char* track;
    };
    // The two tracks take turns, so level 3 is back at the first. The cases go upward because the
    // loop below can only raise the level number.
    for (Case c :
         {Case{1, "backgroundMusic1"}, Case{2, "backgroundMusic2"}, Case{3, "backgroundMusic1"}}) {
        SCOPED_TRACE(c.shownLevel);
        while (SaveLoadManager::GetFakeLevel() < c.shownLevel) SaveLoadManager::IncreaseFakeLevel();
        Load();
        EXPECT_EQ(audio->currentBackground, c.track);
        EXPECT_TRUE(Playing(c.track));
        EXPECT_FALSE(Playing("buttonClick"));
    }
    const std::string track = audio->currentBackground;
    // Runs half a second past the end of the clip, when a source that does not loop would have
    // stopped: 4.5 s for a clip of 4 s.
    for (const Sound& s : audio->sounds)
        if (s.name == track) world.StepSeconds(s.clip->length() + 0.5f);
    EXPECT_TRUE(Playing(track.c_str())) << "it loops";
    StartLevel();
    Press(PauseButton());
    EXPECT_TRUE(Playing("buttonClick"));
    EXPECT_TRUE(Playing(track.c_str())) << "the music goes on under the pause";
}

TEST(LevelMusic, StartingTheMusicDrawsNothingFromTheGamesRandom) {
    testing_support::TestWorld world;
    Random::InitState(77);
    // The first number that seed 77 gives, drawn ahead as the reference.
    const uint32_t expected = Random::NextUInt();
    world.LoadScene(1, "Sounds", [](Scene& s) { content::shell::BuildAudioManager(s); });
    // Seeded again after the scene is loaded, so the sequence is back at its start. A single draw
    // during the next three frames would shift it, and the last check would get a later number.
    Random::InitState(77);
    world.Step(3);
    // Makes sure that music was really chosen; otherwise the test could pass because nothing
    // happened.
    ASSERT_FALSE(world.scene().FindObjectOfType<AudioManager>()->currentBackground.empty());
    EXPECT_EQ(Random::NextUInt(), expected);
}

}  // namespace
}  // namespace shell_tests
