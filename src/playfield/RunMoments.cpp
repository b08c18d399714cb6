/*
 * Turns changes in a run's state into flashes, shakes, sounds and moving images. Update compares
 * the game's flags with copies kept from the previous frame, so that a change fires its effect
 * once, and then advances the timed effects by the frame's delta. The handlers for a run's end and
 * a broken shield set colours and remaining times; fadeFlash and shake count those down and draw
 * from them, so they run after the handlers. Likewise burstSparks fills slots that moveSparks then
 * animates.
 */
#include "playfield/RunMoments.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "playfield/Generation.h"
#include "playfield/ShieldBreak.h"
#include "ui/WorldCarousel.h"

namespace holdfast {

namespace {
// The shake's own rhythm: two unrelated sines per axis, so it never reads as a wobble.
constexpr float ShakeHzX = 31.0f;
constexpr float ShakeHzY = 23.0f;

engine::Animator* sparkOfShownWorld() {
    const Generation* area = WorldCarousel::areaOnShow();
    if (area == nullptr || area->Weapon == nullptr) return nullptr;
    auto* spark = area->Weapon->object().GetComponentInChildren<ShieldBreak>(true);
    return spark ? spark->object().GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void RunMoments::Update() {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr) return;
    const bool running = game->started && !game->stopped;
    // Must come before wasRunning_ is overwritten below. A timer at or under zero marks an end by
    // the clock; any other stop is treated as a hit.
    if (wasRunning_ && game->stopped) onRunEnded(game->Timer <= Duration::zero());
    // A shield that disappears counts as broken only in the middle of a run and with weaponTimeout
    // set; losing it in another way gives no effect.
    if (running && wasRunning_ && wasShielded_ && !game->shield && game->weaponTimeout) onShieldBroken();
    wasRunning_ = running;
    wasShielded_ = game->shield;
    const float delta = scene().deltaTime();
    fadeFlash(delta);
    shake(delta);
    showShield(running && game->shield);
    showClock(running, delta);
    showEvent(running ? static_cast<int>(game->currentEvent) : 0, delta);
    // The copy below is refreshed outside a run too, so a counter that changes between runs
    // doesn't set off a burst when the next one starts.
    if (running && game->swapCounter != lastPopup_) burstSparks();
    lastPopup_ = game->swapCounter;
    moveSparks(delta);
}

void RunMoments::burstSparks() {
    constexpr int PerBurst = 5;
    constexpr float SparkSeconds = 0.45f;
    constexpr float Speed = 520.0f;  // screen pixels a second at the start
    const engine::Input* input = scene().services().input;
    // An empty list must leave here, since the slot index below is taken modulo its size.
    if (sparks.empty() || input == nullptr) return;
    sparkStates_.resize(sparks.size());
    const glm::vec2 at = input->firstTouchPosition();
    // Spread evenly round an upward fan, turned a little at each burst so no two look alike.
    const float turn = 0.7f * static_cast<float>(lastPopup_ % 7);
    for (int i = 0; i < PerBurst; ++i) {
        // The five angles lie 0.428 radians apart, from 0.5 to about 2.21, and the turn adds at
        // most 0.42 to each of them.
        const float angle = 0.5f + turn * 0.1f + 2.14f * static_cast<float>(i) / PerBurst;
        Spark& spark = sparkStates_[static_cast<std::size_t>(nextSpark_)];
        spark.at = at;
        spark.velocity =
            Speed * (0.7f + 0.1f * static_cast<float>(i % 3)) * glm::vec2(std::cos(angle), std::sin(angle));
        spark.life = SparkSeconds;
        // Slots are reused in a circle. With ten sparks, a third burst within 0.45 seconds takes
        // over those of the first while they still fly.
        nextSpark_ = (nextSpark_ + 1) % static_cast<int>(sparks.size());
    }
}

void RunMoments::moveSparks(float delta) {
    // Has to equal the lifetime given in burstSparks, or the share below would not start at 1.
    constexpr float SparkSeconds = 0.45f;
    constexpr float Gravity = 1400.0f;
    // The sparks share a parent: its placement is worked out once for all of them.
    const engine::SceneObject* placedIn = nullptr;
    std::optional<engine::UiLayout::Placement> parentPlacement;
    for (std::size_t i = 0; i < sparks.size() && i < sparkStates_.size(); ++i) {
        Spark& spark = sparkStates_[i];
        engine::SceneObject& object = sparks[i]->object();
        spark.life = std::max(0.0f, spark.life - delta);
        const bool alive = spark.life > 0.0f;
        if (object.activeSelf() != alive) object.SetActive(alive);
        if (!alive) continue;
        spark.velocity.y -= Gravity * delta;
        spark.at += spark.velocity * delta;
        if (placedIn == nullptr || object.parent() != placedIn) {
            placedIn = object.parent();
            parentPlacement = placedIn ? engine::UiLayout::of(*placedIn) : std::nullopt;
        }
        engine::UiLayout::placeAtScreenPoint(object, spark.at, parentPlacement);
        // Falls from 1 to 0 over the spark's life, fading it out while it shrinks to half its
        // size.
        const float share = spark.life / SparkSeconds;
        sparks[i]->color.a = share;
        object.localScale = glm::vec3(0.5f + 0.5f * share, 0.5f + 0.5f * share, 1.0f);
    }
}

void RunMoments::showClock(bool running, float delta) {
    if (clock == nullptr) return;
    // A negative alpha means the bar's own colour isn't stored yet. It has to be taken before the
    // first recolouring, or a tinted colour would become the base.
    if (calmClock_.a < 0.0f) calmClock_ = clock->color;
    const float fill = std::clamp(clock->fillAmount, 0.0f, 1.0f);
    // Zero down to half full, then rising: a fill of 0.25 gives 0.5, and an empty bar gives 1.
    const float alarm = std::clamp(1.0f - fill * 2.0f, 0.0f, 1.0f);
    clock->color = calmClock_ + (looks.clockAlarm - calmClock_) * alarm;
    engine::SceneObject* frame = clock->object().parent();
    const MotorGame* game = MotorGame::Instance;
    const float left =
        game ? static_cast<float>(game->Timer.ticks()) / static_cast<float>(Duration::fromSeconds(1).ticks())
             : 0.0f;
    const bool warning = running && game && !game->hasHit && left > 0.0f && left < looks.clockWarnSeconds;
    if (!warning) {
        // No real second equals -1, so the next warning ticks on its first frame.
        lastTickSecond_ = -1;
        clockTime_ = 0.0f;
        if (frame) frame->localScale = glm::vec3(1.0f);
        return;
    }
    clockTime_ += delta;
    if (frame) {
        // Clipping the sine at zero makes the frame swell to 1.06 and rest at 1, twice a second,
        // without shrinking below its size.
        const float beat = 1.0f + 0.06f * std::max(0.0f, std::sin(clockTime_ * 2.0f * 3.14159265f * 2.0f));
        frame->localScale = glm::vec3(beat, beat, 1.0f);
    }
    // Rounding up gives one tick per started second: with a limit of 3, ticks fall just under 3,
    // at 2 and at 1.
    const int second = static_cast<int>(std::ceil(left));
    if (second != lastTickSecond_) {
        lastTickSecond_ = second;
        if (!looks.tickSound.empty()) Sound::PlaySound1(looks.tickSound);
    }
}

void RunMoments::showEvent(int event, float delta) {
    // Update passes 0 outside a run, so a run that stops during an event also sounds its end. This
    // happens even without a border to show.
    if (event != lastEvent_) {
        if (!looks.eventSound.empty() && (event != 0 || lastEvent_ != 0)) Sound::PlaySound1(looks.eventSound);
        lastEvent_ = event;
        eventTime_ = 0.0f;
    }
    if (eventBorder == nullptr) return;
    // Events count from 1 and the colours from 0; zero or a number past the table hides the
    // border.
    const bool shown = event >= 1 && event <= static_cast<int>(looks.eventBorders.size());
    if (eventBorder->activeSelf() != shown) eventBorder->SetActive(shown);
    if (!shown) return;
    eventTime_ += delta;
    glm::vec4 colour = looks.eventBorders[static_cast<std::size_t>(event - 1)];
    colour.a *= 0.75f + 0.25f * std::sin(eventTime_ * 6.0f);
    for (engine::SceneObject* strip : eventBorder->children())
        if (auto* image = strip->GetComponent<engine::Image>()) image->color = colour;
}

void RunMoments::onRunEnded(bool byClock) {
    flashColour_ = byClock ? looks.clockFlash : looks.hitFlash;
    flashLeft_ = looks.flashSeconds;
    shakeLeft_ = byClock ? 0.0f : looks.shakeSeconds;
}

void RunMoments::onShieldBroken() {
    if (engine::Animator* spark = sparkOfShownWorld()) spark->SetTrigger("Break");
    // The reach follows the time left, so half the time also means half the strength: with 0.4
    // seconds and a reach of 5, the shake starts near 2.5.
    shakeLeft_ = looks.shakeSeconds * 0.5f;
}

void RunMoments::fadeFlash(float delta) {
    if (flash == nullptr) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - delta);
    const bool showing = flashLeft_ > 0.0f && looks.flashSeconds > 0.0f;
    if (showing) {
        const float share = flashLeft_ / looks.flashSeconds;
        // The colour is set afresh each frame so the fade doesn't compound. With half the time
        // left, the squared share leaves a quarter of the alpha.
        flash->color = flashColour_;
        flash->color.a *= share * share;
    }
    if (flash->object().activeSelf() != showing) flash->object().SetActive(showing);
}

void RunMoments::shake(float delta) {
    if (camera == nullptr) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - delta);
    if (shakeLeft_ <= 0.0f || looks.shakeSeconds <= 0.0f) {
        // Clears the last offset, which would otherwise leave the view displaced after the shake.
        camera->jolt = glm::vec2(0.0f);
        return;
    }
    const float reach = looks.shakeReach * shakeLeft_ / looks.shakeSeconds;
    const float t = looks.shakeSeconds - shakeLeft_;
    camera->jolt =
        reach * glm::vec2(std::sin(t * ShakeHzX * 6.2831853f), std::sin(t * ShakeHzY * 6.2831853f + 1.0f));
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
