#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "playfield/Block.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

constexpr Duration ClockStep = Duration::fromMilliseconds(100);
constexpr Duration FastClockStep = Duration::fromMilliseconds(200);  // during the TimerSpeed event
constexpr Duration BoosterStep = Duration::fromMilliseconds(100);
constexpr int PopupPool = 4;
constexpr int BoostFactor = 2;
constexpr int EventFactor = 5;

// Puts a UI object's pivot on a screen point (pixels, bottom-left origin); an object outside any
// canvas is moved in the world instead, at z = 0.

}  // namespace

bool MotorGame::IsExtractionBoosted() const {
    return ExtractBoost > Duration::zero();
}

bool MotorGame::IsWeaponSlowed() const {
    return WeaponSlow > Duration::zero();
}

void MotorGame::sendDisplay(float clockFill) const {
    menu().UpdateGameUI(static_cast<std::int32_t>(score), ResourceCollected, clockFill, ExtractBoost,
                        WeaponSlow, shield);
}

void MotorGame::tickBooster(Duration& left) {
    if (left <= Duration::zero()) return;
    left -= BoosterStep;
    if (left == Duration::zero()) CheckMusic();
}

void MotorGame::ClockTicking() {
    const Duration step = currentEvent == GameEvent::TimerSpeed ? FastClockStep : ClockStep;
    // Boosters run in game time, whatever the event does to the clock.
    tickBooster(ExtractBoost);
    tickBooster(WeaponSlow);
    const Duration full = fullClock();
    if (hasHit) {
        // Refilling stops only at or above the maximum, so one step may pass it.
        if (Timer < full) Timer += step;
    } else {
        Timer -= step;
        if (Timer < Duration::zero()) Timer = Duration::zero();
    }
    sendDisplay(static_cast<float>(Timer.ticks()) / static_cast<float>(full.ticks()));
}

const std::string& MotorGame::pictureFor(int extract) const {
    if (extract < 1 || extract > PopupPool)
        throw engine::Fault("no resource picture for an extraction of " + std::to_string(extract));
    return resources.at(static_cast<std::size_t>(extract - 1));
}

void MotorGame::Extract(int extract, Block& b) {
    if (!hasHit) return;
    swapCounter += 1;
    engine::SceneObject* popup = resourceHolder.at(static_cast<std::size_t>(swapCounter % PopupPool));
    if (popup == nullptr) throw engine::Fault("an extraction pop-up is missing");
    auto* image = popup->GetComponentInChildren<engine::Image>(true);
    if (image == nullptr) throw engine::Fault("pop-up '" + popup->name + "' has no image");
    auto* label = image->object().GetComponentInChildren<engine::Label>(true);
    if (label == nullptr) throw engine::Fault("pop-up '" + popup->name + "' has no label");
    image->picture = pictureFor(extract);
    int amount = extract;
    if (IsExtractionBoosted()) amount *= BoostFactor;
    if (currentEvent == GameEvent::Extraction) amount *= EventFactor;
    label->text = "+" + std::to_string(amount);
    engine::UiLayout::placeAtScreenPoint(image->object(), input().firstTouchPosition());
    image->object().SetActive(true);
    // A bigger draw pops higher, and no two pops in a row sound quite alike (stepped by the pop-up
    // turn, not drawn: the run's random draws stay as they are).
    const float step = static_cast<float>((swapCounter * 3) % 5 - 2);
    Sound::Play3("pop", 0.9f + 0.12f * static_cast<float>(extract) + 0.03f * step);
    popup->RequireComponent<engine::Animator>().SetTrigger("Go");
    ResourceCollected += amount;
    // One extraction whatever the amount.
    b.currentRessource -= 1;
}

}  // namespace holdfast
