#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "vocabulary/RoadStateEnum.h"
#include "vocabulary/ThemeEnum.h"
#include "vocabulary/WaterStateEnum.h"

namespace engine {
class Animator;
class AnimatorController;
class SceneObject;
}  // namespace engine

namespace holdfast {
struct BackgroundPart;
struct Block;
struct Generation;
}  // namespace holdfast

namespace gametest {

// One block template of the fixture's world.
struct TemplateBlock {
    std::string name;
    int ressource = 3;
    float timer = 0.0f;
};

// One background tile template: its edges and whether it is placed with the rotated offset.
struct TemplateTile {
    std::string name;
    holdfast::RoadStateEnum roadStart = holdfast::RoadStateEnum::NoRoad;
    holdfast::WaterStateEnum waterStart = holdfast::WaterStateEnum::NoWater;
    holdfast::RoadStateEnum roadEnd = holdfast::RoadStateEnum::NoRoad;
    holdfast::WaterStateEnum waterEnd = holdfast::WaterStateEnum::NoWater;
    bool rotated = false;
};

// The game scene of GameFixture with a playable Valley area in place of its quiet one: two
// carriers, the parking place, a start block, block templates, the hazard and the background
// mover. The Valley is shown at scene start; the menu selects it then.
// The state machines are tiny controllers whose clips fire the events the track relies on:
// a carrier's "Main" ends with Filled, "Disappear" with Disappeared, "Reset" with Reset; the
// mover's "Move" ends with BackgroundMoved; a pressed block extracts every 0.1 s.
// Every state change is noted in `transitions` as "<object> <state>".
class PlayfieldFixture : public GameFixture {
protected:
    using GameFixture::GameFixture;

    static constexpr float CarrierClipSeconds = 0.2f;
    static constexpr float ExtractSeconds = 0.1f;

    // A returning player's scene; tests may change fields before start().
    void SetUp() override;
    // The Valley area with the default templates, and quiet areas for the other worlds.
    void buildWorlds() override;

    // The three templates every test world starts with.
    static std::vector<TemplateBlock> defaultTemplates();
    // Adds a template to the area's list; call before start().
    engine::SceneObject& addTemplate(const TemplateBlock& shape);

    // Adds a background tile template to a world; call before start() or before selecting again.
    holdfast::BackgroundPart& addTile(holdfast::ThemeEnum world, const TemplateTile& tile);

    // As the menu does: selects the area again, owned or not.
    void select(bool owned = true);
    // Scene start with the Valley owned: the menu selects it and the start block waits on Carrier1.
    void startSelected();
    // A touch on the start block and the fixed step in which the area starts the run.
    void startRun();
    // Frames of exactly one fixed step (0.02 s) each.
    void steps(int count);
    // Makes the current block leave and runs until the track has taken the step and the next
    // block waits on the free carrier.
    void blockStep();

    holdfast::Block& current() const;
    holdfast::Block& next() const;
    static engine::Animator& animatorOf(const engine::SceneObject& object);
    // The block carried by a carrier, or null.
    static holdfast::Block* carried(const engine::SceneObject& carrier);
    // How often the transition "<object> <state>" was noted.
    int transitionsTo(const std::string& objectAndState) const;

    holdfast::Generation* area = nullptr;
    engine::SceneObject* areaObject = nullptr;
    engine::SceneObject* carrier1 = nullptr;
    engine::SceneObject* carrier2 = nullptr;
    engine::SceneObject* backupBlocks = nullptr;
    engine::SceneObject* startRoot = nullptr;
    holdfast::Block* startBlock = nullptr;
    engine::SceneObject* hazardObject = nullptr;
    engine::Animator* hazard = nullptr;
    engine::SceneObject* mover = nullptr;
    std::vector<engine::SceneObject*> templates;
    std::vector<std::string> transitions;

private:
    holdfast::Generation& buildValleyArea();
    holdfast::Block& addBlockObject(engine::SceneObject& root, const std::string& name, int ressource,
                                    float timer);
    void noteTransitions(engine::Animator& animator);
};

}  // namespace gametest
