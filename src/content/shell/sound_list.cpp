#include "content/shell/sound_list.h"

#include "content/shell/background_music.h"
#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <utility>

using namespace platform;

namespace content::shell {

namespace {

float Note(int midi) {
    return Synth::NoteFrequency(midi);
}

/// The samples of `a` with `b` added over them (the longer one sets the length).
AudioClipPtr Mix(std::string name, const AudioClip& a, const AudioClip& b) {
    std::vector<float> s = a.samples();
    s.resize(std::max(s.size(), b.sampleCount()), 0.f);
    for (size_t i = 0; i < b.sampleCount(); ++i) s[i] += b.samples()[i];
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

/// A soft tick: a short high sine with a fast attack and a quick fade.
AudioClipPtr ClickClip() {
    return Synth::Tone("buttonClick", 1250, 0.045f, 0.3f, Waveform::Sine,
                       {0.001f, 0.012f, 0.35f, 0.025f});
}

/// Slow pads in C major, two seconds a chord: the calm one.
AudioClipPtr FirstTrack() {
    return Synth::ChordLoop("backgroundMusic1",
                            {{Note(48), Note(60), Note(64), Note(67)},
                             {Note(45), Note(57), Note(60), Note(64)},
                             {Note(41), Note(57), Note(60), Note(65)},
                             {Note(43), Note(55), Note(59), Note(62)}},
                            2.f, 0.22f, Waveform::Sine, {0.25f, 0.4f, 0.7f, 0.5f});
}

/// Brighter: pads in A minor under a gentle triangle arpeggio, 1.6 s a chord.
AudioClipPtr SecondTrack() {
    const AudioClipPtr pads =
        Synth::ChordLoop("pads",
                         {{Note(57), Note(60), Note(64)},
                          {Note(53), Note(57), Note(60)},
                          {Note(48), Note(55), Note(64)},
                          {Note(55), Note(59), Note(62)}},
                         1.6f, 0.16f, Waveform::Sine, {0.15f, 0.3f, 0.7f, 0.35f});
    // Four notes per chord, so the melody lines up with the pads.
    const AudioClipPtr melody = Synth::Arpeggio(
        "melody",
        {Note(69), Note(72), Note(76), Note(72), Note(65), Note(69), Note(72), Note(69), Note(67),
         Note(72), Note(76), Note(79), Note(67), Note(71), Note(74), Note(71)},
        0.4f, 0.07f, Waveform::Triangle, {0.02f, 0.1f, 0.5f, 0.15f});
    return Mix("backgroundMusic2", *pads, *melody);
}

/// Three notes climbing: the weapon grew.
AudioClipPtr GrowUpClip() {
    return Synth::Arpeggio("growUp", {Note(67), Note(72), Note(76)}, 0.08f, 0.3f,
                           Waveform::Triangle, {0.003f, 0.03f, 0.6f, 0.04f});
}

/// A short fanfare: a rising major arpeggio ending on the octave.
AudioClipPtr LevelCompleteClip() {
    return Synth::Arpeggio("levelComplete", {Note(72), Note(76), Note(79), Note(84)}, 0.13f, 0.32f,
                           Waveform::Triangle, {0.004f, 0.05f, 0.6f, 0.06f});
}

/// A quick upward blip.
AudioClipPtr PickupClip() {
    return Synth::Chirp("pickup", 880, 1660, 0.09f, 0.28f, Waveform::Sine,
                        {0.002f, 0.02f, 0.6f, 0.04f});
}

/// A low, dull buzz that says no.
AudioClipPtr WrongDoorClip() {
    return Synth::Chirp("wrongDoor", 180, 130, 0.22f, 0.22f, Waveform::Square,
                        {0.005f, 0.06f, 0.5f, 0.09f});
}

struct Clips {
    AudioClipPtr click = ClickClip();
    AudioClipPtr music1 = FirstTrack();
    AudioClipPtr music2 = SecondTrack();
    AudioClipPtr growUp = GrowUpClip();
    AudioClipPtr levelComplete = LevelCompleteClip();
    AudioClipPtr pickup = PickupClip();
    AudioClipPtr wrongDoor = WrongDoorClip();
};

const Clips& GameClips() {
    static const Clips clips;
    return clips;
}

Sound Entry(std::string name, AudioClipPtr clip, float volume, float pitch, bool loop) {
    Sound s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    return s;
}

}  // namespace

std::vector<Sound> SoundList() {
    const Clips& c = GameClips();
    const std::string music = AudioNames::backgroundMusic;
    // The music sits well under the cues.
    return {
        Entry("buttonClick", c.click, 0.7f, 1.f, false),
        Entry(music + "1", c.music1, 0.3f, 1.f, true),
        Entry(music + "2", c.music2, 0.3f, 1.f, true),
        Entry(AudioNames::growUp, c.growUp, 0.6f, 1.f, false),
        Entry(AudioNames::levelComplete, c.levelComplete, 0.7f, 1.f, false),
        Entry(AudioNames::pickup, c.pickup, 0.5f, 1.05f, false),
        Entry(AudioNames::wrongDoor, c.wrongDoor, 0.5f, 0.95f, false),
    };
}

AudioManager& BuildAudioManager(Scene& scene) {
    SceneObject& o = scene.CreateObject("AudioManager");
    AudioManager& audio = o.AddComponent<AudioManager>();
    audio.sounds = SoundList();
    o.AddComponent<BackgroundMusic>().audioManager = &audio;
    return audio;
}

}  // namespace content::shell
