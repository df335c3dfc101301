// The command line of `lootwave play` and the pieces of the front end that need no window.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/window_options.h"
#include "app/window/draw_data.h"
#include "app/window/frame_clock.h"
#include "app/window/sound_device.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <string>
#include <vector>

using app::ParseWindowOptions;
using platform::vec3;

namespace {

// A successful parse fills options, so the fields are read only after the ASSERT. Since 540x960 is
// also a size a player could ask for, sizeGiven is what separates a default from a request.
TEST(WindowOptions, Defaults) {
    auto r = ParseWindowOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->width, 540);
    EXPECT_EQ(r.options->height, 960);
    EXPECT_FALSE(r.options->fullscreen);
    EXPECT_FALSE(r.options->devKeys);
    EXPECT_FALSE(r.options->sizeGiven) << "the remembered size may be used";
    EXPECT_EQ(r.options->quality, app::Quality::Auto);
    EXPECT_FALSE(r.options->showFps);
}

// The answer depends on the process environment, so the test clears three variables, sets them one
// at a time and puts them back. The checks in between are EXPECT, which carry on after a failure;
// an ASSERT would return before the restoring loop and leave later tests in this process with a
// changed environment.
TEST(WindowOptions, AnEndlessRunWithNoDisplayWouldBeSeenByNoOne) {
    struct Env {
        const char* name;
        std::string old;
        // Tells a variable that was unset from one set to an empty text, as both are stored in old
        // as "".
        bool had;
    };
    std::vector<Env> saved;
    for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(n);
        // The text is copied before unsetenv, because the pointer from getenv may not outlive a
        // change to the environment.
        saved.push_back({n, v ? v : "", v != nullptr});
        unsetenv(n);
    }
    app::WindowOptions endless;
    app::WindowOptions bounded;
    // A frame limit makes the run end by itself, so it is accepted even with no display and no
    // driver set.
    bounded.maxFrames = 10;
    EXPECT_FALSE(app::WindowWouldBeSeen(endless)) << "nothing set";
    EXPECT_TRUE(app::WindowWouldBeSeen(bounded));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(app::WindowWouldBeSeen(endless)) << "an invisible driver";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_TRUE(app::WindowWouldBeSeen(endless));
    // With the driver gone again, DISPLAY alone has to decide the next check.
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(app::WindowWouldBeSeen(endless));
    for (const Env& e : saved) {
        if (e.had)
            setenv(e.name, e.old.c_str(), 1);
        else
            unsetenv(e.name);
    }
}

TEST(WindowOptions, ParsesEveryOption) {
    auto r = ParseWindowOptions({"--window", "720x1280", "--fullscreen", "--dev-keys", "--data-dir",
                                 "/tmp/lw", "--screenshot", "a.png", "--frames", "30", "--quality",
                                 "low", "--show-fps", "--frame-log", "frames.txt", "--input-script",
                                 "steer.txt"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
    EXPECT_TRUE(r.options->sizeGiven);
    EXPECT_EQ(r.options->quality, app::Quality::Low);
    EXPECT_TRUE(r.options->showFps);
    EXPECT_EQ(r.options->frameLogPath, "frames.txt");
    EXPECT_EQ(r.options->inputScriptPath, "steer.txt");
    // Parsed on its own, since the long command line above already chose low.
    EXPECT_EQ(ParseWindowOptions({"--quality", "high"}).options->quality, app::Quality::High);
    EXPECT_TRUE(r.options->fullscreen);
    EXPECT_TRUE(r.options->devKeys);
    EXPECT_EQ(r.options->dataDir, "/tmp/lw");
    EXPECT_EQ(r.options->screenshotPath, "a.png");
    EXPECT_EQ(r.options->maxFrames, 30);
    // No frame was named for the screenshot: it follows --frames, so the picture is taken on the
    // last of the 30 frames.
    EXPECT_EQ(r.options->screenshotFrame, 30);
    EXPECT_LT(r.options->screenshotSeconds, 0) << "a frame number unless a time is given";
    EXPECT_DOUBLE_EQ(ParseWindowOptions({"--screenshot-at", "31.5"}).options->screenshotSeconds,
                     31.5);
}

TEST(WindowOptions, RejectsBadInputWithAReason) {
    // The rows cover an option at the end with its value missing, an unknown option, and values
    // that are malformed or out of range. "54ax960" would pass as 54 if number reading stopped
    // quietly at the first letter, and "0x960" is a width of zero.
    const std::vector<std::vector<std::string>> bad = {{"--window"},
                                                       {"--window", "540"},
                                                       {"--window", "x960"},
                                                       {"--window", "0x960"},
                                                       {"--window", "54ax960"},
                                                       {"--window", "99999x960"},
                                                       {"--data-dir"},
                                                       {"--frames", "-3"},
                                                       {"--bogus"},
                                                       {"--quality"},
                                                       {"--quality", "ultra"},
                                                       {"--frame-log"},
                                                       {"--input-script"},
                                                       {"--screenshot-at"},
                                                       {"--screenshot-at", "-1"},
                                                       {"--screenshot-at", "soon"}};
    for (const auto& args : bad) {
        auto r = ParseWindowOptions(args);
        // The last argument names the failing row, so a row must hold at least one.
        EXPECT_FALSE(r.options) << args.back();
        EXPECT_FALSE(r.error.empty());
    }
}

// A normal step passes unchanged, a 3.5 second stall is cut to kMaxStep, and a negative step
// becomes 0. NaN needs its own check because each ordered comparison with it is false, so simple
// range tests can let it through.
TEST(FrameClock, ClampsStallsAndNonsense) {
    EXPECT_FLOAT_EQ(app::FrameClock::Clamp(1.0 / 60), 1.f / 60);
    EXPECT_FLOAT_EQ(app::FrameClock::Clamp(3.5), app::FrameClock::kMaxStep);
    EXPECT_FLOAT_EQ(app::FrameClock::Clamp(-1), 0);
    EXPECT_FLOAT_EQ(app::FrameClock::Clamp(std::nan("")), 0);
}

TEST(ProjectToScreen, MapsTheViewCentreToTheScreenCentreWithTopLeftPixels) {
    app::ViewSetup v;
    v.screenHeight = 1000;
    v.eye = vec3(0, 10, 0);
    // The eye looks straight down, so world y cannot serve as the up vector: it is parallel to the
    // view direction and the cross product inside lookAt would be zero.
    v.view = glm::lookAtLH(v.eye, vec3(0), vec3(1, 0, 0));  // screen up is world +x
    v.projection = glm::perspectiveLH_NO(glm::radians(60.f), 0.5f, 0.1f, 100.f);
    v.viewport = {0, 0, 500, 1000};
    vec3 centre = app::ProjectToScreen(v, vec3(0));
    EXPECT_NEAR(centre.x, 250, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
    EXPECT_GT(centre.z, 0);
    EXPECT_LT(centre.z, 1);
    // From 10 units away with a 60 degree field, one unit up is 1 / (10 * tan 30) = 0.173 of the
    // half height, so y is about 500 - 87 = 413.
    EXPECT_LT(app::ProjectToScreen(v, vec3(1, 0, 0)).y, 500);  // up on screen: smaller y
    // Dividing by the negative w would still put this point at the screen centre, so the sign of z
    // is what tells a caller to drop it.
    EXPECT_LT(app::ProjectToScreen(v, vec3(0, 20, 0)).z, 0);   // behind the eye
}

TEST(DrawData, BatchesOpaqueByMeshAndKeepsBlendedOrder) {
    app::DrawData list;
    app::SurfaceLook look;
    look.pattern = app::SurfacePattern::Checker;
    look.flash = 0.5f;
    look.smoothness = 0.75f;
    list.AddMesh(app::Mesh::Capsule, glm::mat4(1), look);
    list.AddMesh(app::Mesh::Plane, glm::mat4(1), look, false);
    list.AddMesh(app::Mesh::Count, glm::mat4(1), look);  // ignored
    list.AddMesh(app::Mesh::None, glm::mat4(1), look);   // draws nothing
    // The copies keep the pattern, flash and smoothness set above and differ just in what decides
    // blending.
    app::SurfaceLook ghost = look, gone = look, glow = look;
    ghost.color.a = 0.5f;  // alpha below 1 blends even when marked opaque
    gone.color.a = 0;
    glow.blend = app::SurfaceBlend::Additive;
    list.AddMesh(app::Mesh::Capsule, glm::mat4(1), ghost);
    list.AddMesh(app::Mesh::Capsule, glm::mat4(1), ghost);
    list.AddMesh(app::Mesh::Sphere, glm::mat4(1), glow);
    list.AddMesh(app::Mesh::Capsule, glm::mat4(1), gone);  // invisible: not drawn at all
    list.AddMesh(app::Mesh::Capsule, glm::mat4(1), ghost);
    // Two opaque meshes, three ghosts and the glow make six; Count, None and the fully transparent
    // capsule add nothing.
    EXPECT_EQ(list.instanceCount(), 6u);
    EXPECT_EQ(list.instances(app::Mesh::Capsule).size(), 1u);
    const auto& capsule = list.instances(app::Mesh::Capsule)[0];
    // The last component is the smoothness and the third follows AddMesh's final argument: 1 by
    // default, 0 for the plane, which passed false.
    EXPECT_EQ(capsule.params, glm::vec4(3, 0, 1, 0.75f));
    EXPECT_EQ(capsule.flash.a, 0.5f);
    EXPECT_EQ(list.instances(app::Mesh::Plane)[0].params.z, 0);
    // Runs: two ghost capsules, the glow, one more ghost capsule.
    ASSERT_EQ(list.blendedRuns().size(), 3u);
    // Blended instances stay in the order added: ghosts at 0 and 1, the glow at 2, a ghost at 3.
    // Only neighbours with the same mesh and blend share a run; joining the last ghost to the
    // first two would draw it before the glow.
    EXPECT_EQ(list.blendedRuns()[0].count, 2u);
    EXPECT_EQ(list.blendedRuns()[1].blend, app::SurfaceBlend::Additive);
    EXPECT_EQ(list.blendedRuns()[2].first, 3u);

    // The ribbon and text are filled with values that differ from a new one's, so anything
    // surviving Clear shows up below.
    app::Ribbon& r = list.AddRibbon();
    r.points.push_back({glm::vec3(0), 1, glm::vec4(1)});
    r.tile = true;
    list.AddText().text = "12";
    list.Clear();
    EXPECT_EQ(list.instanceCount(), 0u);
    EXPECT_TRUE(list.blendedRuns().empty());
    EXPECT_EQ(list.ribbonCount(), 0u);
    EXPECT_EQ(list.textCount(), 0u);
    // Entries handed out after Clear must be blank, also if their storage is used again; leftover
    // points or text would otherwise appear in the next frame.
    app::Ribbon& again = list.AddRibbon();
    EXPECT_TRUE(again.points.empty());
    EXPECT_FALSE(again.tile);
    EXPECT_TRUE(list.AddText().text.empty());
}

TEST(SoundDevice, OpensTheDummyDriverAndGoesSilentWithoutADevice) {
    testing_support::ExpectWarning(
        "audio: no audio subsystem (Audio target 'no-such-driver' not available)");
    platform::Log::Capture log;
    {
        // The inner block destroys this device before the driver variable changes, so the second
        // one starts audio afresh. The log capture sits outside and sees both.
        app::SoundDevice sound;  // the tests run with SDL_AUDIODRIVER=dummy
        ASSERT_TRUE(sound.Open());
        EXPECT_EQ(sound.driver(), "dummy");
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "audio: dummy"));

        // A tenth of a second at 44100 Hz. The single play may end on its own, so Playing is
        // checked on the looped one.
        std::vector<float> tone(4410, 0.25f);
        int once = sound.Play(tone.data(), tone.size(), 44100, 0.5f, 1, false);
        int looped = sound.Play(tone.data(), tone.size(), 44100, 0.5f, 1, true);
        ASSERT_GE(once, 0);
        ASSERT_GE(looped, 0);
        EXPECT_NE(once, looped);
        EXPECT_TRUE(sound.Playing(looped));
        sound.Stop(looped);
        EXPECT_FALSE(sound.Playing(looped));
        // Real plays return handles from 0 up, and -1 means nothing was started.
        EXPECT_EQ(sound.Play(nullptr, 0, 44100, 1, 1, false), -1);
    }
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    // SDL reads this variable when its audio subsystem starts, so it must be set before Open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        app::SoundDevice sound;
        EXPECT_FALSE(sound.Open());
        EXPECT_FALSE(sound.open());
        float s = 0.5f;
        EXPECT_EQ(sound.Play(&s, 1, 44100, 1, 1, false), -1);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "playing silent"));
        sound.Close();  // harmless when silent
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Each output frame advances inRate / outRate * pitch source samples, and n samples give floor((n
// - 1) / step) + 1 frames.
TEST(SoundDevice, PitchResamplesAndClamps) {
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000;
    struct Case {
        int inRate, outRate;
        float pitch;
        size_t frames;
    };
    // Halving the step gives 999 / 0.5 + 1 = 1999 frames, by rate or by pitch alike. Pitch 100 is
    // held to 8, giving 124 + 1 = 125, and -1 plays as pitch 1.
    const Case cases[] = {{44100, 44100, 1, 1000},  {44100, 44100, 2, 500},
                          {22050, 44100, 1, 1999},  {44100, 44100, 0.5f, 1999},
                          {44100, 44100, 100, 125}, {44100, 44100, -1, 1000}};
    for (const Case& c : cases) {
        auto out =
            app::SoundDevice::Resample(ramp.data(), ramp.size(), c.inRate, c.outRate, c.pitch);
        // The output is interleaved stereo, two values a frame. One ramp sample is worth about 33
        // output units, which sets the tolerance below: at step 8 the last frame reads sample 992,
        // seven short of the end.
        ASSERT_EQ(out.size(), c.frames * 2) << c.pitch << " " << c.inRate;
        EXPECT_EQ(out[0], out[1]);  // the mono source on both sides
        // It ends within one step (at most 8 source samples) of the last sample.
        EXPECT_NEAR(out[out.size() - 2], ramp[999] * 32767, 8 * 33);
    }
    std::vector<float> loud = {2.f, -3.f};
    // Equal rates and pitch 1 keep both samples, so indices 0 and 2 are the left values of the two
    // frames. Clipping is symmetric and stops at -32767, not -32768.
    auto clipped = app::SoundDevice::Resample(loud.data(), loud.size(), 1, 1, 1);
    EXPECT_EQ(clipped[0], 32767);
    EXPECT_EQ(clipped[2], -32767);
    EXPECT_TRUE(app::SoundDevice::Resample(ramp.data(), 0, 44100, 44100, 1).empty());
}

}  // namespace

#endif
