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
    BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject& o = scene.CreateObject(name);
        o.localPosition = at;
        auto& collider = o.AddComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }
    Services services;
    Scene scene{services};
};

TEST_F(PhysicsTest, NearestColliderWins) {
    box("far", {0, 0, -10});
    box("near", {0, 0, -5});
    box("aside", {5, 0, -2});
    scene.begin();
    const auto hit = Physics::Raycast(scene, Ray{{0, 0, 0}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, InactiveAndTemplateCollidersAreIgnored) {
    box("hidden", {0, 0, -5}).object().SetActive(false);
    scene.CreateTemplate("prefab").AddComponent<BoxCollider>().object().localPosition = {0, 0, -3};
    box("behind", {0, 0, -8});
    scene.begin();
    const auto hit = Physics::Raycast(scene, Ray{{0, 0, 0}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "behind");
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesAreHitInTheirOwnSpace) {
    auto& collider = box("thin", {3, 0, -5}, {4, 0.2f, 0.2f});
    collider.object().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    scene.begin();
    EXPECT_FALSE(Physics::Raycast(scene, Ray{{1, 0, 0}, {0, 0, -1}})) << "rotated out of the way";
    EXPECT_TRUE(Physics::Raycast(scene, Ray{{3, 1.5f, 0}, {0, 0, -1}}));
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
    const glm::vec3 onScreen = camera.WorldToScreenPoint({-6, 0, -10}, screen);
    hit = Physics::Raycast(scene, camera.ScreenPointToRay(glm::vec2(onScreen), screen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "left");
    EXPECT_FALSE(Physics::Raycast(scene, camera.ScreenPointToRay({1079, 1919}, screen)));
}

}  // namespace
