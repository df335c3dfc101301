/*
 * Builds a jointed body from the hips outward: the torso and legs hang on the hips, the head and
 * arms on the torso. Each limb gets a kinematic body and a collider, and all but the hips get a
 * joint to their parent, so parents must be built first. A single skinned renderer is then added
 * to the model, with parts bound to the finished limbs. `AddEyes` needs the `Rig` this returns,
 * because it attaches to the head.
 */
#include "content/rig.h"

#include "content/model_kit.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace platform;

namespace content {

namespace {

SceneObject& Limb(Scene& scene, Transform& parent, std::string name, vec3 localPosition, int layer,
                  float mass) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(localPosition);
    RigidBody& rb = o.AddComponent<RigidBody>();
    // Kinematic bodies follow their transforms, so gravity and the joints do not disturb the
    // animated pose until this is switched off.
    rb.SetKinematic(true);
    rb.SetMass(mass);
    rb.angularDrag = 0.4f;
    rb.drag = 0.1f;
    return o;
}

// `to` must already carry a rigid body, as everything made by `Limb` does; the model and the hands
// have none. With a zero anchor the limb pivots about its own origin, which is why colliders and
// meshes are offset from it.
void Joint(SceneObject& limb, Transform& to, vec3 axis, float twist, float swing1, float swing2) {
    CharacterJoint& j = limb.AddComponent<CharacterJoint>();
    j.connectedBody = to.GetComponent<RigidBody>();
    j.anchor = vec3(0);
    j.axis = axis;
    j.twistLimit = twist;
    j.swing1Limit = swing1;
    j.swing2Limit = swing2;
}

}  // namespace

Rig BuildRig(Scene& scene, Transform& root, const RigStyle& style) {
    Rig rig;
    const float s = style.scale;
    const float b = style.bulk;
    SceneObject& model = Node(scene, &root, "Model");
    model.SetLayer(style.visualLayer);
    // Scaling the model scales everything below it, so all sizes that follow are for scale 1. At
    // scale 2 the hips stand at 1.64 instead of 0.82.
    model.transform().SetLocalScale(vec3(s));
    rig.model = &model;

    const int L = style.limbLayer;
    // The hips are the root of the joint chain and so get no joint of their own.
    SceneObject& hips = Limb(scene, model.transform(), "Hips", {0, 0.82f, 0}, L, 12);
    // Bulk widens x and z but never heights, so a stout body keeps its pivots and its standing
    // height.
    hips.AddComponent<BoxCollider>().size = vec3(0.5f * b, 0.3f, 0.34f * b);
    rig.hips = &hips.transform();
    rig.hipsBody = hips.GetComponent<RigidBody>();

    SceneObject& torso = Limb(scene, hips.transform(), "Torso", {0, 0.12f, 0}, L, 10);
    BoxCollider& chest = torso.AddComponent<BoxCollider>();
    chest.size = vec3(0.56f * b, 0.56f, 0.38f * b);
    chest.center = vec3(0, 0.28f, 0);
    Joint(torso, hips.transform(), {0, 1, 0}, 15, 25, 25);
    rig.torso = &torso.transform();

    SceneObject& head = Limb(scene, torso.transform(), "Head", {0, 0.58f, 0}, L, 4);
    SphereCollider& skull = head.AddComponent<SphereCollider>();
    skull.radius = 0.31f;
    skull.center = vec3(0, 0.29f, 0);
    Joint(head, torso.transform(), {0, 1, 0}, 20, 30, 30);
    rig.head = &head.transform();

    auto arm = [&](const char* name, float side) -> SceneObject& {
        SceneObject& a = Limb(scene, torso.transform(), name, {side * 0.36f * b, 0.47f, 0}, L, 2);
        CapsuleCollider& c = a.AddComponent<CapsuleCollider>();
        c.radius = 0.1f * b;
        c.height = 0.6f;
        c.center = vec3(0, -0.27f, 0);
        // The twist axis points down the arm, so 30 limits rolling about its length and 70 limits
        // swinging. The torso and head use +y because they extend upwards.
        Joint(a, torso.transform(), {0, -1, 0}, 30, 70, 70);
        return a;
    };
    SceneObject& armL = arm("ArmL", -1);
    SceneObject& armR = arm("ArmR", 1);
    rig.armL = &armL.transform();
    rig.armR = &armR.transform();
    rig.handL = &Node(scene, &armL.transform(), "Hand", {0, -0.56f, 0}).transform();
    rig.handR = &Node(scene, &armR.transform(), "Hand", {0, -0.56f, 0}).transform();
    // `Node` copied the arm's limb layer, so the hands must be moved to the visual layer before
    // anything attached there inherits it.
    rig.handL->sceneObject().SetLayer(style.visualLayer);
    rig.handR->sceneObject().SetLayer(style.visualLayer);

    auto leg = [&](const char* name, float side) -> SceneObject& {
        SceneObject& l = Limb(scene, hips.transform(), name, {side * 0.15f * b, -0.05f, 0}, L, 4);
        CapsuleCollider& c = l.AddComponent<CapsuleCollider>();
        c.radius = 0.12f * b;
        c.height = 0.78f;
        // The hips at 0.82 and the leg's -0.05 put the pivot at 0.77, and the capsule reaches 0.38
        // + 0.39 = 0.77 below it, ending exactly at the model's origin. Change these numbers
        // together.
        c.center = vec3(0, -0.38f, 0);
        Joint(l, hips.transform(), {0, -1, 0}, 15, 60, 35);
        return l;
    };
    rig.legL = &leg("LegL", -1).transform();
    rig.legR = &leg("LegR", 1).transform();

    SkinnedMeshRenderer& body = model.AddComponent<SkinnedMeshRenderer>();
    body.SetSharedMaterial(style.body);
    body.AddPart(*rig.hips, Mesh::BevelCube, vec3(0), Identity(), vec3(0.5f * b, 0.3f, 0.34f * b));
    body.AddPart(*rig.torso, Mesh::BevelCube, vec3(0, 0.28f, 0), Identity(),
                 vec3(0.58f * b, 0.58f, 0.4f * b));
    body.AddPart(*rig.head, Mesh::Sphere, vec3(0, 0.3f, 0), Identity(), vec3(0.64f));
    // Mesh scales follow the colliders: x and z are diameters, while y is half the capsule's
    // height, so 0.3 matches the collider's 0.6.
    for (Transform* a : {rig.armL, rig.armR})
        body.AddPart(*a, Mesh::Capsule, vec3(0, -0.27f, 0), Identity(),
                     vec3(0.2f * b, 0.3f, 0.2f * b));
    for (Transform* h : {rig.handL, rig.handR})
        body.AddPart(*h, Mesh::Sphere, vec3(0), Identity(), vec3(0.22f * b));
    for (Transform* l : {rig.legL, rig.legR}) {
        body.AddPart(*l, Mesh::Capsule, vec3(0, -0.36f, 0), Identity(),
                     vec3(0.24f * b, 0.38f, 0.24f * b));
        // The foot is part of the leg, with no ankle to bend. Its forward offset, like that of the
        // eyes, makes +z the front.
        body.AddPart(*l, Mesh::BevelCube, vec3(0, -0.74f, 0.06f), Identity(),
                     vec3(0.26f * b, 0.14f, 0.36f * b));
    }
    rig.renderer = &body;
    return rig;
}

void AddEyes(Scene& scene, const Rig& rig, const std::shared_ptr<Material>& m, int layer) {
    for (float side : {-1.f, 1.f}) {
        // The eye's centre lies about 0.31 from the head's centre, just inside its 0.32 radius, so
        // the front of the eye shows. Bulk is not needed here, since the head ignores it too.
        MeshRenderer& eye = Part(scene, *rig.head, side < 0 ? "EyeL" : "EyeR", Mesh::Sphere,
                                 vec3(side * 0.12f, 0.34f, 0.28f), vec3(0.1f, 0.13f, 0.06f), m);
        eye.castShadows = false;
        // `Part` gave the eye the head's limb layer; this replaces it with the one requested.
        eye.sceneObject().SetLayer(layer);
    }
}

}  // namespace content
