// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "demo_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace demo {

using app::Mesh;
using app::SurfaceLook;
using app::SurfacePattern;
using platform::Color;
using platform::mat4;
using platform::vec2;
using platform::vec3;
using platform::vec4;

namespace {

// The packed value holds only red, green and blue, so opacity comes in separately and defaults to
// opaque.
vec4 Hex(unsigned rgb, float a = 1) {
    Color c = Color::Hex(rgb, a);
    return vec4(c.r, c.g, c.b, c.a);
}

SurfaceLook Flat(unsigned rgb) {
    SurfaceLook l;
    l.color = Hex(rgb);
    return l;
}

// Angles are in degrees: callers that start from atan2 multiply by kRad2Deg first. For a child
// part, multiply a parent TRS by this matrix, so the offset p is taken in the parent's turned
// space.
mat4 Place(vec3 p, vec3 euler = vec3(0), vec3 s = vec3(1)) {
    return platform::TRS(p, platform::Euler(euler), s);
}

}  // namespace

// Sets every view, fog and shadow value from `focus` alone, with no smoothing, so the camera
// follows the focus rigidly. With the 52 degree pitch and distance 21, the eye ends up at about
// focus + (8.7, 16.5, 0).
void SetPlayCamera(app::DrawData& list, float aspect, vec3 focus) {
    const float pitch = 52 * platform::kDeg2Rad, distance = 21;
    vec3 forward(-std::cos(pitch), -std::sin(pitch), 0);
    // The character sits in the lower third: the camera looks a little ahead of it.
    vec3 target = focus + vec3(-4.2f, 0, 0);
    list.view.eye = target - forward * distance;
    list.view.view = glm::lookAtLH(list.view.eye, target, vec3(0, 1, 0));
    // Left-handed to match lookAtLH above, with depth mapped to -1..1 as GL expects by default.
    // Changing the handedness of only one of the two would turn the view away from the scene.
    list.view.projection = glm::perspectiveLH_NO(glm::radians(48.f), aspect, 0.3f, 200.f);
    list.view.clearColor = Hex(0xBFE3F5);
    // The fog uses the clear colour, so distant geometry fades into the background instead of
    // ending at a visible edge. Change both together.
    list.light.fogColor = vec3(Hex(0xBFE3F5));
    // The fog begins just beyond the 21 units between the eye and its target, which leaves the
    // middle of the view clear.
    list.light.fogStart = 22;
    list.light.fogEnd = 60;
    // Shifted toward -x, the way the camera looks, so the shadowed area covers more of what lies
    // ahead of the character.
    list.light.shadowCenter = focus + vec3(-3, 0, 0);
    list.light.shadowRadius = 16;
}

// Everything is computed from `t` and loop indices, with no state or random numbers, so the same
// arguments add the same scene again. Items are appended to `list`, and nothing added earlier is
// removed here.
void BuildWorld(app::DrawData& list, float t, int enemies, float aspect) {
    const vec3 hero(2.5f * std::sin(t * 0.4f), 0, 1.5f * std::sin(t * 0.7f));
    SetPlayCamera(list, aspect, hero);

    // Ground: warm sand with a faint checker; a darker border of low walls.
    SurfaceLook ground = Flat(0xE9C89B);
    ground.pattern = SurfacePattern::Checker;
    ground.patternColor = Hex(0xDDB985, 0.6f);
    ground.textureScale = vec2(8, 12);
    list.AddMesh(Mesh::Plane, Place(vec3(0), vec3(0), vec3(22, 1, 30)), ground, false);
    SurfaceLook wall = Flat(0xC98F5B);
    // The step of 2 visits only -1 and 1, giving a pair of opposite walls on each axis. The second
    // pair is 22.8 long, the 22 of the ground plus one wall thickness of 0.8, so it closes the
    // corners.
    for (int side = -1; side <= 1; side += 2) {
        list.AddMesh(Mesh::BevelCube, Place(vec3(side * 11, 0.5f, 0), vec3(0), vec3(0.8f, 1, 30)),
                     wall);
        list.AddMesh(Mesh::BevelCube,
                     Place(vec3(0, 0.5f, side * 15), vec3(0), vec3(22.8f, 1, 0.8f)), wall);
    }

    // The character: a bright blue capsule with a light visor, facing its motion.
    float heading =
        std::atan2(std::cos(t * 0.7f) * 1.05f, std::cos(t * 0.4f) * 1.0f) * platform::kRad2Deg;
    list.AddMesh(Mesh::Capsule,
                 Place(hero + vec3(0, 1, 0), vec3(0, heading, 0), vec3(0.9f, 1, 0.9f)),
                 Flat(0x2D7FF9));
    // The left matrix carries the body's position and heading, and the right one pushes the visor
    // 0.38 along local z. The visor therefore orbits with the body as it turns, rather than
    // staying on one world side.
    list.AddMesh(Mesh::BevelCube,
                 platform::TRS(hero + vec3(0, 1.45f, 0), platform::Euler(0, heading, 0), vec3(1)) *
                     Place(vec3(0, 0, 0.38f), vec3(0), vec3(0.6f, 0.22f, 0.2f)),
                 Flat(0xDFF1FF));
    SurfaceLook sword = Flat(0xD0D6E0);
    sword.smoothness = 0.8f;
    // The swing is added to the heading in the parent matrix, so the blade sweeps around the
    // body's axis, up to 60 degrees either way, about once a second.
    list.AddMesh(Mesh::Cube,
                 platform::TRS(hero + vec3(0, 1, 0),
                               platform::Euler(0, heading + 60 * std::sin(t * 6), 0), vec3(1)) *
                     Place(vec3(0.6f, 0, 0.6f), vec3(0, 0, 0), vec3(0.12f, 0.12f, 1.1f)),
                 sword);

    // Enemies: red capsules circling, each with a life bar; one flashes white as if hit.
    for (int i = 0; i < enemies; ++i) {
        // Spaces the enemies evenly: 12 of them stand 30 degrees apart. The product is already a
        // float before the division, and with zero enemies the loop body never runs, so nothing
        // divides by zero.
        float a = t * 0.5f + i * 6.2831853f / enemies;
        // The radius depends on the index only, so each enemy keeps its own ring between 4 and 7.
        // Even with the character at its furthest from the centre, that stays within the walls.
        float r = 5.5f + 1.5f * std::sin(i * 1.7f);
        vec3 p = hero + vec3(std::cos(a) * r, 0, std::sin(a) * r);
        SurfaceLook red = Flat(0xE8414B);
        // Lit for the first 0.1 s of each second, and only on the second enemy, so it takes at
        // least two enemies to see it.
        red.flash = (i == 1 && std::fmod(t, 1.f) < 0.1f) ? 1.f : 0;
        // With x first and z second, the yaw is measured from +z, which turns the enemy's local +z
        // toward the character. The dark sphere below is offset along that axis and so ends up on
        // the facing side.
        float face = std::atan2(hero.x - p.x, hero.z - p.z) * platform::kRad2Deg;
        list.AddMesh(Mesh::Capsule,
                     Place(p + vec3(0, 0.9f, 0), vec3(0, face, 0), vec3(0.8f, 0.9f, 0.8f)), red);
        list.AddMesh(Mesh::Sphere,
                     platform::TRS(p + vec3(0, 1.35f, 0), platform::Euler(0, face, 0), vec3(1)) *
                         Place(vec3(0, 0, 0.33f), vec3(0), vec3(0.22f)),
                     Flat(0x2A1A1E));
        app::WorldBar bar;
        bar.position = p + vec3(0, 2.3f, 0);
        // The sine is remapped to 0..1 and then to 0.25..1, so no bar is empty. It varies by enemy
        // but not over time: enemy 0 stays at 0.625.
        bar.fill = 0.25f + 0.75f * (0.5f + 0.5f * std::sin(i * 2.1f));
        bar.fillColor = Hex(0xFF4D4D);
        bar.size = vec2(56, 9);
        list.AddBar(bar);
    }

    // Boxes: wood crates with planks, a steel box, a glowing emerald box.
    SurfaceLook crate = Flat(0xA8703D);
    crate.pattern = SurfacePattern::Stripes;
    crate.patternColor = Hex(0x8A5A2E);
    crate.textureScale = vec2(3, 1);
    // Two of these positions are repeated by hand further down: the guide line ends at the first
    // crate and the particle burst rises from the second. Move them together.
    const vec3 crates[] = {{-6, 0, -4}, {-4, 0, 5}, {3, 0, -8}, {-2, 0, -6}};
    for (vec3 c : crates)
        list.AddMesh(Mesh::BevelCube, Place(c + vec3(0, 0.6f, 0), vec3(0, 15, 0), vec3(1.2f)),
                     crate);
    list.AddMesh(Mesh::BevelCube, Place(vec3(-7, 0.7f, -8), vec3(0, -10, 0), vec3(1.4f)),
                 Flat(0x8C96A3));
    SurfaceLook emerald = Flat(0x2BD873);
    // The factor swings between 0.8 and 1.6, so the glow pulses without ever going out.
    emerald.emission = vec3(0.1f, 0.35f, 0.2f) * (1.2f + 0.4f * std::sin(t * 4));
    emerald.pattern = SurfacePattern::Chevrons;
    emerald.patternColor = Hex(0x9CFFC6, 0.5f);
    emerald.textureScale = vec2(2);
    list.AddMesh(Mesh::BevelCube, Place(vec3(-9, 0.6f, 7), vec3(0, 30, 0), vec3(1.2f)), emerald);

    // Pieces of a broken crate, thrown up and fading out (blended).
    float life = std::fmod(t, 2.f) / 2.f;
    for (int i = 0; i < 4; ++i) {
        float a = i * 1.5708f + 0.4f;
        // The pieces leave a quarter turn apart, and their distance grows from 0.4 to 2.0. The
        // height term peaks near life 0.46, about half a unit up, and is -0.2 at life 1, which
        // brings them down to y = 0.2.
        vec3 p = vec3(-8, 0.4f, 2) + vec3(std::cos(a), 0, std::sin(a)) * (0.4f + life * 1.6f) +
                 vec3(0, 2.2f * life - 2.4f * life * life, 0);
        // A copy, so fading the piece leaves the shared crate look opaque. Alpha reaches 0 as life
        // nears 1, which hides the jump back to the start.
        SurfaceLook piece = crate;
        piece.color.a = 1 - life;
        list.AddMesh(Mesh::BevelCube, Place(p, vec3(life * 200, a * 57, 0), vec3(0.5f)), piece);
    }

    // Pickups: cyan experience orbs bobbing, a yellow gun pickup, gold coins spinning.
    for (int i = 0; i < 5; ++i) {
        vec3 p(-3 + i * 0.9f, 0.6f + 0.15f * std::sin(t * 3 + i), 3.5f - i * 0.4f);
        SurfaceLook xp = Flat(0x35E4F2);
        xp.emission = vec3(0.1f, 0.3f, 0.32f);
        list.AddMesh(Mesh::Sphere, Place(p, vec3(0), vec3(0.42f)), xp);
    }
    SurfaceLook gun = Flat(0xFFD23F);
    gun.emission = vec3(0.15f, 0.12f, 0.02f);
    list.AddMesh(Mesh::BevelCube,
                 Place(vec3(-5, 0.7f, -1), vec3(0, t * 90, 0), vec3(1.1f, 0.35f, 0.35f)), gun);
    SurfaceLook coin = Flat(0xFFC21A);
    coin.emission = vec3(0.2f, 0.15f, 0.02f);
    coin.smoothness = 0.7f;
    // The 90 degree pitch stands the thin cylinders on edge. The index offsets each spin by 40
    // degrees and alternates the coins between z = -3 and z = -2.2.
    for (int i = 0; i < 6; ++i)
        list.AddMesh(Mesh::Cylinder,
                     Place(vec3(-1 - i * 0.7f, 0.5f, -3 + (i % 2) * 0.8f),
                           vec3(90, t * 180 + i * 40, 0), vec3(0.5f, 0.05f, 0.5f)),
                     coin);

    // A burst of wood chips and sparks over a crate, repeating every 1.5 s.
    float phase = std::fmod(t, 1.5f) / 1.5f;
    for (int i = 0; i < 24; ++i) {
        // The golden angle in radians, about 137.5 degrees: successive particles spread around the
        // circle without lining up, whatever the count.
        float a = i * 2.399963f;
        vec3 dir(std::cos(a), 0.6f + 0.4f * std::sin(i * 1.3f), std::sin(a));
        app::ParticleQuad q;
        // Straight flight plus a drop that grows with the square of phase, as under gravity. The
        // vertical part of dir stays between 0.2 and 1, so every particle starts upward.
        q.position = vec3(-4, 1, 5) + dir * (phase * 2.5f) - vec3(0, phase * phase * 2, 0);
        q.size = 0.35f * (1 - phase) + 0.05f;
        // Every third particle, 8 of the 24, is a hard-edged brown chip with normal blending; the
        // other 16 are soft, additive yellow sparks. The three tests on i must agree.
        q.color = i % 3 ? Hex(0xFFE08A, 1 - phase) : Hex(0xC07A40, 1 - phase);
        q.softness = i % 3 ? 1.f : 0.f;
        q.additive = i % 3 != 0;
        q.rotation = a + t * 4;
        list.AddParticle(q);
    }

    // The guide line from the character to its target crate, its chevrons scrolling forward.
    app::Ribbon& guide = list.AddRibbon();
    // Raised 0.08 above the ground plane at y = 0 so the two surfaces don't fight for the same
    // depth.
    vec3 from = hero + vec3(0, 0.08f, 0), to = vec3(-6, 0.08f, -4);
    for (int i = 0; i <= 16; ++i)
        guide.points.push_back({glm::mix(from, to, i / 16.f), 0.55f, Hex(0xFFFFFF, 0.85f)});
    // Turning off eye-facing and giving an upward normal lays the ribbon flat on the ground.
    guide.faceEye = false;
    guide.faceNormal = vec3(0, 1, 0);
    guide.tile = true;
    guide.pattern = SurfacePattern::Chevrons;
    guide.patternColor = Hex(0x2D7FF9, 1);
    guide.textureScale = vec2(1, 1);
    guide.textureOffset = vec2(-t * 1.5f, 0);

    // Damage numbers: pop, rise and fade over 0.8 s.
    for (int i = 0; i < 3; ++i) {
        // The offsets keep the three numbers out of step: at t = 0 their ages are 0, 0.27 and
        // 0.54.
        float age = std::fmod(t + i * 0.27f, 0.8f);
        app::WorldText& d = list.AddText();
        d.position = vec3(-6 + i * 1.5f, 1.8f + age * 1.6f, -4 + i);
        d.text = std::to_string(12 + i * 7);
        d.color = i == 2 ? Hex(0xFFD23F) : Hex(0xFFFFFF);
        // Scale grows from 0.6 to 1.5 in the first 0.12 s, then shrinks by 2.5 per second until
        // the 0.5 cap holds it at 1.0, from age 0.32 on. Both branches give 1.5 at 0.12, so there
        // is no jump.
        float pop =
            age < 0.12f ? 0.6f + age / 0.12f * 0.9f : 1.5f - std::min(0.5f, (age - 0.12f) * 2.5f);
        // Must follow the colour assignment, which resets alpha to 1. The fade runs from age 0.55
        // to 0.8, reaching 0 just as the age wraps.
        d.color.a = age > 0.55f ? 1 - (age - 0.55f) / 0.25f : 1;
        d.worldSize = 0.6f * pop;
    }
}

// Positions along the width are mostly fractions of the screen, while text and panel sizes scale
// with `u`. Backgrounds are issued before the icons and text that sit on them.
void PaintHud(app::UiPainter& p, const DemoHud& hud) {
    using app::Glyph;
    using app::TextAlign;
    const vec2 s = p.screenSize();
    const float u = p.unit();
    const float top = s.y * 0.05f, bottom = s.y * 0.95f;  // safe area
    const vec4 white(1), panel = Hex(0x1E2440, 0.55f);

    // Coins counter, top left.
    p.Panel(ImVec2(s.x * 0.04f, top), ImVec2(s.x * 0.04f + 170 * u, top + 52 * u), panel, 26 * u);
    p.Icon(Glyph::Coin, ImVec2(s.x * 0.04f + 28 * u, top + 26 * u), 38 * u, Hex(0xFFC21A));
    p.Text(ImVec2(s.x * 0.04f + 56 * u, top + 9 * u), std::to_string(hud.coins), 32 * u, white);

    // Level label, top right.
    p.Panel(ImVec2(s.x * 0.96f - 150 * u, top), ImVec2(s.x * 0.96f, top + 52 * u), panel, 26 * u);
    p.TextInBox(ImVec2(s.x * 0.96f - 150 * u, top), ImVec2(s.x * 0.96f, top + 52 * u), "LEVEL 3",
                30 * u, white);

    // Countdown, centred under the counters; red in the last five seconds.
    int secs = static_cast<int>(std::ceil(hud.countdown));
    // Seconds were rounded up, so 4.3 reads "0:05" and zero appears only when the time is really
    // out. The minutes digit is fixed, so the countdown is expected to stay below a minute.
    std::string clock = "0:" + std::string(secs < 10 ? "0" : "") + std::to_string(secs);
    vec4 clockColor = hud.countdown <= 5 ? Hex(0xFF4D4D) : white;
    p.Icon(Glyph::Clock, ImVec2(s.x * 0.5f - 78 * u, top + 104 * u), 44 * u, Hex(0xFFFFFF));
    p.Text(ImVec2(s.x * 0.5f + 16 * u, top + 72 * u), clock, 64 * u, clockColor, TextAlign::Center);

    // Evolution bar with a sword icon.
    float barY = top + 150 * u;
    p.Bar(ImVec2(s.x * 0.18f, barY), ImVec2(s.x * 0.82f, barY + 26 * u), hud.evolution,
          Hex(0x35E4F2));
    p.Icon(Glyph::Sword, ImVec2(s.x * 0.13f, barY + 13 * u), 40 * u, Hex(0xE0E6F0));

    // Three upgrade buttons along the bottom: icon, name, price.
    struct Up {
        Glyph icon;
        const char* name;
        int price;
        unsigned color;
        bool disabled;
    };
    // The position in this array is the index that hud.pressedButton refers to; its default of -1
    // matches no button.
    const Up ups[3] = {{Glyph::Bolt, "SPEED", 120, 0x3FB950, false},
                       {Glyph::Sword, "DAMAGE", 250, 0xF08A24, false},
                       {Glyph::Clock, "TIME", 900, 0x3D8BFD, true}};
    // Three widths of 0.28 and two gaps of 0.04 take 0.92 of the screen, leaving margins of 0.04.
    // At 540 pixels wide, x starts at 21.6.
    const float bw = s.x * 0.28f, bh = bw * 1.05f, gap = s.x * 0.04f;
    float x = (s.x - (3 * bw + 2 * gap)) / 2;
    const float y = bottom - bh;
    for (int i = 0; i < 3; ++i, x += bw + gap) {
        app::ButtonLook look;
        look.color = Hex(ups[i].color);
        look.pressed = hud.pressedButton == i;
        look.disabled = ups[i].disabled;
        // Added to the icon, name and price alike so they shift together on a press; the rectangle
        // passed to Button does not move.
        float sink = look.pressed ? 4 * u : 0;
        p.Button(ImVec2(x, y), ImVec2(x + bw, y + bh), look);
        p.Icon(ups[i].icon, ImVec2(x + bw / 2, y + sink + bh * 0.3f), bh * 0.34f, white);
        p.TextInBox(ImVec2(x + 6 * u, y + sink + bh * 0.5f),
                    ImVec2(x + bw - 6 * u, y + sink + bh * 0.68f), ups[i].name, 24 * u, white);
        float py = y + sink + bh * 0.72f;
        // The corner radius is half the strip's height, which makes its ends fully round.
        p.Rect(ImVec2(x + bw * 0.12f, py), ImVec2(x + bw * 0.88f, py + bh * 0.2f),
               vec4(0, 0, 0, 0.25f), bh * 0.1f);
        p.Icon(Glyph::Coin, ImVec2(x + bw * 0.28f, py + bh * 0.1f), bh * 0.15f, Hex(0xFFC21A));
        p.Text(ImVec2(x + bw * 0.38f, py + bh * 0.02f), std::to_string(ups[i].price), bh * 0.15f,
               white);
    }
}

}  // namespace demo

#endif
