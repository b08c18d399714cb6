#pragma once

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine

namespace holdfast {

struct Options;
struct Shop;

// The panels that open over the main screen (shop, options, credits) and the overlay that keeps
// touches off the playfield while one of them, or a first-launch panel, is up.
struct OverlayPanels {
    engine::SceneObject* DeadZone = nullptr;  // overlay while a panel covers the playfield
    holdfast::Shop* Shop = nullptr;
    holdfast::Options* Options = nullptr;
    engine::SceneObject* _Credits = nullptr;
    engine::Toggle* togglePrivacyPolicy = nullptr;

    // The panels start closed; a scene without the shop or the options yet has none of theirs.
    void closeAtStart() const;
    void showDeadZone(bool shown) const;
    void showShop(bool shown) const;
    void showOptions(bool shown, bool privacyAccepted) const;
    void showCredits(bool shown) const;
    bool shopOpen() const;
};

}  // namespace holdfast
