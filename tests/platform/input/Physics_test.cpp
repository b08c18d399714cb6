/*
 * Casts rays into small scenes of box colliders and checks which object is hit, how far away, and
 * which boxes are passed over. Each test places its objects, calls begin() on the scene and only
 * then casts. Later tests move objects between casts, or take their rays from a camera, to check
 * that placements are read afresh and that screen and world coordinates agree.
 */
#include "platform/input/Physics.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace {
using namespace engine;

class PhysicsTest : public ::testing::Test {
protected:
    // Adds an object with a box collider, one unit on each side unless a size is given. The name
    // matters, since the tests identify a hit by it. The returned collider also leads back to its
    // object for further placing.
    BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject& o = scene.CreateObject(name);
        o.localPosition = at;
        auto& collider = o.AddComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }
    // Declared before the scene, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    Services services;
    Scene scene{services};
};

TEST_F(PhysicsTest, NearestColliderWins) {
    box("far", {0, 0, -10});
    box("near", {0, 0, -5});
    // This box is nearest in depth but spans x from 4.5 to 5.5, so a ray along x = 0 passes it.
    box("aside", {5, 0, -2});
    scene.begin();
    const auto hit = Physics::Raycast(scene, Ray{{0, 0, 0}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "near");
    // The box is centred 5 away and is 1 deep, so its front face is at 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, InactiveAndTemplateCollidersAreIgnored) {
    box("hidden", {0, 0, -5}).object().SetActive(false);
    // The template at -3 and the hidden box at -5 both lie on the ray in front of "behind", so
    // either would win if it were not skipped.
    scene.CreateTemplate("prefab").AddComponent<BoxCollider>().object().localPosition = {0, 0, -3};
    box("behind", {0, 0, -8});
    scene.begin();
    const auto hit = Physics::Raycast(scene, Ray{{0, 0, 0}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "behind");
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesAreHitInTheirOwnSpace) {
    auto& collider = box("thin", {3, 0, -5}, {4, 0.2f, 0.2f});
    // The quarter turn stands the 4-unit side upright: the box now covers x from 2.9 to 3.1 and y
    // from -2 to 2.
    collider.object().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    scene.begin();
    EXPECT_FALSE(Physics::Raycast(scene, Ray{{1, 0, 0}, {0, 0, -1}})) << "rotated out of the way";
    // At y = 1.5 the ray meets the box only because it is turned; unturned, it would reach no
    // higher than y = 0.1.
    EXPECT_TRUE(Physics::Raycast(scene, Ray{{3, 1.5f, 0}, {0, 0, -1}}));
}

// Rays just inside an edge of boxes turned, stretched, parented, far away or flattened are hits, and
// rays just outside are not: whatever turns far colliders away early must keep every one of these.
TEST_F(PhysicsTest, RaysAtTheEdgeOfPlacedBoxes) {
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 size;
        glm::quat turn;
        glm::vec3 scale;
        // Scale of the parent object. With 6 along x, the unit box reaches from -3 to 3, so a ray
        // at 2.9 hits and one at 3.1 misses.
        glm::vec3 parentScale;
        Ray ray;
        bool hit;
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat diagonal = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    const glm::vec3 down{0, 0, -1};
    // This is about 0.707, against a half width of 0.5 for the unturned box. An early test that
    // used the half width alone would lose the ray just inside the corner.
    const float corner = std::sqrt(2.0f) * 0.5f;  // half the diagonal of the unit box turned by 45 degrees
    // Some rows sit on a limit. The ray at x = 0.5 runs exactly along a face and counts as a hit.
    // The box 4000 units away has a half width of 0.005, leaving the ray at 0.0049 a margin of
    // 0.0001. A scale of 0 along x leaves a flat sheet and a transform without an inverse, yet the
    // ray lying in that sheet must still hit.
    const std::vector<Case> cases{
        {"inside the corner of a turned box",
         {0, 0, -5},
         glm::vec3(1),
         diagonal,
         glm::vec3(1),
         glm::vec3(1),
         {{corner - 1e-3f, 0, 0}, down},
         true},
        {"past the corner of a turned box",
         {0, 0, -5},
         glm::vec3(1),
         diagonal,
         glm::vec3(1),
         glm::vec3(1),
         {{corner + 1e-3f, 0, 0}, down},
         false},
        {"a tilted box seen from its side",
         {0, 0, -5},
         {2, 0.5f, 0.5f},
         tilted,
         glm::vec3(1),
         glm::vec3(1),
         {{-4, 0.1f, -5}, {1, 0, 0}},
         true},
        {"a box stretched by its parent",
         {0, 0, -5},
         glm::vec3(1),
         none,
         glm::vec3(1),
         {6, 1, 1},
         {{2.9f, 0, 0}, down},
         true},
        {"beside a box stretched by its parent",
         {0, 0, -5},
         glm::vec3(1),
         none,
         glm::vec3(1),
         {6, 1, 1},
         {{3.1f, 0, 0}, down},
         false},
        {"a small box far down the ray",
         {0, 0, -4000},
         glm::vec3(0.01f),
         none,
         glm::vec3(1),
         glm::vec3(1),
         {{0.0049f, 0, 0}, down},
         true},
        {"a box grazed along its face",
         {0, 0, -5},
         glm::vec3(1),
         none,
         glm::vec3(1),
         glm::vec3(1),
         {{0.5f, 0, 0}, down},
         true},
        {"a box flattened to nothing",
         {0, 0, -5},
         glm::vec3(1),
         none,
         {0, 1, 1},
         glm::vec3(1),
         {{0, 0, 0}, down},
         true},
        {"the camera inside the box",
         {0, 0, 0},
         glm::vec3(2),
         tilted,
         glm::vec3(1),
         glm::vec3(1),
         {{0.1f, 0.1f, 0.1f}, down},
         true},
    };
    for (const Case& c : cases) {
        // Each row gets its own scene, so a box from an earlier row cannot catch the ray.
        Services caseServices;
        Scene caseScene{caseServices};
        SceneObject& parent = caseScene.CreateObject("parent");
        parent.localScale = c.parentScale;
        SceneObject& o = caseScene.CreateObject("box");
        o.SetParent(&parent, false);
        // The placement is written after the parent is set, so these values are relative to the
        // scaled parent.
        o.localPosition = c.at;
        o.localRotation = c.turn;
        o.localScale = c.scale;
        o.AddComponent<BoxCollider>().size = c.size;
        caseScene.begin();
        EXPECT_EQ(Physics::Raycast(caseScene, c.ray).has_value(), c.hit) << c.name;
    }
}

// Each ray checks the placements of a collider's chain once; the next ray must see what moved in
// between, whether the collider itself, a parent shared by several, or their grandparent.
TEST_F(PhysicsTest, EachRaySeesWhatMovedSinceTheLast) {
    SceneObject& track = scene.CreateObject("track");
    SceneObject& carrier = scene.CreateObject("carrier", &track);
    auto& left = box("left", {-2, 0, -5});
    auto& right = box("right", {2, 0, -5});
    left.object().SetParent(&carrier, false);
    right.object().SetParent(&carrier, false);
    scene.begin();
    const Ray down{{-2, 0, 0}, {0, 0, -1}};
    // Casts afresh on each call. Nothing but the assignments below happens between casts, so a ray
    // has to notice moved objects without a frame being stepped.
    const auto hitName = [&] {
        const auto hit = Physics::Raycast(scene, down);
        return hit ? hit->object->name : std::string("nothing");
    };
    EXPECT_EQ(hitName(), "left");
    // The boxes go from x = -2 and 2 to x = 2 and 6, leaving nothing on the ray at x = -2.
    carrier.localPosition.x = 4.0f;
    EXPECT_EQ(hitName(), "nothing") << "the shared parent moved both away";
    // The grandparent's -4 cancels the parent's 4, which puts "left" back at x = -2.
    track.localPosition.x = -4.0f;
    EXPECT_EQ(hitName(), "left") << "the grandparent moved them back";
    // Lifted by 3, "left" covers y from 2.5 to 3.5, clear of the ray at y = 0, while "right" takes
    // over its old place.
    left.object().localPosition.y = 3.0f;
    right.object().localPosition = {-2, 0, -5};
    EXPECT_EQ(hitName(), "right") << "the collider itself moved";
}

TEST_F(PhysicsTest, CameraRayThroughScreenCentreHitsWhatItLooksAt) {
    SceneObject& eye = scene.CreateObject("camera");
    auto& camera = eye.AddComponent<Camera>();
    box("target", {0, 0, -10});
    box("left", {-6, 0, -10});
    scene.begin();
    const glm::vec2 screen{1080, 1920};
    auto hit = Physics::Raycast(scene, camera.ScreenPointToRay(screen * 0.5f, screen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "target");
    // A round trip: the world point is projected to the screen, and the ray cast back through that
    // pixel has to reach the box there. The conversion to vec2 below drops the third component.
    const glm::vec3 onScreen = camera.WorldToScreenPoint({-6, 0, -10}, screen);
    hit = Physics::Raycast(scene, camera.ScreenPointToRay(glm::vec2(onScreen), screen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "left");
    // A ray through the far corner of the screen passes both boxes, so a hit is not simply
    // reported for every pixel.
    EXPECT_FALSE(Physics::Raycast(scene, camera.ScreenPointToRay({1079, 1919}, screen)));
}

}  // namespace
