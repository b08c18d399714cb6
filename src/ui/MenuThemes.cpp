// The theme carousel: stepping through the worlds, showing one, the short loading bar that goes
// with every change, and unlocking a world through the purchase pop-up.
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "playfield/Generation.h"
#include "services/GameServiceIds.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"
#include "vocabulary/ThemeEnum.h"

namespace holdfast {

namespace {

// Text ids: the instruction under an owned and a locked world, the best-score caption, the
// pop-up's world caption and the first world's name (the others follow in world order).
constexpr int OwnedInstructionText = 0;
constexpr int LockedInstructionText = 1;
constexpr int BestScoreText = 2;
constexpr int WorldCaptionText = 49;
constexpr int FirstWorldNameText = 50;
// The arrows rest this long after a change.
constexpr float ArrowRestSeconds = 0.1f;

// The world achievement by world index; the first world is owned from the start and has none.
constexpr const char* WorldAchievements[NumberOfThemes] = {
    nullptr,
    GameServiceIds::achievement_desert,
    GameServiceIds::achievement_castle,
    GameServiceIds::achievement_forest,
    GameServiceIds::achievement_ice,
};

void clickTheme() {
    Sound::PlaySound1(std::string("UICLICK"));
}

// Money against a price as signed 64-bit values: no balance falls short of a negative price.
bool affords(std::uint32_t money, std::int32_t price) {
    return static_cast<std::int64_t>(money) >= static_cast<std::int64_t>(price);
}

}  // namespace

bool Menu::HasTheme() const {
    return Params::profile.hasTheme().at(static_cast<std::size_t>(currentTheme));
}

void Menu::NextTheme() {
    clickTheme();
    runController().StartCoroutine("PointerTimeout");
    BeforeThemeChange();
    currentTheme = currentTheme == Params::profile.NumberOfThemes - 1 ? 0 : currentTheme + 1;
    // The profile remembers only worlds the player can play.
    if (HasTheme()) Params::profile.currentTheme(currentTheme);
    ThemeChanged();
}

void Menu::PreviousTheme() {
    clickTheme();
    runController().StartCoroutine("PointerTimeout");
    BeforeThemeChange();
    currentTheme = (currentTheme == 0 ? Params::profile.NumberOfThemes : currentTheme) - 1;
    if (HasTheme()) Params::profile.currentTheme(currentTheme);
    ThemeChanged();
}

void Menu::BeforeThemeChange() {
    Generation& area = currentArea();
    area.OnThemeDeselect();
    area.object().SetActive(false);
}

void Menu::ThemeChanged() {
    if (isLoading) StopCoroutine("LoadTheme");
    StartCoroutine("LoadTheme");
    StartCoroutine("ChangeTheme");
    Generation& area = currentArea();
    area.object().SetActive(true);
    const bool owned = HasTheme();
    area.OnThemeSelect(owned);
    showWorld(owned, bestScoreCaption(),
              Translate::GetText(owned ? OwnedInstructionText : LockedInstructionText),
              Translate::GetText(FirstWorldNameText + currentTheme));
    showUnlockOffer();
    slideToShown();
    applyLook(area);
    // During the first launch the tutorial places the finger itself.
    if (owned && !Params::profile.first) rebuildFingerHint();
    Params::SaveProfile();
}

std::string Menu::bestScoreCaption() const {
    return Translate::GetText(BestScoreText) + ": " +
           std::to_string(Params::profile.BestScore().at(static_cast<std::size_t>(currentTheme)));
}

void Menu::rebuildFingerHint() const {
    for (engine::SceneObject* anchor : FingerTutorial) {
        engine::SceneObject& hint = need(anchor, "finger hint");
        if (hint.childCount() > 0) scene().Destroy(hint.GetChild(0));
    }
    placeFinger();
}

// A copy of the chosen finger under the hint anchor of the world shown, placed as its template.
void Menu::placeFinger() const {
    if (Params::Instance == nullptr) throw engine::Fault("no boot object holds the fingers");
    const engine::SceneObject& finger = need(Params::Instance->getFinger(), "chosen finger");
    scene().Instantiate(finger, &shownFingerHint());
}

engine::Routine Menu::ChangeTheme() {
    setArrowsEnabled(false);
    co_await engine::WaitForSeconds{ArrowRestSeconds};
    setArrowsEnabled(true);
}

engine::Routine Menu::LoadTheme() {
    isLoading = true;
    runController().pointerTimeout = true;
    engine::Image& bar = need(LoadingBar, "LoadingBar");
    engine::SceneObject& panel = need(bar.object().parent(), "loading panel");
    bar.fillAmount = 0.0f;
    panel.SetActive(true);
    const float stepFill = 1.0f / static_cast<float>(timings.loadingSteps);
    int i = 0;
    co_await engine::WaitForSeconds{timings.loadingStepSeconds};
    while (true) {
        bar.fillAmount = static_cast<float>(i + 1) * stepFill;
        i += 1;
        if (i >= timings.loadingSteps) {
            panel.SetActive(false);
            // Touches stay blocked until the finger that browsed is lifted.
            runController().StartCoroutine("PointerTimeout");
            isLoading = false;
            co_return;
        }
        co_await engine::WaitForSeconds{timings.loadingStepSeconds};
    }
}

void Menu::GetTheme() {
    clickTheme();
    runController().pointerTimeout = true;
    const std::int32_t price = currentArea().Price;
    const bool affordable = affords(Params::profile.Money, price);
    const engine::WeakRef<Menu> self(this);
    need(BtnBuyConfirm, "BtnBuyConfirm").onClick.add([self, affordable] {
        Menu* menu = self.get();
        if (menu == nullptr) return;
        if (affordable)
            menu->BuyTheme();
        else
            menu->openShopForTheme();
    });
    openPopup();
    appendMessage(Translate::GetText(WorldCaptionText) + ": " +
                  Translate::GetText(FirstWorldNameText + currentTheme));
    showPrice(price, affordable);
}

void Menu::openShopForTheme() {
    OpenShop();
    BuyCancel();
}

void Menu::BuyTheme() {
    BuyCancel();
    Profile& profile = Params::profile;
    const std::int32_t price = currentArea().Price;
    if (!affords(profile.Money, price)) {
        OpenShop();
        return;
    }
    profile.Money -= static_cast<std::uint32_t>(price);
    showCoinChange("- " + std::to_string(price), coinSpendColour);
    profile.hasTheme().at(static_cast<std::size_t>(currentTheme)) = true;
    profile.currentTheme(currentTheme);
    Sound::Play1("winultime", 1.0f);
    UpdateMenu();
    // Shown again, now owned: the area builds its pool and fills its start block.
    ThemeChanged();
    reportWorldUnlocked();
}

void Menu::showUnlockOffer() const {
    if (BtnUnlock == nullptr) return;
    const std::int32_t price = currentArea().Price;
    showUnlock(price, affords(Params::profile.Money, price));
}

void Menu::reportWorldUnlocked() const {
    if (const char* achievement = WorldAchievements[static_cast<std::size_t>(currentTheme)])
        PlayGamesScript::UnlockAchievement(achievement);
}

}  // namespace holdfast
