/*
 * Publishes the run to the platform's automation as named screen points to aim at and JSON
 * sections describing its state. OnCreate registers the callbacks; those about the playfield look
 * up the area on show each time they run, so a change of world is followed without registering
 * again. The point methods pick an object from that area and leave the projection and visibility
 * tests to screenPointOf, while bladeRect projects the bounds of a mesh itself.
 */
#include "content/RunAutomation.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "persistence/ProfileSnapshot.h"
#include "platform/anim/Animator.h"
#include "platform/automation/Automation.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "playfield/Generation.h"
#include "ui/WorldCarousel.h"

namespace holdfast {

namespace {
// The sickle's dark outline, a piece of the hazard's blade (content/playfield.xml): it reaches round
// the whole blade.
constexpr std::string_view BladeOutline = "Blade/Rim";
}  // namespace

void RunAutomation::OnCreate() {
    engine::Automation* automation = scene().services().automation;
    if (!automation) return;
    // The target callbacks capture this, so each registration is tied to lifetime(): a call after
    // the component's destruction would go through a dangling pointer.
    automation->targets.add(
        "block", [this] { return currentBlockPoint(); }, lifetime());
    automation->targets.add(
        "next-block", [this] { return nextBlockPoint(); }, lifetime());
    automation->targets.add(
        "start-block", [this] { return startBlockPoint(); }, lifetime());
    automation->targets.add(
        "weapon", [this] { return weaponPoint(); }, lifetime());
    automation->snapshot.add(
        "blade",
        [this] {
            const auto rect = bladeRect();
            // A blade that cannot be measured is reported as JSON null; otherwise the four numbers
            // are left, bottom, right and top, in screen units.
            if (!rect) return nlohmann::json(nullptr);
            return nlohmann::json{{"rect", {rect->first.x, rect->first.y, rect->second.x, rect->second.y}}};
        },
        lifetime());
    automation->snapshot.add(
        "profile", [] { return ProfileSnapshot::of(Params::profile); }, lifetime());
    automation->snapshot.add(
        "area",
        [] {
            const Generation* area = shownArea();
            return area ? area->snapshot() : nlohmann::json(nullptr);
        },
        lifetime());
}

Generation* RunAutomation::shownArea() {
    return WorldCarousel::areaOnShow();
}

// Gives no point when the game, its camera or the input service is missing, so callers need only
// check their own object before calling. An object without a box collider is represented by its
// origin.
std::optional<glm::vec2> RunAutomation::screenPointOf(const engine::SceneObject& object) const {
    const MotorGame* game = MotorGame::Instance;
    const engine::Input* input = scene().services().input;
    if (!game || !game->Cam || !input || !object.activeInHierarchy()) return std::nullopt;
    const auto* collider = object.GetComponent<engine::BoxCollider>();
    const glm::vec3 local = collider ? collider->center : glm::vec3(0.0f);
    // The collider's centre is in the object's own space, and w = 1 makes the translation count.
    // With centre (0, 0.5, 0), an unrotated object at (3, 0, 0) scaled by 2 gives the world point
    // (3, 1, 0).
    const glm::vec3 world = glm::vec3(object.worldMatrix() * glm::vec4(local, 1.0f));
    const glm::vec2 screen = input->screenSize();
    const glm::vec3 point = game->Cam->WorldToScreenPoint(world, screen);
    // Depth is tested too, because a point behind the camera can still project to coordinates
    // inside the screen. The edges count as inside: on a screen 1080 wide, x = 1080 passes and x =
    // 1081 does not.
    const bool onScreen =
        point.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f && point.x <= screen.x && point.y <= screen.y;
    if (!onScreen) return std::nullopt;
    return glm::vec2(point);
}

std::optional<glm::vec2> RunAutomation::currentBlockPoint() const {
    const Generation* area = shownArea();
    const Block* block = area ? area->currentBlock.get() : nullptr;
    // Being visible is not enough here: the block must accept a press. The next and start block
    // targets do not make this test.
    if (!block || !block->pressable) return std::nullopt;
    return screenPointOf(block->object());
}

std::optional<glm::vec2> RunAutomation::nextBlockPoint() const {
    const Generation* area = shownArea();
    const Block* block = area ? area->nextBlock.get() : nullptr;
    // The next block can be the same object as the current one, and then there is no separate
    // target to offer. A non-null block implies a non-null area, so the dereference needs no check
    // of its own.
    if (!block || block == area->currentBlock.get()) return std::nullopt;
    // Placed: its instance root rides a carrier.
    const engine::SceneObject* root = block->object().parent();
    const engine::SceneObject* carrier = root ? root->parent() : nullptr;
    // The Carrier has to sit exactly two levels above the block, on the parent of its instance
    // root. A block attached anywhere else gives no point, even when it is active and in view.
    if (!carrier || !carrier->GetComponent<Carrier>()) return std::nullopt;
    return screenPointOf(block->object());
}

std::optional<glm::vec2> RunAutomation::startBlockPoint() const {
    const Generation* area = shownArea();
    const Block* block = area ? area->StartBlock : nullptr;
    if (!block) return std::nullopt;
    return screenPointOf(block->object());
}

// Projects the eight corners of the outline mesh's bounding box and encloses them, so the result
// can be somewhat larger than the outline as drawn. Unlike the targets, it is not limited to the
// screen and may reach past its edges.
std::optional<std::pair<glm::vec2, glm::vec2>> RunAutomation::bladeRect() const {
    const Generation* area = shownArea();
    const MotorGame* game = MotorGame::Instance;
    const engine::Input* input = scene().services().input;
    const engine::ModelRegistry* models = scene().services().models;
    if (!area || !area->Weapon || !game || !game->Cam || !input || !models) return std::nullopt;
    // The lookup goes by path below the weapon's object, so renaming the piece in the content
    // makes the rectangle disappear without raising an error.
    const engine::SceneObject* outline = area->Weapon->object().Find(BladeOutline);
    if (!outline || !outline->activeInHierarchy()) return std::nullopt;
    const auto* renderer = outline->GetComponent<engine::MeshRenderer>();
    const auto mesh = renderer ? models->find(renderer->model) : nullptr;
    if (!mesh) return std::nullopt;
    const engine::Mesh::Bounds bounds = mesh->bounds();
    const glm::vec2 screen = input->screenSize();
    // The limits start inverted, so that the first corner replaces both.
    glm::vec2 low(1e9f), high(-1e9f);
    // Each bit of the index chooses minimum or maximum on one axis: corner 5, binary 101, is
    // maximum x, minimum y, maximum z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                              (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
        const glm::vec3 point =
            game->Cam->WorldToScreenPoint(glm::vec3(outline->worldMatrix() * glm::vec4(local, 1.0f)), screen);
        // A corner level with or behind the eye has no meaningful screen position, so a single one
        // discards the whole rectangle.
        if (!(point.z > 0.0f)) return std::nullopt;
        // Each axis is taken separately: corners at (100, 400) and (300, 200) give low (100, 200)
        // and high (300, 400).
        low = glm::min(low, glm::vec2(point));
        high = glm::max(high, glm::vec2(point));
    }
    return std::pair{low, high};
}

// Aims at the weapon's own object rather than its outline, so a point can exist while bladeRect
// has nothing to give.
std::optional<glm::vec2> RunAutomation::weaponPoint() const {
    const Generation* area = shownArea();
    if (!area || !area->Weapon) return std::nullopt;
    return screenPointOf(area->Weapon->object());
}

}  // namespace holdfast
