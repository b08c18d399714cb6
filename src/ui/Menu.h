#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "base/Duration.h"
#include "platform/scene/Argument.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "ui/AdLinks.h"
#include "ui/ConsentScreen.h"
#include "ui/FingerChoiceScreen.h"
#include "ui/GameHud.h"
#include "ui/GameOverScreen.h"
#include "ui/MainScreen.h"
#include "ui/MenuTimings.h"
#include "ui/OverlayPanels.h"
#include "ui/PurchasePopup.h"
#include "ui/WorldCarousel.h"

namespace engine {
class Animator;
class Input;
}  // namespace engine

namespace holdfast {

struct Generation;
struct MotorGame;

// The one user-interface controller: the screens around a run, the in-game display, the main
// screen's counters, the overlay panels and the coins a run earns. Reached through Instance.
// Each screen is a part of its own holding its widgets; the menu runs the flow between them and
// offers the operations the scene's buttons and the run controller call.
// Screens change only through triggers on the menu's own state machine ("Play", "GameOver",
// "Retry", "Return", and on the first launch "Tutorial" and "Next"); the code never shows or hides
// NotGameUI, GameUI or GameOverUI itself.
struct Menu : engine::ComponentOf<Menu>,
              AdLinks,
              MainScreen,
              WorldCarousel,
              OverlayPanels,
              PurchasePopup,
              GameOverScreen,
              GameHud,
              ConsentScreen,
              FingerChoiceScreen {
    static constexpr const char* TypeName = "Menu";
    static constexpr int NewRecordText = 31;  // the game-over caption of a beaten best score

    static Menu* Instance;                 // the single instance, set when the scene starts
    std::int32_t gameCount = 0;            // runs started since the scene started
    engine::Animator* animator = nullptr;  // the menu's own screen state machine
    bool isInGame = false;                 // a run or its game-over screen is on display
    std::uint32_t MoneyToAdd = 0;          // coins of the last run, credited on return
    std::int32_t tutostate = 0;            // tutorial step counter
    MenuTimings timings;                   // the retry offer's and the loading bar's pace

    // Registers the "menu" snapshot section and reads the web pages' addresses.
    void OnCreate() override;
    // Scene start: the consent panel on a first launch, the panels closed, Instance, the world
    // shown, the booster stock and the main screen.
    void Start() override;

    // In-game display, pushed by the run controller.
    void UpdateGameUI(int score, int resource, float clockFill, Duration Extract, Duration Weapon,
                      bool shield);
    void Event(const std::string& currentEvent, Duration timer);
    // Counts a run's resource units down into coins on the game-over panel; display only.
    engine::Routine Convert(int resource);
    // Counts coins into the balance in ten quick steps and a remainder.
    engine::Routine AddCoins(std::uint32_t coins);
    // The argument that launches "AddCoins" by name with an unsigned amount.
    static engine::Argument coinsArgument(std::uint32_t coins);

    // Screen flow around a run.
    void OnGameStart();
    void OnGameEnd(int score, int resource);
    // The retry offer's draining gauge; hides the retry button once the offer is over.
    engine::Routine RetryButton();
    void Retry();
    void ReturnToMenu();
    // Shows the banner once no interstitial is on screen.
    engine::Routine ShowBanner();
    // Refreshes the coin balance, the booster stock and the best score; saves the profile.
    void UpdateMenu();
    void SetDeadZone(bool isOn);
    // The leaderboard of the world shown; empty outside the five worlds.
    std::string GetLeaderboardId() const;

    // Overlay panels over the main screen.
    void OpenShop();
    void CloseShop();
    void OpenOptions();
    void CloseOptions();
    // Blocks playfield touches until a closing operation lifts the block.
    void PointerTimeout();
    void Credits();
    // Closes the credits at the first frame the pointer is held down.
    engine::Routine ReturnOnClick();
    void Leaderboard();
    void PrivacyPolicy();
    void Eula();

    // The carousel: one world on show, stepped through with wrap-around.
    // Whether the player owns the world shown.
    bool HasTheme() const;
    // Steps to the next world, from the last back to the first.
    void NextTheme();
    // Steps to the previous world, from the first round to the last.
    void PreviousTheme();
    // The world on show is about to be left: its area drops its pool and goes inactive.
    void BeforeThemeChange();
    // Shows the world currentTheme: its area, labels, light, grading and finger hint; saves.
    void ThemeChanged();
    // Locks the carousel arrows for a tenth of a second.
    engine::Routine ChangeTheme();
    // The short loading bar over the playfield; touches wait until it is full and the finger is up.
    engine::Routine LoadTheme();
    // Opens the purchase pop-up for the world on show.
    void GetTheme();
    // Confirms the purchase of the world on show; short of coins it opens the shop instead.
    void BuyTheme();
    // The purchase pop-up: a booster's offer (GetBonus, ids 0..2), the free coins for a video
    // (GetFreeCoins), its neutral state (ResetBuyButton) and closing it (BuyCancel).
    void GetBonus(int id);
    void GetFreeCoins();
    void ResetBuyButton();
    void BuyCancel();
    // Names what a pending rewarded advertisement grants.
    void Reward(const std::string& effect);

    // The first launch's guided run.
    // After the finger choice: the hint at the world shown, the panel closed, the run music.
    void Tutorial();
    // Lifts the overlay once the finger that chose the colour is off the screen.
    engine::Routine RemoveFingerTutorial();
    // One forward move of the track during the first-launch tutorial.
    void TutoNext();

    // The "menu" section of the automation snapshot: the fields the code sets.
    nlohmann::json snapshot() const;
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    const engine::OperationTable& operations() const override;

private:
    static MotorGame& runController();

    void askForConsent();
    void consentGiven();
    void reportGamesPlayed() const;
    // The pop-up's confirm action for a world the player cannot afford.
    void openShopForTheme();
    // The translated caption and the best score of the world on show.
    std::string bestScoreCaption() const;
    void rebuildFingerHint() const;
    void placeFinger() const;
    void reportWorldUnlocked() const;
    // The unlock button's price and look for the world on show and the balance.
    void showUnlockOffer() const;
    void openPage(const std::string& address, const char* page) const;
    engine::Animator& screens() const;
    Generation& currentArea() const;
    engine::Input& input() const;

    std::string privacyPolicyPage_;  // addresses from the configuration
    std::string licenceTermsPage_;
};

}  // namespace holdfast
