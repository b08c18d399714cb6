#include "playfield/RunMoments.h"

#include <algorithm>
#include <cmath>

#include "gameplay/MotorGame.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/UiLayout.h"
#include "playfield/Generation.h"
#include "playfield/ShieldBreak.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {
// The shake's own rhythm: two unrelated sines per axis, so it never reads as a wobble.
constexpr float ShakeHzX = 31.0f;
constexpr float ShakeHzY = 23.0f;

engine::Animator* sparkOfShownWorld() {
    const Menu* menu = Menu::Instance;
    if (menu == nullptr || menu->currentTheme < 0 ||
        static_cast<std::size_t>(menu->currentTheme) >= menu->Themes.size())
        return nullptr;
    const Generation* area = menu->Themes[static_cast<std::size_t>(menu->currentTheme)];
    if (area == nullptr || area->Weapon == nullptr) return nullptr;
    auto* spark = area->Weapon->object().GetComponentInChildren<ShieldBreak>(true);
    return spark ? spark->object().GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void RunMoments::Update() {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr) return;
    const bool running = game->started && !game->stopped;
    if (wasRunning_ && game->stopped) onRunEnded(game->Timer <= Duration::zero());
    if (running && wasRunning_ && wasShielded_ && !game->shield && game->weaponTimeout) onShieldBroken();
    wasRunning_ = running;
    wasShielded_ = game->shield;
    const float delta = scene().deltaTime();
    fadeFlash(delta);
    shake(delta);
    showShield(running && game->shield);
}

void RunMoments::onRunEnded(bool byClock) {
    flashColour_ = byClock ? looks.clockFlash : looks.hitFlash;
    flashLeft_ = looks.flashSeconds;
    shakeLeft_ = byClock ? 0.0f : looks.shakeSeconds;
}

void RunMoments::onShieldBroken() {
    if (engine::Animator* spark = sparkOfShownWorld()) spark->SetTrigger("Break");
    shakeLeft_ = looks.shakeSeconds * 0.5f;
}

void RunMoments::fadeFlash(float delta) {
    if (flash == nullptr) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - delta);
    const bool showing = flashLeft_ > 0.0f && looks.flashSeconds > 0.0f;
    if (showing) {
        const float share = flashLeft_ / looks.flashSeconds;
        flash->color = flashColour_;
        flash->color.a *= share * share;
    }
    if (flash->object().activeSelf() != showing) flash->object().SetActive(showing);
}

void RunMoments::shake(float delta) {
    if (camera == nullptr) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - delta);
    if (shakeLeft_ <= 0.0f || looks.shakeSeconds <= 0.0f) {
        camera->jolt = glm::vec2(0.0f);
        return;
    }
    const float reach = looks.shakeReach * shakeLeft_ / looks.shakeSeconds;
    const float t = looks.shakeSeconds - shakeLeft_;
    camera->jolt = reach * glm::vec2(std::sin(t * ShakeHzX * 6.2831853f), std::sin(t * ShakeHzY * 6.2831853f + 1.0f));
}

void RunMoments::showShield(bool held) {
    if (shieldRing == nullptr) return;
    engine::SceneObject& ring = shieldRing->object();
    const engine::Input* input = scene().services().input;
    const bool shown = held && input != nullptr && input->touchCount() > 0;
    if (ring.activeSelf() != shown) ring.SetActive(shown);
    if (!shown) return;
    engine::UiLayout::placeAtScreenPoint(ring, input->firstTouchPosition());
    ringTime_ += scene().deltaTime();
    const float breath = 1.0f + looks.ringPulse * std::sin(ringTime_ * 6.0f);
    ring.localScale = glm::vec3(breath, breath, 1.0f);
}

}  // namespace holdfast
