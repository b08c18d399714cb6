#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace holdfast {

class Profile;

// The main screen between runs: the coin balance and its floating change, the booster stock, the
// world's name between the carousel's arrows, its lock or best score, the instruction line and
// the short loading bar.
struct MainScreen {
    engine::SceneObject* NotGameUI = nullptr;
    engine::Image* LoadingBar = nullptr;  // its parent object is the loading panel
    bool isLoading = false;
    engine::Button* BtnNextTheme = nullptr;
    engine::Button* BtnPreviousTheme = nullptr;
    engine::Label* ThemeName = nullptr;
    engine::Label* Instruction = nullptr;
    engine::Label* BestScore = nullptr;
    engine::Image* Lock = nullptr;
    engine::Label* Money = nullptr;
    engine::Label* AddMoney = nullptr;  // floating coin change, "Fade" on its own animator
    glm::vec4 coinGainColour{1.0f};     // the coin change of coins gained
    glm::vec4 coinSpendColour{1.0f};    // and of coins spent
    engine::Label* ExtractCount = nullptr;
    engine::Label* ShieldCount = nullptr;
    engine::Label* SlowerCount = nullptr;
    // The unlock button under the lock carries the world's price; its face and the price's colour
    // say whether the balance affords it.
    engine::Button* BtnUnlock = nullptr;
    engine::Label* UnlockPrice = nullptr;
    glm::vec4 unlockFace{1.0f};
    glm::vec4 unlockShortFace{1.0f};
    glm::vec4 unlockPriceColour{1.0f};
    glm::vec4 unlockShortPriceColour{1.0f};

    void showBalance(const Profile& profile) const;
    void showStock(const Profile& profile) const;
    // The best-score line; empty for a world not owned.
    void showBestScore(const std::string& caption) const;
    // The labels of the world on show: owned, it shows its best score; locked, its lock.
    void showWorld(bool owned, const std::string& bestCaption, const std::string& instruction,
                   const std::string& name) const;
    // The floating change of the balance, faded in its colour.
    void showCoinChange(const std::string& change, glm::vec4 colour) const;
    void setArrowsEnabled(bool enabled) const;
    // The price of the world on show on the unlock button, in the look of an affordable or a
    // too-dear world; a scene without the button has nothing to show.
    void showUnlock(std::int32_t price, bool affordable) const;
};

}  // namespace holdfast
