/*
 * Runs the flow between the main screen, a run and the way back. The widgets live in the inherited
 * screen parts, whose show functions are called here by plain name. Start readies the parts and
 * publishes Instance; OnGameStart and ReturnToMenu then bracket each run, sharing gameCount,
 * isInGame and MoneyToAdd. Screen changes go out as animator triggers, and longer work runs as
 * coroutines launched by name, so those names must match the table built in operations().
 * UpdateMenu is the common refresh of the main screen and also saves the profile.
 */
#include "ui/Menu.h"

#include <nlohmann/json.hpp>

#include "audio/Sound.h"
#include "base/NumberFormat.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/automation/Automation.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Generation.h"
#include "services/BannerAdScript.h"
#include "services/GameServiceIds.h"
#include "services/InterstitialAdsScript.h"
#include "services/PlayGamesScript.h"
#include "ui/CoinPayout.h"
#include "ui/Options.h"
#include "ui/ScreenPart.h"
#include "ui/Shop.h"
#include "ui/WebPages.h"
#include "vocabulary/MusicState.h"

namespace holdfast {

Menu* Menu::Instance = nullptr;

namespace {

// The run counts (over every world) that unlock a games-played achievement on the way back.
struct GamesPlayedMilestone {
    std::int32_t games;
    const char* achievement;
};
// Matched by equality in reportGamesPlayed, so the order of the entries does not matter.
constexpr GamesPlayedMilestone GamesPlayed[] = {
    {1, GameServiceIds::achievement_play_1},     {5, GameServiceIds::achievement_play_5},
    {10, GameServiceIds::achievement_play_10},   {20, GameServiceIds::achievement_play_20},
    {40, GameServiceIds::achievement_play_40},   {50, GameServiceIds::achievement_play_50},
    {100, GameServiceIds::achievement_play_100}, {200, GameServiceIds::achievement_play_200},
};

constexpr float BannerPollSeconds = 0.5f;

}  // namespace

MotorGame& Menu::runController() {
    if (MotorGame::Instance == nullptr) throw engine::Fault("no run controller");
    return *MotorGame::Instance;
}

engine::Animator& Menu::screens() const {
    return need(animator, "animator");
}

Generation& Menu::currentArea() const {
    return shownArea();
}

engine::Input& Menu::input() const {
    return need(scene().services().input, "pointer input");
}

void Menu::OnCreate() {
    // The snapshot section is registered only when the scene has an automation service. The
    // callback captures this, which is why lifetime() is handed over with it.
    if (engine::Automation* automation = scene().services().automation)
        automation->snapshot.add(
            "menu", [this] { return snapshot(); }, lifetime());
    const WebPages pages = WebPages::read(scene().services().resources);
    privacyPolicyPage_ = pages.privacyPolicy;
    licenceTermsPage_ = pages.licenceTerms;
}

void Menu::Start() {
    // Lowered before the consent check, because askForConsent raises it again on a first launch.
    showDeadZone(false);
    if (Params::profile.first) askForConsent();
    animator = object().GetComponent<engine::Animator>();
    ad = object().GetComponent<InterstitialAdsScript>();
    bannerAd = object().GetComponent<BannerAdScript>();
    // Length of the retry offer, and the divisor in showRetryLeft, so it has to be set before the
    // gauge is drawn.
    retryTime = timings.retryOffer;
    closeAtStart();
    // The pop-up is optional in a scene; without it there is nothing to close.
    if (BuyPopup != nullptr) closePopup();
    // Instance is published only here, not in OnCreate, so code running before this point in the
    // first scene finds it null.
    Instance = this;
    // The saved world has to be loaded before ThemeChanged, which shows whichever world
    // currentTheme names.
    currentTheme = Params::profile.currentTheme();
    ResetBuyButton();
    deactivateOtherAreas();
    showBoosterStock(Params::profile);
    ThemeChanged();
    UpdateMenu();
}

void Menu::askForConsent() {
    // Touches on the playfield stay blocked while the question is open.
    showDeadZone(true);
    // Either answer moves on; recording the answer is the buttons' own scene binding.
    ask([menu = engine::WeakRef<Menu>(this)] {
        // The answer may arrive after the menu is gone; the weak reference then yields null and
        // the answer is dropped.
        if (Menu* self = menu.get()) self->consentGiven();
    });
}

// Second step of the first launch: the consent panel gives way to the finger choice, and the state
// machine enters its "Tutorial" path instead of "Play".
void Menu::consentGiven() {
    closeConsent();
    showFingerChoice(true);
    screens().SetTrigger("Tutorial");
}

void Menu::OnGameStart() {
    // Each run starts with its retry available again.
    runController().canRetry = true;
    need(bannerAd, "banner bridge").HideBanner();
    // On a first launch the guided run has its own triggers, so "Play" is left out.
    if (!Params::profile.first) screens().SetTrigger("Play");
    isInGame = true;
    gameCount += 1;
}

void Menu::ReturnToMenu() {
    reward.clear();
    Sound::PlayMusic(MusicState::Lobby);
    // Due on every multiple of runsPerInterstitial, counted since the scene started: with a value
    // of 3, after runs 3, 6 and 9. shouldAdShow forces one in between. The divisor must not be
    // zero.
    if (gameCount % runsPerInterstitial == 0 || shouldAdShow)
        need(ad, "interstitial bridge").ShowInterstitialAd();
    MotorGame& game = runController();
    game.UpdateStats();
    // Refilled on the way out, so the next retry offer does not open with a drained gauge.
    fillRetryGauge();
    screens().SetTrigger("Return");
    currentArea().StartCoroutine("Reset");
    // The collected total rises at once by the full amount, while the AddCoins routine counts the
    // same coins into the balance over time.
    Params::profile.MoneyCollected = CoinPayout::addCoins(Params::profile.MoneyCollected, MoneyToAdd);
    StartCoroutine("AddCoins", coinsArgument(MoneyToAdd));
    // Cleared only after both uses above have read it; a second return without a new run then
    // credits 0.
    MoneyToAdd = 0;
    UpdateMenu();
    Params::SaveProfile();
    game.pointerTimeout = false;
    isInGame = false;
    shownFingerHint().SetActive(true);
    // Started after the interstitial request above, since the routine waits for that advertisement
    // to leave the screen.
    StartCoroutine("ShowBanner");
    reportGamesPlayed();
}

// Unlocks on an exact match with the total: 10 games unlock the entry for 10, while 11 match
// nothing. A total that jumps past a milestone therefore does not unlock it.
void Menu::reportGamesPlayed() const {
    const std::int32_t games = Params::profile.GetNumberOfGames();
    for (const GamesPlayedMilestone& milestone : GamesPlayed)
        if (games == milestone.games) PlayGamesScript::UnlockAchievement(milestone.achievement);
}

engine::Routine Menu::ShowBanner() {
    // Waits before the first check, which gives an interstitial requested just before half a
    // second to come up. After that it looks again every half second.
    co_await engine::WaitForSeconds{BannerPollSeconds};
    while (need(ad, "interstitial bridge").IsShowing()) co_await engine::WaitForSeconds{BannerPollSeconds};
    // The first-launch flag is read after the waiting, so its value at that moment decides.
    if (!Params::profile.first) need(bannerAd, "banner bridge").ShowBanner();
}

void Menu::UpdateMenu() {
    const Profile& profile = Params::profile;
    showBalance(profile);
    Params::SaveProfile();
    showStock(profile);
    // A world not owned gets an empty line, which also clears the caption of the world shown
    // before.
    showBestScore(HasTheme() ? bestScoreCaption() : std::string());
    showUnlockOffer();
}

void Menu::SetDeadZone(bool isOn) {
    showDeadZone(isOn);
}

// The case numbers are carousel positions, so reordering the worlds means reordering these cases,
// and a further world needs its own.
std::string Menu::GetLeaderboardId() const {
    switch (currentTheme) {
        case 0:
            return GameServiceIds::leaderboard_valley;
        case 1:
            return GameServiceIds::leaderboard_desert;
        case 2:
            return GameServiceIds::leaderboard_castle;
        case 3:
            return GameServiceIds::leaderboard_forest;
        case 4:
            return GameServiceIds::leaderboard_ice;
        default:
            return "";
    }
}

nlohmann::json Menu::snapshot() const {
    // ad, bannerAd and animator are components Start fetched from the menu's own object, so a set
    // pointer is reported under that object's name and an unset one as JSON null.
    const auto ownName = [this](const void* reference) {
        return reference != nullptr ? nlohmann::json(object().name) : nlohmann::json();
    };
    return {
        {"Instance", Instance != nullptr ? nlohmann::json(Instance->object().name) : nlohmann::json()},
        {"reward", reward},
        {"ad", ownName(ad)},
        {"bannerAd", ownName(bannerAd)},
        {"gameCount", gameCount},
        {"animator", ownName(animator)},
        {"shouldAdShow", shouldAdShow},
        {"isInGame", isInGame},
        {"isLoading", isLoading},
        {"currentTheme", currentTheme},
        {"retryTime", retryTime.ticks()},
        {"retryTimeCurrent", retryTimeCurrent.ticks()},
        {"MoneyToAdd", MoneyToAdd},
        {"tutostate", tutostate},
    };
}

// Touches the static pointer only; the fields of an existing menu keep their values.
void Menu::resetStatics() {
    Instance = nullptr;
}

const engine::OperationTable& Menu::operations() const {
    // Built once, on the first call, and shared by all menus. Scene bindings and StartCoroutine
    // find entries by these strings, so renaming one breaks its callers without a compile error.
    static const engine::OperationTable table = [] {
        engine::OperationTable built = engine::OperationsOf<Menu>()
                                           .op("OnGameStart", &Menu::OnGameStart)
                                           .op("Retry", &Menu::Retry)
                                           .op("ReturnToMenu", &Menu::ReturnToMenu)
                                           .op("UpdateMenu", &Menu::UpdateMenu)
                                           .op("SetDeadZone", &Menu::SetDeadZone)
                                           .op("OpenShop", &Menu::OpenShop)
                                           .op("CloseShop", &Menu::CloseShop)
                                           .op("OpenOptions", &Menu::OpenOptions)
                                           .op("CloseOptions", &Menu::CloseOptions)
                                           .op("PointerTimeout", &Menu::PointerTimeout)
                                           .op("Credits", &Menu::Credits)
                                           .op("Leaderboard", &Menu::Leaderboard)
                                           .op("PrivacyPolicy", &Menu::PrivacyPolicy)
                                           .op("Eula", &Menu::Eula)
                                           .op("NextTheme", &Menu::NextTheme)
                                           .op("PreviousTheme", &Menu::PreviousTheme)
                                           .op("BeforeThemeChange", &Menu::BeforeThemeChange)
                                           .op("ThemeChanged", &Menu::ThemeChanged)
                                           .op("GetTheme", &Menu::GetTheme)
                                           .op("BuyTheme", &Menu::BuyTheme)
                                           .op("Tutorial", &Menu::Tutorial)
                                           .op("GetBonus", &Menu::GetBonus)
                                           .op("GetFreeCoins", &Menu::GetFreeCoins)
                                           .op("ResetBuyButton", &Menu::ResetBuyButton)
                                           .op("BuyCancel", &Menu::BuyCancel)
                                           .op("Reward", &Menu::Reward)
                                           .op("TutoNext", &Menu::TutoNext)
                                           .routine("Convert", &Menu::Convert)
                                           .routine("RetryButton", &Menu::RetryButton)
                                           .routine("ShowBanner", &Menu::ShowBanner)
                                           .routine("ReturnOnClick", &Menu::ReturnOnClick)
                                           .routine("ChangeTheme", &Menu::ChangeTheme)
                                           .routine("LoadTheme", &Menu::LoadTheme)
                                           .routine("RemoveFingerTutorial", &Menu::RemoveFingerTutorial);
        // The coins travel as the bits of a 32-bit argument, so every unsigned amount fits.
        built.addRoutine("AddCoins", [](engine::Component& self, const engine::Argument& argument) {
            // Casting back to unsigned restores the amount: 3000000000 travels as -1294967296 and
            // arrives as 3000000000 again. coinsArgument is the sending side and has to use the
            // same encoding.
            return static_cast<Menu&>(self).AddCoins(
                static_cast<std::uint32_t>(engine::argumentAs<int>(argument)));
        });
        return built;
    }();
    return table;
}

}  // namespace holdfast
