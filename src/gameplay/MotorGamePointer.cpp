#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/ui/ModalPanel.h"
#include "playfield/Block.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

constexpr float OnBlockCounterDelay = 0.5f;
constexpr float OnBlockCounterPeriod = 0.05f;
constexpr float WeaponGrace = 0.5f;  // hazard touches ignored after the shield broke

}  // namespace

engine::Input& MotorGame::input() const {
    engine::Input* pointer = scene().services().input;
    if (pointer == nullptr) throw engine::Fault("no pointer input");
    return *pointer;
}

void MotorGame::releaseHeldBlock() {
    Block* held = lastBlockHit.get();
    if (held == nullptr) throw engine::Fault("the held block is gone");
    held->OnPointerUp();
}

void MotorGame::FixedUpdate() {
    // The tutorial run keeps the clock still, so the display shows it full.
    if (Params::profile.first)
        menu().UpdateGameUI(static_cast<std::int32_t>(score), ResourceCollected, 1.0f, ExtractBoost,
                            WeaponSlow, shield);
    // No run starts in a world the player does not own: the finger is never taken as down.
    if (!menu().HasTheme()) return;
    if (Timer == Duration::zero() && isRunning()) GameOver();
    samplePointer();
}

void MotorGame::samplePointer() {
    if (pointerTimeout) {
        pointerOn = false;
        checkPosition = false;  // a held block stays held
    } else if (input().pointerHeld()) {
        if (!pointerOn) {
            pointerOn = true;
            checkPosition = true;
        }
    } else if (pointerOn) {
        checkPosition = false;
        pointerOn = false;
        if (hasHit) {
            releaseHeldBlock();
            CancelInvoke("TimeOnBlockCounter");
            hasHit = false;
        }
    }
}

bool MotorGame::isPressCovered() {
    const engine::Input* pointer = scene().services().input;
    if (engine::ModalPanel::anyShown(scene()))
        // Kept once the panel has gone: the finger that answered it must not land on the playfield.
        pressCovered = true;
    else if (pointer == nullptr || !pointer->pointerHeld())
        pressCovered = false;
    return pressCovered;
}

void MotorGame::Update() {
    if (isPressCovered() || !checkPosition) return;
    if (Cam == nullptr) throw engine::Fault("the run controller has no camera");
    const engine::Input& pointer = input();
    const engine::Ray ray = Cam->ScreenPointToRay(pointer.pointerPosition(), pointer.screenSize());
    if (const auto nearest = engine::Physics::Raycast(scene(), ray)) {
        hit = *nearest;
        // Outside a running run the hazard is scenery: a finger on it is a finger on empty ground.
        if (hit.object->tag == "Weapon" && !isRunning()) {
            meetNothing();
            return;
        }
        // The nearest collider only: a hazard between camera and finger kills even on a block.
        touchHazard();
        if (!pointerTimeout && !hasHit) pressBlock();
    } else {
        hit = {};
        meetNothing();
    }
}

void MotorGame::touchHazard() {
    if (currentEvent == GameEvent::Invincible || hit.object->tag != "Weapon" || weaponTimeout) return;
    if (shield) {
        Sound::PlaySound1(std::string("metal"));
        shield = false;
        CheckMusic();
        StartCoroutine("WeaponTimeout");
    } else {
        die();
    }
}

void MotorGame::die() {
    Params::profile.Death().at(static_cast<std::size_t>(world())) += 1;
    Sound::PlaySound1(std::string("FaucilHit"));
    engine::Application* device = scene().services().application;
    if (Params::vibrate && device != nullptr) device->Vibrate();
    GameOver();
    // Casting ends with the run: a frame before the next fixed step must not count the touch again.
    checkPosition = false;
}

void MotorGame::pressBlock() {
    if (hit.object->tag != "Block") return;
    Block& block = hit.object->RequireComponent<Block>();
    if (!block.pressable) return;
    lastBlockHit = &block;
    block.OnPointerDown();
    InvokeRepeating("TimeOnBlockCounter", OnBlockCounterDelay, OnBlockCounterPeriod);
    hasHit = true;
}

void MotorGame::meetNothing() {
    // A press that began on empty space cannot start a run by sliding onto the start block.
    if (!started && !Params::profile.first) StartCoroutine("PointerTimeout");
    if (hasHit) {
        releaseHeldBlock();
        CancelInvoke("TimeOnBlockCounter");
    }
    hasHit = false;
}

engine::Routine MotorGame::WeaponTimeout() {
    weaponTimeout = true;
    co_await engine::WaitForSeconds{WeaponGrace};
    weaponTimeout = false;
}

engine::Routine MotorGame::PointerTimeout() {
    pointerTimeout = true;
    while (input().pointerHeld()) co_await engine::NextFrame{};
    pointerTimeout = false;
}

}  // namespace holdfast
