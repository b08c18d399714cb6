#include "content/MenuScreensBuilder.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "content/UiAnchors.h"
#include "persistence/Params.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "services/BannerAdScript.h"
#include "services/InterstitialAdsScript.h"
#include "services/RewardedAd.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

using namespace uianchor;

constexpr const char* LockPicture = "lock";
constexpr const char* CoinPicture = "coin";

// Text ids of the labels, in the language tables.
namespace text {
constexpr int Shop = 100;
constexpr int Options = 101;
constexpr int Unlock = 102;
constexpr int LockCaption = 103;
constexpr int Loading = 104;
constexpr int Boosters = 105;
constexpr int Coins = 106;
constexpr int CreditsTitle = 303;
constexpr int PrivacyPolicy = 304;
constexpr int DesignRole = 320;
constexpr int SoundRole = 321;
constexpr int Thanks = 322;
constexpr int TouchToClose = 323;
constexpr int DesignBy = 324;
constexpr int SoundBy = 325;
constexpr int ConsentTitle = 400;
constexpr int ConsentQuestion = 401;
constexpr int ConsentNote = 402;
constexpr int Agree = 403;
constexpr int Decline = 404;
constexpr int FingerTitle = 420;
constexpr int FingerPurpose = 421;
constexpr int TutorialHold = 500;
constexpr int TutorialSickle = 501;
constexpr int Score = 600;
constexpr int Resources = 601;
constexpr int GameOverTitle = 700;
constexpr int Best = 701;
constexpr int CoinsEarned = 702;
constexpr int RetryOffer = 703;
constexpr int Retry = 704;
constexpr int Return = 705;
}  // namespace text

// The title art of the first launch; the game's name is the same in every language.
constexpr const char* GameTitle = "Holdfast";

// The floating coin change rises this far while it fades.
constexpr float CoinChangeSeconds = 1.2f;
constexpr float CoinChangeRise = 60.0f;

// The boot object, whose consent operation the consent buttons record the answer with.
Params* bootObjectOf(const engine::Scene& scene) {
    for (const auto& object : scene.objects())
        if (auto* params = object->GetComponent<Params>(); params && !object->isTemplate()) return params;
    return nullptr;
}

bool isWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    return &object == &ancestor || object.isDescendantOf(ancestor);
}

template <class Component>
Component& ensureMenuComponent(engine::SceneObject& object) {
    if (auto* found = object.GetComponent<Component>()) return *found;
    return object.AddComponent<Component>();
}

// The first run's captions, one per tutorial step, children of the menu's object.
constexpr const char* TutorialCaptions[] = {"TutorialCaption0", "TutorialCaption1"};

// A still pose that shows one of the three screens and hides the other two, and shows the
// tutorial caption it names (none outside the tutorial).
std::shared_ptr<engine::AnimationClip> screenPose(const std::string& clipName, const std::string& shown,
                                                  const std::string& caption = {}, float seconds = 0.0f) {
    auto clip = std::make_shared<engine::AnimationClip>(clipName, seconds, false);
    for (const char* screen : {"NotGameUI", "GameUI", "GameOverUI"}) {
        engine::AnimationCurve curve(screen, "active");
        curve.addKey(0.0f, screen == shown ? 1.0f : 0.0f);
        clip->addCurve(std::move(curve));
    }
    for (const char* line : TutorialCaptions) {
        engine::AnimationCurve curve(line, "active");
        curve.addKey(0.0f, line == caption ? 1.0f : 0.0f);
        clip->addCurve(std::move(curve));
    }
    return clip;
}

// The game-over screen waits above the screen while the moment of the run's end plays (the flash,
// the shake, the playfield still in view), then drops in and settles.
std::shared_ptr<const engine::AnimationClip> gameOverEntrance() {
    constexpr float Above = 2400.0f;  // canvas units: clear of the tallest screen
    const std::array<std::pair<float, float>, 5> drop{
        {{0.0f, Above}, {0.3f, Above}, {0.55f, -36.0f}, {0.65f, 10.0f}, {0.72f, 0.0f}}};
    auto clip = screenPose("ShowGameOverScreen", "GameOverUI", {}, drop.back().first);
    engine::AnimationCurve fall("GameOverUI", "anchoredPosition.y");
    for (const auto& [t, y] : drop) fall.addKey(t, y);
    clip->addCurve(std::move(fall));
    return clip;
}

void buildUnlockButton(PanelMaker& make, Menu& menu) {
    engine::Button& unlock = make.plainButton("BtnUnlock", menu.Lock->object(), make.at("BtnUnlock"));
    unlock.onClick.bind(menu, "GetTheme");
    engine::SceneObject& face = unlock.object();
    make.caption("BtnUnlockLabel", face, make.at("BtnUnlockLabel"), make.fontAt("BtnUnlockLabel"),
                 text::Unlock)
        .alignment = engine::TextAlignment::Left;
    menu.UnlockPrice = &make.label("UnlockPrice", face, make.at("UnlockPrice"), make.fontAt("UnlockPrice"));
    menu.UnlockPrice->alignment = engine::TextAlignment::Right;
    make.image("UnlockCoin", face, make.at("UnlockCoin"), make.colour("CoinGold")).picture = CoinPicture;
    menu.BtnUnlock = &unlock;
    menu.unlockFace = make.colour("ButtonFace");
    menu.unlockShortFace = make.colour("QuietButtonFace");
    menu.unlockPriceColour = menu.UnlockPrice->faceColor;
    menu.unlockShortPriceColour = make.colour("ShortPriceColour");
}

void buildMainScreen(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& main = make.panel("NotGameUI", screens);
    menu.NotGameUI = &main;

    make.platedCaption("MoneyCaption", main, make.at("MoneyCaption"), make.fontAt("MoneyCaption"),
                       text::Coins);
    menu.Money = &make.platedLabel("Money", main, make.at("Money"), make.fontAt("Money"), "0");
    const PanelPlace coinChange = make.at("AddMoney");
    menu.AddMoney = &make.label("AddMoney", main, coinChange, make.fontAt("AddMoney"));
    menu.AddMoney->faceColor = make.colour("Clear");  // shown only while its "Fade" plays
    menu.coinGainColour = make.colour("CoinGain");
    menu.coinSpendColour = make.colour("CoinSpend");
    menu.AddMoney->object().AddComponent<engine::Animator>(
        MenuScreensBuilder::coinChangeMachine(coinChange.position.y));

    make.platedCaption("BoostersCaption", main, make.at("BoostersCaption"), make.fontAt("BoostersCaption"),
                       text::Boosters);
    menu.ExtractCount =
        &make.platedLabel("ExtractCount", main, make.at("ExtractCount"), make.fontAt("ExtractCount"));
    menu.ShieldCount =
        &make.platedLabel("ShieldCount", main, make.at("ShieldCount"), make.fontAt("ShieldCount"));
    menu.SlowerCount =
        &make.platedLabel("SlowerCount", main, make.at("SlowerCount"), make.fontAt("SlowerCount"));
    // Each count with its booster's icon just left of its text.
    const char* const countIcons[] = {"ExtractCountIcon", "ShieldCountIcon", "SlowerCountIcon"};
    for (int booster = 0; booster < 3; ++booster)
        make.boosterIcon(countIcons[booster], main, make.at(countIcons[booster]), booster);

    // The world's name between the carousel's arrows, above the board so that no lane is covered.
    menu.ThemeName = &make.platedLabel("ThemeName", main, make.at("ThemeName"), make.fontAt("ThemeName"));
    menu.BtnPreviousTheme = &make.signButton("BtnPreviousTheme", main, make.at("BtnPreviousTheme"), "\u25C0");
    menu.BtnPreviousTheme->onClick.bind(menu, "PreviousTheme");
    menu.BtnNextTheme = &make.signButton("BtnNextTheme", main, make.at("BtnNextTheme"), "\u25B6");
    menu.BtnNextTheme->onClick.bind(menu, "NextTheme");

    // A locked world shows the lock over its start block, its caption where the best score would be
    // and the unlock button under the instruction line.
    menu.Lock = &make.image("Lock", main, make.at("Lock"), make.colour("LockColour"));
    menu.Lock->picture = LockPicture;
    make.platedCaption("LockCaption", menu.Lock->object(), make.at("LockCaption"), make.fontAt("LockCaption"),
                       text::LockCaption);
    // The unlock button goes with the lock: it is there only while the world shown is locked. It
    // shows the world's price beside its caption, dimmed while the balance falls short (a press
    // then still opens the offer, which leads to the shop).
    buildUnlockButton(make, menu);
    menu.Lock->object().SetActive(false);  // shown for a world not owned
    menu.BestScore = &make.platedLabel("BestScore", main, make.at("BestScore"), make.fontAt("BestScore"));
    menu.Instruction =
        &make.platedLabel("Instruction", main, make.at("Instruction"), make.fontAt("Instruction"));

    engine::SceneObject& loading = make.widget("LoadingPanel", main, make.at("LoadingPanel"));
    make.caption("LoadingCaption", loading, make.at("LoadingCaption"), make.fontAt("LoadingCaption"),
                 text::Loading);
    menu.LoadingBar = &make.image("LoadingBar", loading, make.at("LoadingBar"), make.colour("Gauge"));
    menu.LoadingBar->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.LoadingBar->fillAmount = 0.0f;
    loading.SetActive(false);  // shown while a world loads

    make.button("BtnShop", main, make.at("BtnShop"), text::Shop).onClick.bind(menu, "OpenShop");
    make.button("BtnOptions", main, make.at("BtnOptions"), text::Options).onClick.bind(menu, "OpenOptions");
}

// One line of the game-over panel: its caption, right-aligned, and its value, left-aligned.
engine::Label& figureLine(PanelMaker& make, engine::SceneObject& panel, const std::string& name,
                          int captionId) {
    make.caption(name + "Caption", panel, make.at(name + "Caption"), make.fontAt(name + "Caption"), captionId)
        .alignment = engine::TextAlignment::Right;
    engine::Label& value = make.label(name, panel, make.at(name), make.fontAt(name));
    value.alignment = engine::TextAlignment::Left;
    return value;
}

void buildGameOverScreen(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& over = make.coveringPanel("GameOverUI", screens, make.colour("Backdrop"));
    menu.GameOverUI = &over;
    make.caption("GameOverTitle", over, make.at("GameOverTitle"), make.fontAt("GameOverTitle"),
                 text::GameOverTitle);
    make.caption("GameOverScoreCaption", over, make.at("GameOverScoreCaption"),
                 make.fontAt("GameOverScoreCaption"), text::Score);
    menu.GameOverScore =
        &make.label("GameOverScore", over, make.at("GameOverScore"), make.fontAt("GameOverScore"));
    menu.GameOverNewRecord = &make.label("GameOverNewRecord", over, make.at("GameOverNewRecord"),
                                         make.fontAt("GameOverNewRecord"));
    menu.GameOverNewRecord->faceColor = make.colour("RecordColour");
    menu.GameOverBest = &figureLine(make, over, "GameOverBest", text::Best);
    menu.GameOverResources = &figureLine(make, over, "GameOverResources", text::Resources);
    menu.GameOverMoney = &figureLine(make, over, "GameOverMoney", text::CoinsEarned);

    // The retry offer: its caption and gauge go with the button when the offer is withdrawn.
    menu.GameOverRetry = &make.button("GameOverRetry", over, make.at("GameOverRetry"), text::Retry);
    // The click names the reward first; the rewarded advertisement on the button then pays for it.
    ClickSound::bindTo(*menu.GameOverRetry);
    menu.GameOverRetry->onClick.bind(menu, "Reward", std::string("Revive"));
    menu.GameOverRetry->object().AddComponent<RewardedAd>();
    engine::SceneObject& retry = menu.GameOverRetry->object();
    // The offer's two lines stand clear above the button, the gauge a little below it.
    make.caption("GameOverRetryOffer", retry, make.at("GameOverRetryOffer"),
                 make.fontAt("GameOverRetryOffer"), text::RetryOffer);
    menu.RetryProgress = &make.image("RetryProgress", retry, make.at("RetryProgress"), make.colour("Gauge"));
    menu.RetryProgress->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.RetryProgress->raycastTarget = false;

    menu.GameOverReturn = &make.button("GameOverReturn", over, make.at("GameOverReturn"), text::Return,
                                       make.colour("QuietButtonFace"));
    ClickSound::bindTo(*menu.GameOverReturn);
    menu.GameOverReturn->onClick.bind(menu, "ReturnToMenu");
    over.SetActive(false);  // shown by "GameOver"
}

// The first run's captions over the playfield; the screen poses show the one of the step.
void buildTutorialCaptions(PanelMaker& make, engine::SceneObject& screens) {
    const int texts[] = {text::TutorialHold, text::TutorialSickle};
    for (std::size_t step = 0; step < std::size(TutorialCaptions); ++step)
        make.platedCaption(TutorialCaptions[step], screens, make.at(TutorialCaptions[step]),
                           make.fontAt(TutorialCaptions[step]), texts[step])
            .object()
            .SetActive(false);
}

void buildCredits(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& credits = make.modalPanel("_Credits", screens, make.colour("Backdrop"));
    menu._Credits = &credits;
    make.caption("CreditsTitle", credits, make.at("CreditsTitle"), make.fontAt("CreditsTitle"),
                 text::CreditsTitle);
    make.caption("CreditsDesign", credits, make.at("CreditsDesign"), make.fontAt("CreditsDesign"),
                 text::DesignRole);
    make.caption("CreditsDesignBy", credits, make.at("CreditsDesignBy"), make.fontAt("CreditsDesignBy"),
                 text::DesignBy);
    make.caption("CreditsSound", credits, make.at("CreditsSound"), make.fontAt("CreditsSound"),
                 text::SoundRole);
    make.caption("CreditsSoundBy", credits, make.at("CreditsSoundBy"), make.fontAt("CreditsSoundBy"),
                 text::SoundBy);
    make.caption("CreditsThanks", credits, make.at("CreditsThanks"), make.fontAt("CreditsThanks"),
                 text::Thanks);
    make.caption("CreditsHint", credits, make.at("CreditsHint"), make.fontAt("CreditsHint"),
                 text::TouchToClose);
}

// The game's title art: its name in large letters on a plate, between a block on the left and the
// sickle's curved blade on the right. The blade is a disc with a smaller disc of the plate's colour
// cut out of it, over its wooden handle.
void buildTitleArt(PanelMaker& make, engine::SceneObject& parent) {
    engine::Image& plate = make.image("TitleArt", parent, make.at("TitleArt"), make.colour("ArtPlate"));
    plate.picture = PanelMaker::PanelPicture;
    plate.raycastTarget = false;
    engine::SceneObject& art = plate.object();
    make.image("TitleArtBlock", art, make.at("TitleArtBlock"), make.colour("ArtBlock")).picture =
        PanelMaker::PanelPicture;
    make.image("TitleArtBlockTop", art, make.at("TitleArtBlockTop"), make.colour("ArtBlockTop")).picture =
        PanelMaker::PanelPicture;
    // The handle hangs from the blade's lower tip; the cut sits up and to the left of the disc, so
    // the blade curves round the lower right like a sickle's.
    make.image("TitleArtHandle", art, make.at("TitleArtHandle"), make.colour("ArtHandle")).picture =
        PanelMaker::PanelPicture;
    make.image("TitleArtBlade", art, make.at("TitleArtBlade"), make.colour("ArtBlade")).picture = "circle";
    make.image("TitleArtBladeCut", art, make.at("TitleArtBladeCut"), make.colour("ArtPlate")).picture =
        "circle";
    make.label("TitleArtName", art, make.at("TitleArtName"), make.fontAt("TitleArtName"), GameTitle);
}

void buildConsent(PanelMaker& make, engine::Scene& scene, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& consent = make.modalPanel("privacyPolicy", screens, make.colour("Backdrop"));
    menu.privacyPolicy = &consent;
    buildTitleArt(make, consent);
    // The form sits under the title art, its question and note above the policy link.
    make.caption("ConsentTitle", consent, make.at("ConsentTitle"), make.fontAt("ConsentTitle"),
                 text::ConsentTitle);
    make.caption("ConsentQuestion", consent, make.at("ConsentQuestion"), make.fontAt("ConsentQuestion"),
                 text::ConsentQuestion);
    make.caption("ConsentNote", consent, make.at("ConsentNote"), make.fontAt("ConsentNote"),
                 text::ConsentNote);
    make.button("ConsentPolicyLink", consent, make.at("ConsentPolicyLink"), text::PrivacyPolicy,
                make.colour("QuietButtonFace"))
        .onClick.bind(menu, "PrivacyPolicy");
    menu.Agree = &make.button("Agree", consent, make.at("Agree"), text::Agree);
    menu.Decline =
        &make.button("Decline", consent, make.at("Decline"), text::Decline, make.colour("QuietButtonFace"));
    ClickSound::bindTo(*menu.Agree);
    ClickSound::bindTo(*menu.Decline);
    // The answer is recorded by the boot object; the menu moves on to the finger choice itself.
    if (Params* boot = bootObjectOf(scene)) {
        menu.Agree->onClick.bind(*boot, "PrivacyPolicyChanged", true);
        menu.Decline->onClick.bind(*boot, "PrivacyPolicyChanged", false);
    }
    consent.SetActive(false);  // shown at the first launch
}

void buildFingerChoice(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& choice = make.modalPanel("FingerColorChoice", screens, make.colour("Backdrop"));
    menu.FingerColorChoice = &choice;
    // The colour buttons (FingerBuilder) sit in a row under these two lines.
    make.caption("FingerChoiceTitle", choice, make.at("FingerChoiceTitle"), make.fontAt("FingerChoiceTitle"),
                 text::FingerTitle);
    make.caption("FingerChoiceText", choice, make.at("FingerChoiceText"), make.fontAt("FingerChoiceText"),
                 text::FingerPurpose);
    choice.SetActive(false);  // shown once the consent is answered
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MenuScreensBuilder::screenMachine() {
    static const auto machine = [] {
        auto built = std::make_shared<engine::AnimatorController>("MenuScreens");
        for (const char* trigger : {"Tutorial", "Next", "Play", "GameOver", "Retry", "Return"})
            built->addTrigger(trigger);
        const auto main = screenPose("ShowMainScreen", "NotGameUI");
        const auto game = screenPose("ShowGameScreen", "GameUI");
        built->addState("Main", main);
        built->addState("Game", game);
        built->addState("GameOver", gameOverEntrance());
        built->addState("Tutorial0", screenPose("ShowTutorialStep0", "GameUI", TutorialCaptions[0]));
        built->addState("Tutorial1", screenPose("ShowTutorialStep1", "GameUI", TutorialCaptions[1]));
        built->setDefaultState("Main");
        built->addTransition(engine::AnimatorController::AnyState, "Game", {{"Play"}});
        built->addTransition(engine::AnimatorController::AnyState, "Game", {{"Retry"}});
        built->addTransition(engine::AnimatorController::AnyState, "GameOver", {{"GameOver"}});
        built->addTransition(engine::AnimatorController::AnyState, "Main", {{"Return"}});
        built->addTransition("Main", "Tutorial0", {{"Tutorial"}});
        built->addTransition("Tutorial0", "Tutorial1", {{"Next"}});
        built->addTransition("Tutorial1", "Game", {{"Next"}});
        return built;
    }();
    return machine;
}

std::shared_ptr<const engine::AnimatorController> MenuScreensBuilder::coinChangeMachine(float restingHeight) {
    const auto machine = [restingHeight] {
        auto clip = std::make_shared<engine::AnimationClip>("CoinChangeFade", CoinChangeSeconds, false);
        engine::AnimationCurve fade("", "faceColor.a");
        fade.addKey(0.0f, 1.0f);
        fade.addKey(CoinChangeSeconds, 0.0f);
        clip->addCurve(std::move(fade));
        engine::AnimationCurve rise("", "anchoredPosition.y");
        rise.addKey(0.0f, restingHeight);
        rise.addKey(CoinChangeSeconds, restingHeight + CoinChangeRise);
        clip->addCurve(std::move(rise));

        auto built = std::make_shared<engine::AnimatorController>("CoinChange");
        built->addTrigger("Fade");
        built->addState("Idle");
        built->addState("Fade", clip);
        built->setDefaultState("Idle");
        // A new change restarts the fade, also while one is still fading.
        built->addTransition(engine::AnimatorController::AnyState, "Fade", {{"Fade"}});
        built->addTransition("Fade", "Idle", {}, 1.0f);
        return built;
    }();
    return machine;
}

void MenuScreensBuilder::build(engine::Scene& scene, engine::SceneObject& canvas, Menu& menu) {
    engine::SceneObject& screens = menu.object();
    if (!isWithin(screens, canvas)) {
        screens.SetParent(&canvas, false);
        ensureMenuComponent<engine::RectTransform>(screens).fillParent();
    }
    if (menu.GameUI == nullptr || !menu.GameUI->isDescendantOf(screens))
        throw engine::Fault("the menu's screens need its in-game display (GameUI) under the menu's object");

    // The carousel's previews hang under this transform, which follows the world shown.
    if (menu.ThemesTransform == nullptr) menu.ThemesTransform = &scene.CreateObject("ThemesTransform");
    if (auto* machine = screens.GetComponent<engine::Animator>(); machine == nullptr)
        screens.AddComponent<engine::Animator>(screenMachine());
    ensureMenuComponent<BannerAdScript>(screens);
    ensureMenuComponent<InterstitialAdsScript>(screens);

    // Drawn in this order: the screens, the overlay that blocks them, then the panels over it.
    PanelMaker make(scene);
    buildMainScreen(make, screens, menu);
    buildGameOverScreen(make, screens, menu);
    buildTutorialCaptions(make, screens);
    if (menu.DeadZone == nullptr) {
        menu.DeadZone = &make.modalPanel("DeadZone", screens, make.colour("Clear"));
        menu.DeadZone->SetActive(false);
    }
    buildCredits(make, screens, menu);
    buildConsent(make, scene, screens, menu);
    buildFingerChoice(make, screens, menu);
}

}  // namespace holdfast
