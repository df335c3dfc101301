// Audio sources through SDL2_mixer (the dummy driver): the clock decides what plays, the mixer
// channels follow it.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/mixer_audio_backend.h"
#include "support/log_guard.h"

#include "platform/audio/audio_synth.h"
#include "platform/log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using app::MixerAudioBackend;
using app::SoundDevice;
using namespace platform;

namespace {

class Mixer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Open()) << "SDL_AUDIODRIVER=dummy expected"; }
    Log::Capture log;
    SoundDevice device;
    AudioClipPtr blip = Synth::Tone("blip", 880, 0.1f);
    AudioClipPtr longTone = Synth::Tone("long", 220, 5.f);
};

TEST_F(Mixer, ANonLoopingClipSoundsUntilItsEndOnTheClock) {
    MixerAudioBackend b(device);
    VoiceId v = b.CreateVoice();
    b.SetVolume(v, 0.5f);
    b.Play(v, blip);
    int ch = b.ChannelOf(v);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(device.Playing(ch));
    EXPECT_TRUE(b.IsPlaying(v));
    b.Update(0.05f);  // the frame it started on does not count
    b.Update(0.05f);
    EXPECT_NEAR(b.PlaybackTime(v), 0.05f, 1e-5);
    b.Update(0.06f);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_EQ(b.ChannelOf(v), -1);
}

TEST_F(Mixer, LoopingStopAndDestroy) {
    MixerAudioBackend b(device);
    VoiceId v = b.CreateVoice();
    b.SetLoop(v, true);
    b.Play(v, blip);
    for (int i = 0; i < 5; ++i) b.Update(0.05f);
    EXPECT_TRUE(b.IsPlaying(v));
    int ch = b.ChannelOf(v);
    ASSERT_GE(ch, 0);
    b.Stop(v);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_FALSE(device.Playing(ch));

    b.Play(v, longTone);
    ch = b.ChannelOf(v);
    ASSERT_GE(ch, 0);
    b.DestroyVoice(v);
    EXPECT_FALSE(device.Playing(ch));
    EXPECT_FALSE(b.IsPlaying(v));
    b.Play(v, blip);  // a destroyed id is ignored
    EXPECT_FALSE(b.IsPlaying(v));
}

TEST_F(Mixer, PitchAndLoopChangesRestartWhereTheClockIs) {
    MixerAudioBackend b(device);
    VoiceId v = b.CreateVoice();
    b.Play(v, longTone);
    b.Update(0.1f);
    b.Update(0.5f);
    b.SetPitch(v, 2);
    EXPECT_GE(b.ChannelOf(v), 0);
    b.Update(0.5f);
    EXPECT_NEAR(b.PlaybackTime(v), 1.5f, 1e-4);  // twice as fast on the clock as well

    b.SetPitch(v, 0);  // held: silent, but still playing where it was
    EXPECT_EQ(b.ChannelOf(v), -1);
    b.Update(1.f);
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_NEAR(b.PlaybackTime(v), 1.5f, 1e-4);
    b.SetPitch(v, 1);
    EXPECT_GE(b.ChannelOf(v), 0);

    b.SetLoop(v, true);  // the rest plays once, then the whole clip loops
    int ch = b.ChannelOf(v);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(device.Playing(ch));
    b.Update(4.f);  // past the end: the clock wraps
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_GE(b.ChannelOf(v), 0);
}

TEST_F(Mixer, BusyChannelsLeaveTheClockRunningAndOtherVoicesAlone) {
    testing_support::ExpectWarning("audio: every mixer channel is busy; a sound plays silent");
    MixerAudioBackend b(device);
    std::vector<VoiceId> voices;
    for (int i = 0; i < SoundDevice::kChannels + 1; ++i) {
        voices.push_back(b.CreateVoice());
        b.Play(voices.back(), longTone);
    }
    VoiceId extra = voices.back();
    EXPECT_EQ(b.ChannelOf(extra), -1);
    EXPECT_TRUE(b.IsPlaying(extra));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // A voice that lost its channel cannot stop the voice that now owns it.
    VoiceId first = voices[0];
    int ch = b.ChannelOf(first);
    b.Stop(first);
    b.Play(extra, longTone);
    EXPECT_EQ(b.ChannelOf(extra), ch);
    b.Stop(first);
    b.SetVolume(first, 0);
    EXPECT_TRUE(device.Playing(ch));
    EXPECT_EQ(b.ChannelOf(extra), ch);
}

TEST(MixerSilent, WithoutADeviceVoicesKeepTimeSilently) {
    SoundDevice closed;  // never opened
    MixerAudioBackend b(closed);
    VoiceId v = b.CreateVoice();
    b.Play(v, Synth::Tone("t", 440, 0.2f));
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_EQ(b.ChannelOf(v), -1);
    b.Update(0.1f);
    b.Update(0.25f);
    EXPECT_FALSE(b.IsPlaying(v));
}

}  // namespace

#endif
