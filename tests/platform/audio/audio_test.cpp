// Audio sources on the silent backend, backend replacement, and the synthesis helpers.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing_support::TestWorld;

namespace {

AudioClipPtr Silence(float seconds) {
    // The cast drops a fraction of a sample, and the buffer holds zeros; the tests need just the
    // length. Half a second is 22050 samples at 44100 per second.
    return std::make_shared<const AudioClip>(
        "silence", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.f));
}

class Sources : public ::testing::Test {
protected:
    // The clip is set after the component is added, so the source wakes without one and stays
    // quiet until Play, although playOnAwake is on by default. The object name "speaker" appears
    // in an expected warning.
    AudioSource& NewSource(float seconds, bool loop = false) {
        AudioSource& s = world.Create("speaker").AddComponent<AudioSource>();
        s.SetClip(Silence(seconds));
        s.SetLoop(loop);
        return s;
    }
    SilentAudioBackend& silent() {
        // The backend is looked up on each call, so this follows a replacement. The cast to a
        // reference throws std::bad_cast if the current backend is not a SilentAudioBackend.
        return dynamic_cast<SilentAudioBackend&>(world.engine().audio().backend());
    }
    TestWorld world;
};

TEST_F(Sources, ANonLoopingClipStopsPlayingAtItsEnd) {
    AudioSource& s = NewSource(0.5f);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    world.StepSeconds(0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 0.02f);
    // 0.45 s in total, just before the end; the next 0.1 s carries it past 0.5 s, where the source
    // stops and its time goes back to 0.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(s.isPlaying());
    world.StepSeconds(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(Sources, ALoopingClipWrapsAndPlaysOn) {
    AudioSource& s = NewSource(0.5f, true);
    s.Play();
    world.StepSeconds(1.2f);
    EXPECT_TRUE(s.isPlaying());
    // 1.2 s is two full loops of 0.5 s and 0.2 s of a third.
    EXPECT_NEAR(s.time(), 0.2f, 0.03f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, AudioRunsOnRealTimeTimesPitch) {
    AudioSource& paused = NewSource(0.5f);
    AudioSource& fast = NewSource(0.5f);
    fast.SetPitch(2);
    // The scale is zero before either source starts, so any progress below has to come from real
    // time.
    Time::SetTimeScale(0);
    paused.Play();
    fast.Play();
    // The fast source needs 0.5 / 2 = 0.25 s and is finished by now; the other has 0.2 s left,
    // which the later 0.25 s covers.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(fast.isPlaying()) << "twice the pitch, half the time";
    EXPECT_TRUE(paused.isPlaying()) << "the time scale does not hold sound";
    world.StepSeconds(0.25f);
    EXPECT_FALSE(paused.isPlaying());
}

TEST_F(Sources, PlayRestartsFromTheBeginning) {
    AudioSource& s = NewSource(1);
    s.Play();
    world.StepSeconds(0.6f);
    s.Play();
    world.Step();
    EXPECT_LT(s.time(), 0.05f);
    // About 1.22 s have passed since the first Play but about 0.62 s since the second, so a 1 s
    // clip is still running only if the restart reset its position.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(s.isPlaying()) << "1 s from the restart, not from the first start";
}

TEST_F(Sources, SettingsAreClampedAndReachThePlayingVoice) {
    AudioSource& s = NewSource(1);
    s.SetVolume(0.8f);
    s.Play();
    // Each pass reads back the stored volume. 20 steps of 0.05 would take 0.8 down to -0.2, so the
    // last few push against the lower limit.
    for (int i = 0; i < 20; ++i) s.SetVolume(s.volume() - 0.05f);
    EXPECT_FLOAT_EQ(s.volume(), 0) << "volume never goes below 0";
    s.SetVolume(4);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.SetVolume(0.3f);
    // The value is read from the backend, not the source, to show that a change made during
    // playback reaches the voice.
    EXPECT_FLOAT_EQ(silent().VolumeOf(s.voice()), 0.3f);
    s.SetPitch(-1);
    EXPECT_FLOAT_EQ(s.pitch(), 0);
    s.SetPitch(NAN);
    // NaN gives the normal pitch 1, not the lower limit that a negative value gets.
    EXPECT_FLOAT_EQ(s.pitch(), 1);
}

TEST_F(Sources, DisablingDeactivatingOrDestroyingStopsTheSound) {
    testing_support::ExpectWarning(
        "AudioSource on 'speaker': cannot play while disabled or inactive");
    AudioSource& a = NewSource(5);
    AudioSource& b = NewSource(5);
    AudioSource& c = NewSource(5);
    // All three play before anything is stopped, so the count of 3 is the baseline for the checks
    // below.
    a.Play(), b.Play(), c.Play();
    EXPECT_EQ(silent().voiceCount(), 3u);
    a.SetEnabled(false);
    b.sceneObject().SetActive(false);
    Destroy(c.sceneObject());
    // Destroying the object is deferred to the end of the frame, so its voice is not returned
    // until this step.
    world.Step();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    // The disabled and the deactivated source are silent but keep their voices: 3 minus the
    // destroyed one leaves 2.
    EXPECT_EQ(silent().voiceCount(), 2u) << "a destroyed source gives its voice back";

    // Cleared so that the warning found below can come from the refused Play alone.
    world.log().Clear();
    a.Play();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "disabled"));
}

TEST_F(Sources, PlayOnAwakeStartsWhenTheSourceIsEnabledWithAClip) {
    // Between BeginBuild and EndBuild components are added without waking, which leaves time to
    // set the clip and playOnAwake before Awake reads them.
    world.scene().BeginBuild();
    SceneObject& o = world.Create("music");
    AudioSource& s = o.AddComponent<AudioSource>();
    s.SetClip(Silence(1));
    AudioSource& quiet = o.AddComponent<AudioSource>();
    quiet.SetClip(Silence(1));
    // This has to be set before Wake; afterwards the source would already be playing.
    quiet.playOnAwake = false;
    world.scene().EndBuild();
    EXPECT_FALSE(s.isPlaying());
    world.scene().Wake(o);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    // added at run time without a clip yet (the audio manager's way): nothing plays
    AudioSource& added = world.Create("later").AddComponent<AudioSource>();
    // The source woke when it was added, with nothing to play; giving it a clip later does not
    // make up for that start.
    added.SetClip(Silence(1));
    EXPECT_FALSE(added.isPlaying());
}

// Records what the audio system asks of a device.
struct FakeBackend : SilentAudioBackend {
    // Not owned. The vector must outlive each Play and SetLoop call made on this backend.
    std::vector<std::string>* log;
    explicit FakeBackend(std::vector<std::string>* l) : log(l) {}
    void Play(VoiceId v, const AudioClipPtr& clip) override {
        log->push_back("play " + clip->name());
        // Forwarding after the log entry keeps the silent backend's voice state right, so
        // isPlaying still works with the fake in place.
        SilentAudioBackend::Play(v, clip);
    }
    void SetLoop(VoiceId v, bool loop) override {
        log->push_back(loop ? "loop on" : "loop off");
        SilentAudioBackend::SetLoop(v, loop);
    }
};

TEST_F(Sources, AReplacedBackendTakesOverAndOldVoicesAreGone) {
    AudioSource& s = NewSource(2, true);
    s.Play();
    std::vector<std::string> calls;
    world.engine().audio().SetBackend(std::make_unique<FakeBackend>(&calls));
    EXPECT_FALSE(s.isPlaying()) << "every source stops with its backend";
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // Exactly two entries also means that the replacement did not quietly resume the old sound on
    // the new backend.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "loop on") << "the voice is set up before it plays";
    EXPECT_EQ(calls[1], "play silence");
    // Null is accepted: the source stops and the world can still be stepped. It also takes the
    // fake out of use while the local calls vector is alive.
    world.engine().audio().SetBackend(nullptr);
    EXPECT_NO_THROW(world.Step());
    EXPECT_FALSE(s.isPlaying());
}

TEST(SilentBackend, StaleVoiceIdsNameNothing) {
    SilentAudioBackend b;
    VoiceId v = b.CreateVoice();
    b.Play(v, Silence(1));
    b.DestroyVoice(v);
    VoiceId w = b.CreateVoice();  // takes the same slot
    // The slot is the same but the id is not, so an id kept from before the destruction cannot
    // reach the new voice.
    EXPECT_NE(v, w);
    b.Play(w, Silence(1));
    EXPECT_FALSE(b.IsPlaying(v));
    // Stopping through the old id must have no effect; the next check would fail if it hit the
    // voice that now holds the slot.
    b.Stop(v);
    EXPECT_TRUE(b.IsPlaying(w));
    EXPECT_FALSE(b.IsPlaying(0));
}

// ---- synthesis ----

int ZeroCrossings(const AudioClip& c) {
    int n = 0;
    const auto& s = c.samples();
    // Adds 1 wherever neighbours differ in sign, with 0 counted as positive. Starting at 1 gives
    // every sample a predecessor and makes an empty clip return 0.
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float Peak(const AudioClip& c) {
    float p = 0;
    // An empty clip gives 0. A NaN sample does not show up here, because std::max(p, NaN) keeps p;
    // finiteness needs its own check.
    for (float s : c.samples()) p = std::max(p, std::abs(s));
    return p;
}

TEST(Synth, ToneHasItsLengthPitchLevelAndSilentEnds) {
    AudioClipPtr t =
        Synth::Tone("beep", 440, 0.5f, 0.6f, Waveform::Sine, {0.01f, 0.05f, 0.8f, 0.05f});
    EXPECT_EQ(t->name(), "beep");
    EXPECT_EQ(t->sampleCount(), 22050u);
    EXPECT_FLOAT_EQ(t->length(), 0.5f);
    // 440 Hz for 0.5 s is 220 cycles with two crossings each, so about 440; the margin covers the
    // two ends.
    EXPECT_NEAR(ZeroCrossings(*t), 2 * 440 * 0.5f, 4);
    EXPECT_LE(Peak(*t), 0.6f + 1e-4f);
    // The sustain level is just 0.8 * 0.6 = 0.48, so a peak above 0.5 shows that the attack really
    // rises towards the full level.
    EXPECT_GT(Peak(*t), 0.5f);
    EXPECT_NEAR(t->samples().front(), 0, 1e-3f);
    EXPECT_NEAR(t->samples().back(), 0, 1e-3f) << "the release ends in silence: no click";
}

TEST(Synth, ChirpRisesInPitch) {
    AudioClipPtr c = Synth::Chirp("rise", 200, 1600, 1);
    const auto& s = c->samples();
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const size_t q = s.size() / 4;
    // Compares the last quarter with the first. A sweep in a straight line would average 1425 Hz
    // against 375 Hz, a ratio of 3.8, so the factor 3 leaves some room.
    EXPECT_GT(crossings(3 * q, 4 * q), 3 * crossings(0, q));
}

TEST(Synth, NoiseIsDeterministicPerSeedAndBounded) {
    AudioClipPtr a = Synth::NoiseBurst("hit", 0.2f, 0.5f, {}, 0.3f, 7);
    AudioClipPtr b = Synth::NoiseBurst("hit", 0.2f, 0.5f, {}, 0.3f, 7);
    // Only the seed differs from the two calls above, so a difference in the samples must come
    // from it.
    AudioClipPtr c = Synth::NoiseBurst("hit", 0.2f, 0.5f, {}, 0.3f, 8);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    EXPECT_GT(Peak(*a), 0.05f);
    EXPECT_LE(Peak(*a), 1);
}

TEST(Synth, ArpeggioAndChordLoopLengthsAreWholeNotes) {
    std::vector<float> notes{Synth::NoteFrequency(60), Synth::NoteFrequency(64),
                             Synth::NoteFrequency(67)};
    EXPECT_NEAR(Synth::NoteFrequency(69), 440, 1e-3f);
    // 12 notes up is one octave and doubles the frequency.
    EXPECT_NEAR(Synth::NoteFrequency(81), 880, 1e-2f);
    AudioClipPtr arp = Synth::Arpeggio("arp", notes, 0.25f, 0.4f, Waveform::Triangle, {}, 2);
    // 3 notes played twice are 6 notes, each 0.25 s * 44100 = 11025 samples long.
    EXPECT_EQ(arp->sampleCount(), 6u * 11025u);
    AudioClipPtr loop = Synth::ChordLoop("music", {notes, {notes[0] * 1.5f}}, 2);
    // Two chords of 2 s each, 88200 samples apiece; the second has a single note, so the length
    // depends on the number of chords and not of notes.
    EXPECT_EQ(loop->sampleCount(), 2u * 88200u);
    EXPECT_NEAR(loop->samples().back(), 0, 1e-3f) << "loops end silent";
    EXPECT_LE(Peak(*loop), 0.3f + 1e-4f);
    AudioClipPtr chord = Synth::Chord("c", notes, 0.3f, 0.9f, Waveform::Square);
    // Three square waves at 0.9 each could add up to 2.7, so the level has to hold for the sum.
    EXPECT_LE(Peak(*chord), 0.9f + 1e-4f) << "notes share the level";
}

TEST(Synth, BadNumbersGiveSaneClipsAndALogLine) {
    testing_support::ExpectWarning("Synth 'neg': duration -1 taken as 0");
    testing_support::ExpectWarning("Synth 'long': duration 1000000 s cut to 60 s");
    Log::Capture log;
    EXPECT_EQ(Synth::Tone("neg", 440, -1)->sampleCount(), 0u);
    EXPECT_FLOAT_EQ(Synth::Tone("long", 440, 1e6f)->length(), 60);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "long"));
    // Both the frequency and the level are NaN. The test asks for finite samples and leaves their
    // values open.
    AudioClipPtr nan = Synth::Tone("nan", NAN, 0.1f, NAN);
    for (float s : nan->samples()) ASSERT_TRUE(std::isfinite(s));
    AudioClip clipped("c", {2.f, -3.f, NAN});
    // The clip's constructor limits samples to the range -1 to 1 and turns NaN into 0, so
    // hand-made data is covered as well as synthesized data.
    EXPECT_EQ(clipped.samples(), (std::vector<float>{1, -1, 0}));
}

TEST(Synth, EnvelopeShape) {
    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(Synth::EnvelopeGain(e, 0, 1), 0);
    EXPECT_FLOAT_EQ(Synth::EnvelopeGain(e, 0.1f, 1), 1);
    EXPECT_FLOAT_EQ(Synth::EnvelopeGain(e, 0.5f, 1), 0.5f);
    // For a note of 1 s the 0.2 s release begins at 0.8 s. At 0.9 s half of it is over, which
    // halves the sustain level 0.5 to 0.25.
    EXPECT_NEAR(Synth::EnvelopeGain(e, 0.9f, 1), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(Synth::EnvelopeGain(e, 1, 1), 0);
    // a note shorter than its envelope squeezes the envelope and still ends at 0
    EXPECT_FLOAT_EQ(Synth::EnvelopeGain(e, 0.2f, 0.2f), 0);
    // At 0.05 s an attack of 0.1 s would have reached exactly 0.5; a higher gain shows that it was
    // shortened along with the note.
    EXPECT_GT(Synth::EnvelopeGain(e, 0.05f, 0.2f), 0.5f);
}

}  // namespace
