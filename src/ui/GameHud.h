#pragma once

#include <string>

#include "base/Duration.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace holdfast {

class Profile;

// The in-game display: score, resources, the clock gauge, the event line and the three booster
// buttons with their stock and running time.
struct GameHud {
    engine::SceneObject* GameUI = nullptr;
    engine::Image* Clock = nullptr;  // clock gauge of the in-game display
    engine::Label* EventName = nullptr;
    engine::Label* EventTimer = nullptr;
    engine::Label* Score = nullptr;
    engine::Label* _Resources = nullptr;
    engine::Button* btnExtract = nullptr;
    engine::Label* txtExtract = nullptr;
    engine::Label* timeExtract = nullptr;
    engine::Button* btnShield = nullptr;  // not interactable while a shield is held
    engine::Label* txtShield = nullptr;
    engine::Button* btnWpnSlow = nullptr;
    engine::Label* txtWpnSlow = nullptr;
    engine::Label* timeWpnSlow = nullptr;

    // The booster stock on the three buttons.
    void showBoosterStock(const Profile& profile) const;
    // The run's figures, the boosters' running times and whether a shield is held.
    void showRun(int score, int resource, float clockFill, Duration extract, Duration weapon,
                 bool shield) const;
    // The event line: its caption, already translated, and its countdown.
    void showEvent(const std::string& caption, Duration timer) const;
};

}  // namespace holdfast
