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

const glm::vec4 Gauge{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 RecordColour{1.0f, 0.85f, 0.25f, 1.0f};
const glm::vec4 LockColour{1.0f, 0.84f, 0.3f, 1.0f};
const glm::vec4 Clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float TitleFont = PanelMaker::TitleFont;
constexpr float BigFont = PanelMaker::BigFont;
constexpr float TextFont = PanelMaker::TextFont;
constexpr float SmallFont = PanelMaker::SmallFont;
constexpr float LongTitleFont = 72.0f;  // a title that runs long in some languages, still on one line
constexpr float TutorialFont = 56.0f;   // two long lines over the playfield, each still on one line

constexpr const char* LockPicture = "lock";
constexpr const char* CoinPicture = "coin";
const glm::vec4 CoinGold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 ShortPriceColour{1.0f, 0.62f, 0.6f, 1.0f};  // a price the balance falls short of
const PanelPlace UnlockPlace{uianchor::Bottom, {0.0f, -320.0f}, {560.0f, 110.0f}};
const glm::vec2 CarouselArrowSize{150.0f, 150.0f};
const glm::vec2 MenuButtonSize{380.0f, 130.0f};
constexpr float MenuButtonGap = 60.0f;

// The game-over figures, as offsets from the middle of the panel.
constexpr float FigureGutter = 110.0f;
constexpr float FigureGap = 20.0f;
constexpr float FigureCaptionWidth = 600.0f;
constexpr float FigureValueWidth = 300.0f;
constexpr float FigureHeight = 70.0f;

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
constexpr float ArtTitleFont = 130.0f;
const glm::vec4 ArtPlate{0.13f, 0.2f, 0.33f, 1.0f};
const glm::vec4 ArtBlock{0.78f, 0.46f, 0.23f, 1.0f};
const glm::vec4 ArtBlockTop{0.9f, 0.62f, 0.36f, 1.0f};
const glm::vec4 ArtBlade{0.85f, 0.89f, 0.93f, 1.0f};
const glm::vec4 ArtHandle{0.42f, 0.26f, 0.15f, 1.0f};

// The floating coin change rises this far while it fades.
constexpr float CoinChangeSeconds = 1.2f;
constexpr float CoinChangeRise = 60.0f;
const PanelPlace CoinChangePlace{TopLeft, {220.0f, -250.0f}, {380.0f, 70.0f}};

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
Component& ensureComponent(engine::SceneObject& object) {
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
    engine::Button& unlock = make.plainButton("BtnUnlock", menu.Lock->object(), UnlockPlace);
    unlock.onClick.bind(menu, "GetTheme");
    engine::SceneObject& face = unlock.object();
    make.caption("BtnUnlockLabel", face, {Left, {30.0f, 0.0f}, {300.0f, 90.0f}}, TextFont, text::Unlock)
        .alignment = engine::TextAlignment::Left;
    menu.UnlockPrice = &make.label("UnlockPrice", face, {Right, {-100.0f, 0.0f}, {230.0f, 90.0f}}, TextFont);
    menu.UnlockPrice->alignment = engine::TextAlignment::Right;
    make.image("UnlockCoin", face, {Right, {-30.0f, 0.0f}, {60.0f, 60.0f}}, CoinGold).picture = CoinPicture;
    menu.BtnUnlock = &unlock;
    menu.unlockFace = PanelMaker::ButtonFace;
    menu.unlockShortFace = PanelMaker::QuietButtonFace;
    menu.unlockPriceColour = menu.UnlockPrice->faceColor;
    menu.unlockShortPriceColour = ShortPriceColour;
}

void buildMainScreen(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& main = make.panel("NotGameUI", screens);
    menu.NotGameUI = &main;

    make.platedCaption("MoneyCaption", main, {TopLeft, {220.0f, -70.0f}, {380.0f, 60.0f}}, SmallFont,
                       text::Coins);
    menu.Money =
        &make.platedLabel("Money", main, {TopLeft, {220.0f, -150.0f}, {380.0f, 90.0f}}, BigFont, "0");
    menu.AddMoney = &make.label("AddMoney", main, CoinChangePlace, TextFont);
    menu.AddMoney->faceColor = Clear;  // shown only while its "Fade" plays
    menu.AddMoney->object().AddComponent<engine::Animator>(MenuScreensBuilder::coinChangeMachine());

    make.platedCaption("BoostersCaption", main, {TopRight, {-220.0f, -70.0f}, {400.0f, 60.0f}}, SmallFont,
                       text::Boosters);
    menu.ExtractCount =
        &make.platedLabel("ExtractCount", main, {TopRight, {-350.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);
    menu.ShieldCount =
        &make.platedLabel("ShieldCount", main, {TopRight, {-220.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);
    menu.SlowerCount =
        &make.platedLabel("SlowerCount", main, {TopRight, {-90.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);
    // Each count with its booster's icon just left of its text.
    const char* const countIcons[] = {"ExtractCountIcon", "ShieldCountIcon", "SlowerCountIcon"};
    for (int booster = 0; booster < 3; ++booster)
        make.boosterIcon(
            countIcons[booster], main,
            {TopRight, {-441.0f + 130.0f * static_cast<float>(booster), -158.0f}, {50.0f, 50.0f}}, booster);

    // The world's name between the carousel's arrows, above the board so that no lane is covered.
    menu.ThemeName =
        &make.platedLabel("ThemeName", main, {Top, {0.0f, -330.0f}, {600.0f, 110.0f}}, TitleFont);
    menu.BtnPreviousTheme =
        &make.signButton("BtnPreviousTheme", main, {TopLeft, {90.0f, -310.0f}, CarouselArrowSize}, "\u25C0");
    menu.BtnPreviousTheme->onClick.bind(menu, "PreviousTheme");
    menu.BtnNextTheme =
        &make.signButton("BtnNextTheme", main, {TopRight, {-90.0f, -310.0f}, CarouselArrowSize}, "\u25B6");
    menu.BtnNextTheme->onClick.bind(menu, "NextTheme");

    // A locked world shows the lock over its start block, its caption where the best score would be
    // and the unlock button under the instruction line.
    menu.Lock = &make.image("Lock", main, {Middle, {0.0f, -215.0f}, {190.0f, 190.0f}}, LockColour);
    menu.Lock->picture = LockPicture;
    make.platedCaption("LockCaption", menu.Lock->object(), {Bottom, {0.0f, -80.0f}, {400.0f, 60.0f}},
                       SmallFont, text::LockCaption);
    // The unlock button goes with the lock: it is there only while the world shown is locked. It
    // shows the world's price beside its caption, dimmed while the balance falls short (a press
    // then still opens the offer, which leads to the shop).
    buildUnlockButton(make, menu);
    menu.Lock->object().SetActive(false);  // shown for a world not owned
    menu.BestScore =
        &make.platedLabel("BestScore", main, {Bottom, {0.0f, 570.0f}, {800.0f, 70.0f}}, TextFont);
    menu.Instruction =
        &make.platedLabel("Instruction", main, {Bottom, {0.0f, 470.0f}, {1000.0f, 80.0f}}, TextFont);

    engine::SceneObject& loading = make.widget("LoadingPanel", main, {Middle, {0.0f, 0.0f}, {720.0f, 60.0f}});
    make.caption("LoadingCaption", loading, {Top, {0.0f, 40.0f}, {720.0f, 50.0f}}, SmallFont, text::Loading);
    menu.LoadingBar = &make.image("LoadingBar", loading, {Middle, {0.0f, 0.0f}, {720.0f, 60.0f}}, Gauge);
    menu.LoadingBar->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.LoadingBar->fillAmount = 0.0f;
    loading.SetActive(false);  // shown while a world loads

    // Two buttons side by side with a gap between them, each half a step from the middle.
    const float sideOffset = (MenuButtonSize.x + MenuButtonGap) * 0.5f;
    make.button("BtnShop", main, {Bottom, {-sideOffset, 150.0f}, MenuButtonSize}, text::Shop)
        .onClick.bind(menu, "OpenShop");
    make.button("BtnOptions", main, {Bottom, {sideOffset, 150.0f}, MenuButtonSize}, text::Options)
        .onClick.bind(menu, "OpenOptions");
}

// One line of the game-over panel: the caption ends and the value starts at a gutter right of the
// middle, so that the longer captions of some languages keep to one line.
engine::Label& figureLine(PanelMaker& make, engine::SceneObject& panel, const std::string& name,
                          int captionId, float height) {
    const float captionMiddle = FigureGutter - FigureGap - FigureCaptionWidth * 0.5f;
    const float valueMiddle = FigureGutter + FigureGap + FigureValueWidth * 0.5f;
    make.caption(name + "Caption", panel, {Top, {captionMiddle, height}, {FigureCaptionWidth, FigureHeight}},
                 TextFont, captionId)
        .alignment = engine::TextAlignment::Right;
    engine::Label& value =
        make.label(name, panel, {Top, {valueMiddle, height}, {FigureValueWidth, FigureHeight}}, TextFont);
    value.alignment = engine::TextAlignment::Left;
    return value;
}

void buildGameOverScreen(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& over = make.coveringPanel("GameOverUI", screens, PanelMaker::Backdrop);
    menu.GameOverUI = &over;
    make.caption("GameOverTitle", over, {Top, {0.0f, -240.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::GameOverTitle);
    make.caption("GameOverScoreCaption", over, {Top, {0.0f, -400.0f}, {600.0f, 70.0f}}, TextFont,
                 text::Score);
    menu.GameOverScore =
        &make.label("GameOverScore", over, {Top, {0.0f, -500.0f}, {600.0f, 120.0f}}, TitleFont);
    menu.GameOverNewRecord =
        &make.label("GameOverNewRecord", over, {Top, {0.0f, -610.0f}, {900.0f, 70.0f}}, TextFont);
    menu.GameOverNewRecord->faceColor = RecordColour;
    menu.GameOverBest = &figureLine(make, over, "GameOverBest", text::Best, -720.0f);
    menu.GameOverResources = &figureLine(make, over, "GameOverResources", text::Resources, -810.0f);
    menu.GameOverMoney = &figureLine(make, over, "GameOverMoney", text::CoinsEarned, -900.0f);

    // The retry offer: its caption and gauge go with the button when the offer is withdrawn.
    menu.GameOverRetry =
        &make.button("GameOverRetry", over, {Bottom, {0.0f, 580.0f}, {560.0f, 170.0f}}, text::Retry);
    // The click names the reward first; the rewarded advertisement on the button then pays for it.
    ClickSound::bindTo(*menu.GameOverRetry);
    menu.GameOverRetry->onClick.bind(menu, "Reward", std::string("Revive"));
    menu.GameOverRetry->object().AddComponent<RewardedAd>();
    engine::SceneObject& retry = menu.GameOverRetry->object();
    // The offer's two lines stand clear above the button, the gauge a little below it.
    make.caption("GameOverRetryOffer", retry, {Top, {0.0f, 150.0f}, {900.0f, 110.0f}}, SmallFont,
                 text::RetryOffer);
    menu.RetryProgress =
        &make.image("RetryProgress", retry, {Bottom, {0.0f, -36.0f}, {560.0f, 22.0f}}, Gauge);
    menu.RetryProgress->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.RetryProgress->raycastTarget = false;

    menu.GameOverReturn = &make.button("GameOverReturn", over, {Bottom, {0.0f, 280.0f}, {440.0f, 150.0f}},
                                       text::Return, PanelMaker::QuietButtonFace);
    ClickSound::bindTo(*menu.GameOverReturn);
    menu.GameOverReturn->onClick.bind(menu, "ReturnToMenu");
    over.SetActive(false);  // shown by "GameOver"
}

// The first run's captions over the playfield; the screen poses show the one of the step.
void buildTutorialCaptions(PanelMaker& make, engine::SceneObject& screens) {
    const int texts[] = {text::TutorialHold, text::TutorialSickle};
    for (std::size_t step = 0; step < std::size(TutorialCaptions); ++step)
        make.platedCaption(TutorialCaptions[step], screens, {Top, {0.0f, -400.0f}, {1000.0f, 200.0f}},
                           TutorialFont, texts[step])
            .object()
            .SetActive(false);
}

void buildCredits(PanelMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& credits = make.modalPanel("_Credits", screens, PanelMaker::Backdrop);
    menu._Credits = &credits;
    make.caption("CreditsTitle", credits, {Top, {0.0f, -260.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::CreditsTitle);
    make.caption("CreditsDesign", credits, {Top, {0.0f, -520.0f}, {960.0f, 70.0f}}, TextFont,
                 text::DesignRole);
    make.caption("CreditsDesignBy", credits, {Top, {0.0f, -600.0f}, {960.0f, 70.0f}}, BigFont,
                 text::DesignBy);
    make.caption("CreditsSound", credits, {Top, {0.0f, -760.0f}, {960.0f, 70.0f}}, TextFont, text::SoundRole);
    make.caption("CreditsSoundBy", credits, {Top, {0.0f, -840.0f}, {960.0f, 70.0f}}, BigFont, text::SoundBy);
    make.caption("CreditsThanks", credits, {Top, {0.0f, -1040.0f}, {960.0f, 70.0f}}, TextFont, text::Thanks);
    make.caption("CreditsHint", credits, {Bottom, {0.0f, 200.0f}, {960.0f, 70.0f}}, SmallFont,
                 text::TouchToClose);
}

// The game's title art: its name in large letters on a plate, between a block on the left and the
// sickle's curved blade on the right. The blade is a disc with a smaller disc of the plate's colour
// cut out of it, over its wooden handle.
void buildTitleArt(PanelMaker& make, engine::SceneObject& parent) {
    engine::Image& plate = make.image("TitleArt", parent, {Top, {0.0f, -40.0f}, {960.0f, 330.0f}}, ArtPlate);
    plate.picture = PanelMaker::PanelPicture;
    plate.raycastTarget = false;
    engine::SceneObject& art = plate.object();
    make.image("TitleArtBlock", art, {Left, {50.0f, -20.0f}, {150.0f, 150.0f}}, ArtBlock).picture =
        PanelMaker::PanelPicture;
    make.image("TitleArtBlockTop", art, {Left, {50.0f, 47.0f}, {150.0f, 40.0f}}, ArtBlockTop).picture =
        PanelMaker::PanelPicture;
    // The handle hangs from the blade's lower tip; the cut sits up and to the left of the disc, so
    // the blade curves round the lower right like a sickle's.
    make.image("TitleArtHandle", art, {Right, {-178.0f, -85.0f}, {34.0f, 120.0f}}, ArtHandle).picture =
        PanelMaker::PanelPicture;
    make.image("TitleArtBlade", art, {Right, {-50.0f, 35.0f}, {170.0f, 170.0f}}, ArtBlade).picture = "circle";
    make.image("TitleArtBladeCut", art, {Right, {-82.0f, 57.0f}, {150.0f, 150.0f}}, ArtPlate).picture =
        "circle";
    make.label("TitleArtName", art, {Middle, {-20.0f, 0.0f}, {500.0f, 200.0f}}, ArtTitleFont, GameTitle);
}

void buildConsent(PanelMaker& make, engine::Scene& scene, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& consent = make.modalPanel("privacyPolicy", screens, PanelMaker::Backdrop);
    menu.privacyPolicy = &consent;
    buildTitleArt(make, consent);
    // The form sits under the title art, its question and note above the policy link.
    make.caption("ConsentTitle", consent, {Top, {0.0f, -410.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::ConsentTitle);
    make.caption("ConsentQuestion", consent, {Top, {0.0f, -620.0f}, {960.0f, 200.0f}}, TextFont,
                 text::ConsentQuestion);
    make.caption("ConsentNote", consent, {Top, {0.0f, -820.0f}, {960.0f, 120.0f}}, SmallFont,
                 text::ConsentNote);
    make.button("ConsentPolicyLink", consent, {Middle, {0.0f, -120.0f}, {600.0f, 110.0f}},
                text::PrivacyPolicy, PanelMaker::QuietButtonFace)
        .onClick.bind(menu, "PrivacyPolicy");
    menu.Agree = &make.button("Agree", consent, {Bottom, {0.0f, 520.0f}, {560.0f, 150.0f}}, text::Agree);
    menu.Decline = &make.button("Decline", consent, {Bottom, {0.0f, 320.0f}, {560.0f, 130.0f}}, text::Decline,
                                PanelMaker::QuietButtonFace);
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
    engine::SceneObject& choice = make.modalPanel("FingerColorChoice", screens, PanelMaker::Backdrop);
    menu.FingerColorChoice = &choice;
    // The colour buttons (FingerBuilder) sit in a row under these two lines.
    make.caption("FingerChoiceTitle", choice, {Top, {0.0f, -280.0f}, {1000.0f, 110.0f}}, LongTitleFont,
                 text::FingerTitle);
    make.caption("FingerChoiceText", choice, {Top, {0.0f, -420.0f}, {1000.0f, 80.0f}}, TextFont,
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

std::shared_ptr<const engine::AnimatorController> MenuScreensBuilder::coinChangeMachine() {
    static const auto machine = [] {
        auto clip = std::make_shared<engine::AnimationClip>("CoinChangeFade", CoinChangeSeconds, false);
        engine::AnimationCurve fade("", "faceColor.a");
        fade.addKey(0.0f, 1.0f);
        fade.addKey(CoinChangeSeconds, 0.0f);
        clip->addCurve(std::move(fade));
        engine::AnimationCurve rise("", "anchoredPosition.y");
        rise.addKey(0.0f, CoinChangePlace.position.y);
        rise.addKey(CoinChangeSeconds, CoinChangePlace.position.y + CoinChangeRise);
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
        ensureComponent<engine::RectTransform>(screens).fillParent();
    }
    if (menu.GameUI == nullptr || !menu.GameUI->isDescendantOf(screens))
        throw engine::Fault("the menu's screens need its in-game display (GameUI) under the menu's object");

    // The carousel's previews hang under this transform, which follows the world shown.
    if (menu.ThemesTransform == nullptr) menu.ThemesTransform = &scene.CreateObject("ThemesTransform");
    if (auto* machine = screens.GetComponent<engine::Animator>(); machine == nullptr)
        screens.AddComponent<engine::Animator>(screenMachine());
    ensureComponent<BannerAdScript>(screens);
    ensureComponent<InterstitialAdsScript>(screens);

    // Drawn in this order: the screens, the overlay that blocks them, then the panels over it.
    PanelMaker make(scene);
    buildMainScreen(make, screens, menu);
    buildGameOverScreen(make, screens, menu);
    buildTutorialCaptions(make, screens);
    if (menu.DeadZone == nullptr) {
        menu.DeadZone = &make.modalPanel("DeadZone", screens, Clear);
        menu.DeadZone->SetActive(false);
    }
    buildCredits(make, screens, menu);
    buildConsent(make, scene, screens, menu);
    buildFingerChoice(make, screens, menu);
}

}  // namespace holdfast
