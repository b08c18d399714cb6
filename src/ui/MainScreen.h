#pragma once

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
    engine::Label* ExtractCount = nullptr;
    engine::Label* ShieldCount = nullptr;
    engine::Label* SlowerCount = nullptr;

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
};

}  // namespace holdfast
