/*
 * Shows two hints over the playfield by reading the game's state each frame: an invitation at the
 * start block and a warning at the hazard. Update notices the beginning of a run, works out
 * whether the start block is waiting, and passes the answers to invite and warn. Each of these
 * projects its target to the screen and moves its images there; without a screen point the images
 * that follow the target are hidden. The timers and flags behind the hints live in this component.
 */
#include "playfield/RunGuide.h"

#include <cmath>
#include <optional>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

constexpr float Tau = 6.2831853f;
constexpr float InviteHz = 1.2f;  // the ring's breath and the hand's tap

// Calls SetActive only on a change, so the per-frame callers don't repeat it for a state the
// object already has.
void showIf(engine::SceneObject& object, bool shown) {
    if (object.activeSelf() != shown) object.SetActive(shown);
}

// Where an object of the playfield is drawn: the middle of its collider (what the finger must
// meet), or its origin without one; nothing when it is hidden or behind the eye.
std::optional<glm::vec2> screenPointOf(const engine::SceneObject& object, const engine::Input& input) {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr || game->Cam == nullptr || !object.activeInHierarchy()) return std::nullopt;
    const auto* collider = object.GetComponent<engine::BoxCollider>();
    const glm::vec3 local = collider ? collider->center : glm::vec3(0.0f);
    const glm::vec3 world = glm::vec3(object.worldMatrix() * glm::vec4(local, 1.0f));
    const glm::vec3 at = game->Cam->WorldToScreenPoint(world, input.screenSize());
    // The negated comparison rejects a NaN depth as well as a point at or behind the eye.
    if (!(at.z > 0.0f)) return std::nullopt;
    return glm::vec2(at);
}

bool onScreen(glm::vec2 point, glm::vec2 screen) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= screen.x && point.y <= screen.y;
}

}  // namespace

void RunGuide::Update() {
    const MotorGame* game = MotorGame::Instance;
    const Menu* menu = Menu::Instance;
    if (game == nullptr || menu == nullptr) return;
    const float delta = scene().deltaTime();
    const bool running = game->isRunning();
    // The profile's flag is read only on the frame a run begins, so a later change to it leaves
    // the guidance of the run under way as it was.
    if (running && !wasRunning_) {
        guidedRun_ = Params::profile.first;
        sickleExplained_ = false;
        warningLeft_ = 0.0f;
    }
    wasRunning_ = running;
    const Generation* area = WorldCarousel::areaOnShow();
    const engine::Input* input = scene().services().input;
    const bool covered = game->pointerTimeout || (menu->DeadZone && menu->DeadZone->activeInHierarchy());
    const bool waiting = !game->started && area != nullptr && area->StartBlock != nullptr &&
                         area->currentBlock.get() == area->StartBlock && area->StartBlock->pressable &&
                         menu->HasTheme() && !covered && input != nullptr && input->touchCount() == 0;
    invite(waiting, delta);
    warn(running, delta);
}

void RunGuide::invite(bool shown, float delta) {
    const Generation* area = WorldCarousel::areaOnShow();
    const engine::Input* input = scene().services().input;
    std::optional<glm::vec2> at;
    // StartBlock needs no null test here, because Update passes true only after finding it set.
    if (shown && area && input) at = screenPointOf(area->StartBlock->object(), *input);
    for (engine::Image* mark : {startRing, hand})
        if (mark) showIf(mark->object(), at.has_value());
    if (!at) {
        // The next invitation starts from a sine of zero, so the ring begins at its normal size
        // instead of jumping in mid-breath.
        inviteTime_ = 0.0f;
        return;
    }
    inviteTime_ += delta;
    const float beat = std::sin(inviteTime_ * InviteHz * Tau);
    if (startRing) {
        engine::UiLayout::placeAtScreenPoint(startRing->object(), *at);
        const float breath = 1.0f + 0.12f * beat;
        startRing->object().localScale = glm::vec3(breath, breath, 1.0f);
    }
    if (hand) {
        // The fingertip comes down onto the block and lifts again, like a tap.
        const float lift = 0.5f + 0.5f * beat;
        // The offset is a share of the screen's height so it looks alike at any resolution: on a
        // screen 1000 pixels high the hand sits 10 to 30 pixels below the block's point.
        const float size = input->screenSize().y;
        engine::UiLayout::placeAtScreenPoint(hand->object(),
                                             *at + glm::vec2(0.0f, -size * (0.01f + 0.02f * lift)));
    }
}

void RunGuide::warn(bool running, float delta) {
    const Generation* area = WorldCarousel::areaOnShow();
    const engine::Input* input = scene().services().input;
    std::optional<glm::vec2> blade;
    if (running && area && area->Weapon && input) blade = screenPointOf(area->Weapon->object(), *input);
    // The first frame with the blade inside the screen starts the caption; the flag then blocks a
    // second one until another run begins.
    if (guidedRun_ && !sickleExplained_ && blade && onScreen(*blade, input->screenSize())) {
        sickleExplained_ = true;
        warningLeft_ = WarningSeconds;
    }
    // Leaving the run drops what remains of the warning at once, so the caption can't outlast it.
    warningLeft_ = running ? std::max(0.0f, warningLeft_ - delta) : 0.0f;
    const bool shown = warningLeft_ > 0.0f;
    if (sickleWarning) showIf(*sickleWarning, shown);
    if (!sickleRing) return;
    // The caption depends on the time alone, but the ring also needs a point to follow, so it can
    // vanish while the caption stays.
    showIf(sickleRing->object(), shown && blade.has_value());
    if (!shown || !blade) return;
    engine::UiLayout::placeAtScreenPoint(sickleRing->object(), *blade);
    // The remaining time doubles as the clock of the pulse: two beats a second, between 0.9 and
    // 1.1 of the normal size.
    const float breath = 1.0f + 0.1f * std::sin(warningLeft_ * 2.0f * Tau);
    sickleRing->object().localScale = glm::vec3(breath, breath, 1.0f);
}

}  // namespace holdfast
