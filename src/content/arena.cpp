/*
 * Builds the arena's scene objects from the constants of the layout namespace. BuildArena makes
 * the light, then hangs ground, walls, obstacles and decoration under one "Arena" object and the
 * spawn points under another. Solid sets up the collision box and tag of a block, while Part adds
 * what is seen, so the two shapes are sized separately and a change to one does not carry over to
 * the other.
 */
#include "content/arena.h"

#include "content/arena_layout.h"
#include "content/layers.h"
#include "content/look.h"
#include "content/model_kit.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace content {

namespace {

namespace L = layout;

/// A static block of level geometry: a box collider of `size` standing on the ground at
/// `position`, tagged "Env".
SceneObject& Solid(Scene& s, Transform& parent, std::string name, vec3 position, vec3 size) {
    SceneObject& o = Node(s, &parent, std::move(name), position);
    o.SetTag(tags::kEnv);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = size;
    // The object's origin is the foot of the block, so the box is raised by half its height: a 2.4
    // high tower has its box centre at 1.2.
    box.center = vec3(0, size.y * 0.5f, 0);
    return o;
}

void Ground(Scene& s, Transform& parent) {
    const Materials& m = GameMaterials();
    // The solid ground reaches well past the walls and deep down, so nothing pushed against
    // a wall can slip under the floor.
    const vec3 solid(L::kHalfLength * 2 + 30, 6, L::kHalfWidth * 2 + 30);
    // Solid builds upward from its position, so starting 6 units down puts the top of the box
    // exactly at y 0. With the layout's numbers the box is 70 by 54 units across.
    SceneObject& ground = Solid(s, parent, "Ground", vec3(0, -solid.y, 0), solid);
    // The visible floor runs to the outer faces of the walls, 43.2 by 27.2 units, much less than
    // the collider.
    const vec3 floor(L::kHalfLength * 2 + L::kWallThickness * 2, 1,
                     L::kHalfWidth * 2 + L::kWallThickness * 2);
    // The parent stands at y -6, so a local centre of 5.5 is -0.5 in the world, and the slab, 1
    // unit thick, ends level with the collider's top.
    Part(s, ground.transform(), "Floor", Mesh::Cube, vec3(0, solid.y - 0.5f, 0), floor, m.ground)
        .castShadows = false;
    // Grass around the arena, below the floor's top so it never fights with it.
    Part(s, parent, "Grass", Mesh::Plane, vec3(0, -0.02f, 0), vec3(140, 1, 110), m.grass)
        .castShadows = false;
    // A start pad under the character and a danger mark where the wave rises.
    Part(s, parent, "StartPad", Mesh::Cylinder, L::kCharacterStart + vec3(0, 0.005f, 0),
         vec3(3.2f, 0.01f, 3.2f), m.startPad)
        .castShadows = false;
    // Uses the first spawn point by index. It is the farthest from the level controller's place,
    // 25 units against 21.5 for the next, so reordering or moving the points means checking this
    // mark too.
    Part(s, parent, "DangerMark", Mesh::Cylinder, L::kSpawnPoints[0] + vec3(0, 0.005f, 0),
         vec3(6.f, 0.01f, 6.f), m.danger)
        .castShadows = false;
}

void Walls(Scene& s, Transform& parent) {
    const Materials& m = GameMaterials();
    const float h = L::kWallHeight, t = L::kWallThickness;
    // Wall centre lines lie half a thickness outside the floor, at 20.8 and 12.8, which keeps the
    // inner faces exactly on its edges at 20 and 12.
    const float x = L::kHalfLength + t * 0.5f, z = L::kHalfWidth + t * 0.5f;
    // North and South are longer by two thicknesses and fill the corners; West and East fit
    // between them, so the boxes meet without overlapping.
    struct W {
        const char* name;
        vec3 position, size;
    } walls[] = {
        {"Wall North", {-x, 0, 0}, {t, h, L::kHalfWidth * 2 + t * 2}},
        {"Wall South", {x, 0, 0}, {t, h, L::kHalfWidth * 2 + t * 2}},
        {"Wall West", {0, 0, -z}, {L::kHalfLength * 2, h, t}},
        {"Wall East", {0, 0, z}, {L::kHalfLength * 2, h, t}},
    };
    for (const W& w : walls) {
        SceneObject& o = Solid(s, parent, w.name, w.position, w.size);
        Part(s, o.transform(), "Body", Mesh::BevelCube, vec3(0, h * 0.45f, 0),
             vec3(w.size.x, h * 0.9f, w.size.z), m.wall);
        // The cap spans 0.86 to 1.04 of the wall height, so it sinks a little into the body, which
        // ends at 0.9, and rises slightly above the collider. It also overhangs the body by 0.1 on
        // each side.
        Part(s, o.transform(), "Cap", Mesh::BevelCube, vec3(0, h * 0.95f, 0),
             vec3(w.size.x + 0.2f, h * 0.18f, w.size.z + 0.2f), m.wallTop);
    }
    // Round posts on the corners, like the pegs of a toy fence.
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            Part(s, parent, "Post", Mesh::Cylinder, vec3(sx * x, h * 0.75f, sz * z),
                 vec3(1.5f, h * 0.75f, 1.5f), m.blockA);
}

void Obstacles(Scene& s, Transform& parent) {
    const Materials& m = GameMaterials();
    // Numbers the names from 1 and, by its parity, swaps the two block colours, so the order of
    // the layout's entries decides which tower gets which.
    int i = 0;
    for (const L::Obstacle& ob : L::kObstacles) {
        SceneObject& o = Solid(s, parent, "Obstacle " + std::to_string(++i), ob.position, ob.size);
        // Height alone picks the look: the layout's 2.4 high blocks become towers and its 1 high
        // ones hedges. The collider is the full size either way.
        const bool tall = ob.size.y > 2;
        if (tall) {
            // A tower of toy blocks with a round cap.
            Part(s, o.transform(), "Block Low", Mesh::BevelCube, vec3(0, ob.size.y * 0.25f, 0),
                 vec3(ob.size.x, ob.size.y * 0.5f, ob.size.z), i % 2 ? m.blockA : m.blockB);
            // Starts where the lower block ends: for a 2.4 high tower the centre is 1.728 and the
            // height 1.056, so its underside is at 1.2.
            Part(s, o.transform(), "Block High", Mesh::BevelCube, vec3(0, ob.size.y * 0.72f, 0),
                 vec3(ob.size.x * 0.85f, ob.size.y * 0.44f, ob.size.z * 0.85f),
                 i % 2 ? m.blockB : m.blockA, {0, 12, 0});
            Part(s, o.transform(), "Cap", Mesh::Cylinder, vec3(0, ob.size.y + 0.15f, 0),
                 vec3(ob.size.x * 0.7f, 0.15f, ob.size.z * 0.7f), m.wallTop);
        } else {
            // A low hedge.
            Part(s, o.transform(), "Hedge", Mesh::BevelCube, vec3(0, ob.size.y * 0.5f, 0), ob.size,
                 m.leaf);
        }
    }
}

void Decoration(Scene& s, Transform& parent) {
    const Materials& m = GameMaterials();
    // Trees along the long sides, outside the walls.
    for (int i = 0; i < 9; ++i) {
        // Nine trees a side, 5 units apart from -20 to 20; adding the side below shifts the rows
        // by one unit in opposite directions, so they don't mirror each other.
        const float x = -20 + static_cast<float>(i) * 5;
        for (float side : {-1.f, 1.f}) {
            // The remainder cycles through 0, 1 and 2, giving distances of 15.5, 16.5 and 17.5
            // from the middle. It looks irregular yet comes out the same on every build.
            const float z = side * (L::kHalfWidth + 3.5f + static_cast<float>((i * 7) % 3));
            SceneObject& tree = Node(s, &parent, "Tree", vec3(x + side, 0, z));
            // Cycles through 1, 1.15, 1.3 and 1.45, a period of four against three for the
            // distance, so size and place don't repeat together.
            const float scale = 1.f + static_cast<float>((i * 5) % 4) * 0.15f;
            tree.transform().SetLocalScale(vec3(scale));
            Part(s, tree.transform(), "Trunk", Mesh::Cylinder, vec3(0, 0.8f, 0),
                 vec3(0.5f, 0.8f, 0.5f), m.trunk);
            Part(s, tree.transform(), "Crown", Mesh::Cone, vec3(0, 2.6f, 0), vec3(2.4f, 2.6f, 2.4f),
                 m.leaf);
            Part(s, tree.transform(), "Top", Mesh::Cone, vec3(0, 3.9f, 0), vec3(1.7f, 1.8f, 1.7f),
                 m.leaf);
        }
    }
    // Flowers in the corners of the floor: low enough to be stepped over.
    const vec3 corners[] = {{18, 0, 10}, {18, 0, -10}, {-18, 0, 10.5f}, {-18, 0, -10.5f}};
    // Runs on across the corners: with five flowers in each, the next corner starts with the other
    // colour.
    int n = 0;
    for (vec3 c : corners)
        for (int k = 0; k < 5; ++k) {
            // Integer division and remainder lay five flowers out as a row of three and a row of
            // two, 0.6 apart along x and 0.7 apart along z.
            const vec3 p = c + vec3(static_cast<float>(k % 3) * 0.6f - 0.6f, 0.12f,
                                    static_cast<float>(k / 3) * 0.7f - 0.3f);
            Part(s, parent, "Flower", Mesh::Sphere, p, vec3(0.28f), ++n % 2 ? m.flowerA : m.flowerB)
                .castShadows = false;
        }
}

// The light also carries the ambient colour, so direct and fill light are tuned together here.
void KeyLight(Scene& s) {
    SceneObject& o = s.CreateObject("Directional Light");
    o.transform().SetEulerAngles(vec3(52, -140, 0));
    Light& light = o.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.05f;
    light.color = Color::Hex(0xFFF4E5);
    light.ambientColor = Color::Hex(0x98A2B8);
    light.shadowStrength = 0.45f;
}

}  // namespace

// The returned pointers refer to transforms of objects created in the scene, so they must not
// outlive those objects. They keep the layout's order: index 0 is "SpawnPoint 1".
ArenaParts BuildArena(Scene& s) {
    ArenaParts parts;
    KeyLight(s);
    SceneObject& arena = s.CreateObject("Arena");
    Ground(s, arena.transform());
    Walls(s, arena.transform());
    Obstacles(s, arena.transform());
    Decoration(s, arena.transform());
    SceneObject& spawns = s.CreateObject("EnemySpawnPoints");
    int i = 0;
    for (vec3 p : L::kSpawnPoints)
        parts.spawnPoints.push_back(
            &Node(s, &spawns.transform(), "SpawnPoint " + std::to_string(++i), p).transform());
    return parts;
}

}  // namespace content
