/*
 * Writes the state of the run controller as one JSON object, which OnCreate registers as the "run"
 * section. Durations are given in ticks, and references to scene objects as names, or null when
 * nothing live is behind them. The nameOf overloads do that lookup by searching the scene, and
 * nothing in the run is changed.
 */
#include <nlohmann/json.hpp>

#include "gameplay/MotorGame.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"

namespace holdfast {

namespace {

// A live object whose name is empty also comes out as null.
nlohmann::json nameOrNull(const std::string& name) {
    return name.empty() ? nlohmann::json() : nlohmann::json(name);
}

}  // namespace

// References are named only while they point at a live object of the scene: a remembered hit or
// block may have been destroyed with its world's pool since.
std::string MotorGame::nameOf(const engine::SceneObject* target) const {
    // The target is only compared with the scene's own objects and never dereferenced, so a
    // pointer left over from a destroyed object can be passed in.
    if (target == nullptr) return "";
    for (const auto& candidate : scene().objects())
        if (candidate.get() == target && !candidate->isDestroyed()) return candidate->name;
    return "";
}

// Gives the name of the object that owns the component, found by walking the components of every
// scene object.
std::string MotorGame::nameOf(const engine::Component* target) const {
    if (target == nullptr) return "";
    for (const auto& candidate : scene().objects())
        for (const auto& component : candidate->components())
            if (component.get() == target && !candidate->isDestroyed()) return candidate->name;
    return "";
}

nlohmann::json MotorGame::snapshot() const {
    nlohmann::json holders = nlohmann::json::array();
    for (const engine::SceneObject* popup : resourceHolder) holders.push_back(nameOrNull(nameOf(popup)));
    nlohmann::json clocks = nlohmann::json::array();
    for (const Duration full : TimerMax) clocks.push_back(full.ticks());
    // Looked up once and used for both parts of "hit": when the object is gone, its distance is
    // left out too.
    const std::string hitObject = nameOf(hit.object);
    // nlohmann::json turns a braced list into an object only if each entry is a pair starting with
    // a string; one entry of another shape would make the whole result an array.
    return {
        {"Instance", Instance ? nameOrNull(nameOf(&Instance->object())) : nlohmann::json()},
        {"Cam", nameOrNull(nameOf(Cam))},
        {"resources", resources},
        {"resourceHolder", holders},
        {"swapCounter", swapCounter},
        {"hit", hitObject.empty() ? nlohmann::json()
                                  : nlohmann::json{{"object", hitObject}, {"distance", hit.distance}}},
        {"hasHit", hasHit},
        {"pointerOn", pointerOn},
        {"weaponTimeout", weaponTimeout},
        {"pointerTimeout", pointerTimeout},
        {"lastBlockHit", nameOrNull(nameOf(lastBlockHit.get()))},
        {"Timer", Timer.ticks()},
        {"TimerMax", clocks},
        {"started", started},
        {"stopped", stopped},
        {"checkPosition", checkPosition},
        {"Background", nameOrNull(nameOf(Background))},
        {"currentEvent", std::string(toString(currentEvent))},
        {"_EventTimer", _EventTimer.ticks()},
        {"eventCooldown", eventCooldown},
        {"ExtractBoost", ExtractBoost.ticks()},
        {"WeaponSlow", WeaponSlow.ticks()},
        {"shield", shield},
        {"ResourceCollected", ResourceCollected},
        {"score", score},
        {"canRetry", canRetry},
        {"timeInGame", timeInGame.ticks()},
        {"timeOnBlock", timeOnBlock.ticks()},
        {"WeaponCurrentSpeed", WeaponCurrentSpeed},
    };
}

}  // namespace holdfast
