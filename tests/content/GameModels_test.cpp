#include "content/GameModels.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "content/ContentData.h"
#include "platform/render/ModelRegistry.h"
#include "platform/system/Resources.h"

namespace {
using namespace holdfast;

// The finger meets the hazard where its collider is, so the blade must show no more than that: a
// blade reaching past the collider looks like a hit the game does not count.
// The blade is drawn by three models: steel, edge and the outline round both, all of which must lie
// in the collider; the steel and edge alone (what the player reads as the blade) must fill most of it.
TEST(GameModelsTest, TheSickleIsRegisteredAndDrawnWithinTheHazardsCollider) {
    engine::ModelRegistry models;
    GameModels::addTo(models);
    for (const char* name : {GameModels::Sickle, GameModels::SickleEdge, GameModels::SickleRim})
        ASSERT_TRUE(models.contains(name)) << name;

    const engine::Resources assets(HOLDFAST_ASSET_DIR);
    const HazardShape& hazard = ContentData::load(assets).playfield.hazard;
    ASSERT_EQ(hazard.edge.model, GameModels::SickleEdge);
    GameModels::Triangles blade = GameModels::sickleSteel();
    const GameModels::Triangles edge = GameModels::sickleEdge();
    blade.positions.insert(blade.positions.end(), edge.positions.begin(), edge.positions.end());
    const GameModels::Triangles rim = GameModels::sickleRim();
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : rim.positions) {
        const glm::vec3 placed = hazard.pivot + hazard.edge.position + corner * hazard.edge.scale;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(placed[axis], hazard.colliderCenter[axis] - hazard.colliderSize[axis] * 0.5f - 1e-3f);
            EXPECT_LE(placed[axis], hazard.colliderCenter[axis] + hazard.colliderSize[axis] * 0.5f + 1e-3f);
        }
    }
    for (const glm::vec3& corner : blade.positions) {
        const glm::vec3 placed = hazard.pivot + hazard.edge.position + corner * hazard.edge.scale;
        low = glm::min(low, placed);
        high = glm::max(high, placed);
    }
    const glm::vec3 colliderLow = hazard.colliderCenter - hazard.colliderSize * 0.5f;
    const glm::vec3 colliderHigh = hazard.colliderCenter + hazard.colliderSize * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(low[axis], colliderLow[axis]) << "axis " << axis;
        EXPECT_LE(high[axis], colliderHigh[axis]) << "axis " << axis;
        // And it fills most of it, so a sweep that hits is seen to.
        EXPECT_GT(high[axis] - low[axis], hazard.colliderSize[axis] * 0.75f) << "axis " << axis;
    }
}

}  // namespace
