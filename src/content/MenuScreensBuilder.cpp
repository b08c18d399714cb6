#include "content/MenuScreensBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/UiAnchors.h"
#include "localisation/UiTranslate.h"
#include "persistence/Params.h"
#include "platform/AnimationClip.h"
#include "platform/AnimationCurve.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/Button.h"
#include "platform/Fault.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "services/BannerAdScript.h"
#include "services/InterstitialAdsScript.h"
#include "services/RewardedAd.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

// Where a widget sits in its parent: anchor point, offset from it and size, in canvas units.
struct Place {
    glm::vec2 anchor;
    glm::vec2 position;
    glm::vec2 size;
};

using namespace uianchor;

const glm::vec4 Backdrop{0.06f, 0.08f, 0.14f, 0.92f};
const glm::vec4 ButtonFace{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 QuietButtonFace{0.35f, 0.38f, 0.45f, 1.0f};
const glm::vec4 Gauge{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 RecordColour{1.0f, 0.85f, 0.25f, 1.0f};
const glm::vec4 Clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float TitleFont = 88.0f;
constexpr float BigFont = 72.0f;
constexpr float TextFont = 44.0f;
constexpr float SmallFont = 34.0f;

// Text ids of the labels, in the language tables.
namespace text {
constexpr int Shop = 100;
constexpr int Options = 101;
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
constexpr int ConsentTitle = 400;
constexpr int ConsentQuestion = 401;
constexpr int ConsentNote = 402;
constexpr int Agree = 403;
constexpr int Decline = 404;
constexpr int FingerTitle = 420;
constexpr int FingerPurpose = 421;
constexpr int Score = 600;
constexpr int Resources = 601;
constexpr int GameOverTitle = 700;
constexpr int Best = 701;
constexpr int CoinsEarned = 702;
constexpr int RetryOffer = 703;
constexpr int Retry = 704;
constexpr int Return = 705;
}  // namespace text

// The floating coin change rises this far while it fades.
constexpr float CoinChangeSeconds = 1.2f;
constexpr float CoinChangeRise = 60.0f;
const Place CoinChangePlace{TopLeft, {220.0f, -250.0f}, {380.0f, 70.0f}};

// Makes the widgets of one screen under a parent, named and placed.
class WidgetMaker {
public:
    explicit WidgetMaker(engine::Scene& scene) : scene_(scene) {}

    engine::SceneObject& panel(const std::string& name, engine::SceneObject& parent) {
        engine::SceneObject& object = scene_.CreateObject(name, &parent);
        object.AddComponent<engine::RectTransform>().fillParent();
        return object;
    }
    // A full-screen panel whose backdrop takes every press that reaches it.
    engine::SceneObject& coveringPanel(const std::string& name, engine::SceneObject& parent,
                                       glm::vec4 colour) {
        engine::SceneObject& object = panel(name, parent);
        object.AddComponent<engine::Image>().color = colour;
        return object;
    }
    engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent, const Place& place) {
        engine::SceneObject& object = scene_.CreateObject(name, &parent);
        object.AddComponent<engine::RectTransform>().place(place.anchor, place.position, place.size);
        return object;
    }
    engine::Label& label(const std::string& name, engine::SceneObject& parent, const Place& place, float font,
                         std::string shown = {}) {
        auto& label = widget(name, parent, place).AddComponent<engine::Label>();
        label.fontSize = font;
        label.text = std::move(shown);
        return label;
    }
    // A label whose text follows the language table.
    engine::Label& caption(const std::string& name, engine::SceneObject& parent, const Place& place,
                           float font, int textId) {
        engine::Label& shown = label(name, parent, place, font);
        shown.object().AddComponent<UiTranslate>().id = textId;
        return shown;
    }
    engine::Image& image(const std::string& name, engine::SceneObject& parent, const Place& place,
                         glm::vec4 colour) {
        auto& image = widget(name, parent, place).AddComponent<engine::Image>();
        image.color = colour;
        return image;
    }
    // A button with its caption filling it.
    engine::Button& button(const std::string& name, engine::SceneObject& parent, const Place& place,
                           int textId, glm::vec4 face = ButtonFace) {
        engine::Button& pressed = image(name, parent, place, face).object().AddComponent<engine::Button>();
        engine::SceneObject& captionObject = panel(name + "Label", pressed.object());
        captionObject.AddComponent<engine::Label>().fontSize = TextFont;
        captionObject.AddComponent<UiTranslate>().id = textId;
        return pressed;
    }
    // A button showing a fixed sign (the carousel's arrows).
    engine::Button& signButton(const std::string& name, engine::SceneObject& parent, const Place& place,
                               const std::string& sign) {
        engine::Button& pressed =
            image(name, parent, place, ButtonFace).object().AddComponent<engine::Button>();
        engine::SceneObject& signObject = panel(name + "Label", pressed.object());
        auto& shown = signObject.AddComponent<engine::Label>();
        shown.text = sign;
        shown.fontSize = BigFont;
        return pressed;
    }

private:
    engine::Scene& scene_;
};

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

// A still pose that shows one of the three screens and hides the other two.
std::shared_ptr<const engine::AnimationClip> screenPose(const std::string& clipName,
                                                        const std::string& shown) {
    auto clip = std::make_shared<engine::AnimationClip>(clipName, 0.0f, false);
    for (const char* screen : {"NotGameUI", "GameUI", "GameOverUI"}) {
        engine::AnimationCurve curve(screen, "active");
        curve.addKey(0.0f, screen == shown ? 1.0f : 0.0f);
        clip->addCurve(std::move(curve));
    }
    return clip;
}

void buildMainScreen(WidgetMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& main = make.panel("NotGameUI", screens);
    menu.NotGameUI = &main;

    make.caption("MoneyCaption", main, {TopLeft, {220.0f, -70.0f}, {380.0f, 60.0f}}, SmallFont, text::Coins);
    menu.Money = &make.label("Money", main, {TopLeft, {220.0f, -150.0f}, {380.0f, 90.0f}}, BigFont, "0");
    menu.AddMoney = &make.label("AddMoney", main, CoinChangePlace, TextFont);
    menu.AddMoney->faceColor = Clear;  // shown only while its "Fade" plays
    menu.AddMoney->object().AddComponent<engine::Animator>(MenuScreensBuilder::coinChangeMachine());

    make.caption("BoostersCaption", main, {TopRight, {-220.0f, -70.0f}, {400.0f, 60.0f}}, SmallFont,
                 text::Boosters);
    menu.ExtractCount =
        &make.label("ExtractCount", main, {TopRight, {-350.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);
    menu.ShieldCount =
        &make.label("ShieldCount", main, {TopRight, {-220.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);
    menu.SlowerCount =
        &make.label("SlowerCount", main, {TopRight, {-90.0f, -150.0f}, {120.0f, 70.0f}}, TextFont);

    menu.ThemeName = &make.label("ThemeName", main, {Top, {0.0f, -330.0f}, {800.0f, 110.0f}}, TitleFont);
    menu.BtnPreviousTheme =
        &make.signButton("BtnPreviousTheme", main, {Left, {100.0f, -250.0f}, {150.0f, 150.0f}}, "<");
    menu.BtnNextTheme =
        &make.signButton("BtnNextTheme", main, {Right, {-100.0f, -250.0f}, {150.0f, 150.0f}}, ">");
    menu.Lock = &make.image("Lock", main, {Middle, {0.0f, -250.0f}, {170.0f, 170.0f}}, QuietButtonFace);
    make.caption("LockCaption", menu.Lock->object(), {Bottom, {0.0f, -50.0f}, {400.0f, 60.0f}}, SmallFont,
                 text::LockCaption);
    menu.Lock->object().SetActive(false);  // shown for a world not owned
    menu.BestScore = &make.label("BestScore", main, {Bottom, {0.0f, 540.0f}, {800.0f, 70.0f}}, TextFont);
    menu.Instruction = &make.label("Instruction", main, {Bottom, {0.0f, 440.0f}, {960.0f, 80.0f}}, TextFont);

    engine::SceneObject& loading = make.widget("LoadingPanel", main, {Middle, {0.0f, 0.0f}, {720.0f, 60.0f}});
    make.caption("LoadingCaption", loading, {Top, {0.0f, 40.0f}, {720.0f, 50.0f}}, SmallFont, text::Loading);
    menu.LoadingBar = &make.image("LoadingBar", loading, {Middle, {0.0f, 0.0f}, {720.0f, 60.0f}}, Gauge);
    menu.LoadingBar->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.LoadingBar->fillAmount = 0.0f;
    loading.SetActive(false);  // shown while a world loads

    make.button("BtnShop", main, {BottomLeft, {210.0f, 170.0f}, {340.0f, 130.0f}}, text::Shop)
        .onClick.bind(menu, "OpenShop");
    make.button("BtnOptions", main, {BottomRight, {-210.0f, 170.0f}, {340.0f, 130.0f}}, text::Options)
        .onClick.bind(menu, "OpenOptions");
}

// Caption on the left, value on the right of one line of the game-over panel.
engine::Label& figureLine(WidgetMaker& make, engine::SceneObject& panel, const std::string& name,
                          int captionId, float height) {
    make.caption(name + "Caption", panel, {Top, {-230.0f, height}, {440.0f, 70.0f}}, TextFont, captionId);
    return make.label(name, panel, {Top, {230.0f, height}, {440.0f, 70.0f}}, TextFont);
}

void buildGameOverScreen(WidgetMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& over = make.coveringPanel("GameOverUI", screens, Backdrop);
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
        &make.button("GameOverRetry", over, {Bottom, {0.0f, 600.0f}, {560.0f, 170.0f}}, text::Retry);
    // The click names the reward first; the rewarded advertisement on the button then pays for it.
    menu.GameOverRetry->onClick.bind(menu, "Reward", std::string("Revive"));
    menu.GameOverRetry->object().AddComponent<RewardedAd>();
    engine::SceneObject& retry = menu.GameOverRetry->object();
    make.caption("GameOverRetryOffer", retry, {Top, {0.0f, 80.0f}, {900.0f, 110.0f}}, SmallFont,
                 text::RetryOffer);
    menu.RetryProgress =
        &make.image("RetryProgress", retry, {Bottom, {0.0f, -24.0f}, {560.0f, 24.0f}}, Gauge);
    menu.RetryProgress->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.RetryProgress->raycastTarget = false;

    menu.GameOverReturn = &make.button("GameOverReturn", over, {Bottom, {0.0f, 280.0f}, {440.0f, 150.0f}},
                                       text::Return, QuietButtonFace);
    menu.GameOverReturn->onClick.bind(menu, "ReturnToMenu");
    over.SetActive(false);  // shown by "GameOver"
}

void buildCredits(WidgetMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& credits = make.coveringPanel("_Credits", screens, Backdrop);
    menu._Credits = &credits;
    make.caption("CreditsTitle", credits, {Top, {0.0f, -260.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::CreditsTitle);
    make.caption("CreditsDesign", credits, {Top, {0.0f, -520.0f}, {960.0f, 70.0f}}, TextFont,
                 text::DesignRole);
    make.label("CreditsDesignBy", credits, {Top, {0.0f, -600.0f}, {960.0f, 70.0f}}, BigFont, "Holdfast");
    make.caption("CreditsSound", credits, {Top, {0.0f, -760.0f}, {960.0f, 70.0f}}, TextFont, text::SoundRole);
    make.label("CreditsSoundBy", credits, {Top, {0.0f, -840.0f}, {960.0f, 70.0f}}, BigFont, "Holdfast");
    make.caption("CreditsThanks", credits, {Top, {0.0f, -1040.0f}, {960.0f, 70.0f}}, TextFont, text::Thanks);
    make.caption("CreditsHint", credits, {Bottom, {0.0f, 200.0f}, {960.0f, 70.0f}}, SmallFont,
                 text::TouchToClose);
}

void buildConsent(WidgetMaker& make, engine::Scene& scene, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& consent = make.coveringPanel("privacyPolicy", screens, Backdrop);
    menu.privacyPolicy = &consent;
    make.caption("ConsentTitle", consent, {Top, {0.0f, -300.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::ConsentTitle);
    make.caption("ConsentQuestion", consent, {Top, {0.0f, -560.0f}, {960.0f, 200.0f}}, TextFont,
                 text::ConsentQuestion);
    make.caption("ConsentNote", consent, {Top, {0.0f, -760.0f}, {960.0f, 120.0f}}, SmallFont,
                 text::ConsentNote);
    make.button("ConsentPolicyLink", consent, {Middle, {0.0f, -120.0f}, {600.0f, 110.0f}},
                text::PrivacyPolicy, QuietButtonFace)
        .onClick.bind(menu, "PrivacyPolicy");
    menu.Agree = &make.button("Agree", consent, {Bottom, {0.0f, 520.0f}, {560.0f, 150.0f}}, text::Agree);
    menu.Decline = &make.button("Decline", consent, {Bottom, {0.0f, 320.0f}, {560.0f, 130.0f}}, text::Decline,
                                QuietButtonFace);
    // The answer is recorded by the boot object; the menu moves on to the finger choice itself.
    if (Params* boot = bootObjectOf(scene)) {
        menu.Agree->onClick.bind(*boot, "PrivacyPolicyChanged", true);
        menu.Decline->onClick.bind(*boot, "PrivacyPolicyChanged", false);
    }
    consent.SetActive(false);  // shown at the first launch
}

void buildFingerChoice(WidgetMaker& make, engine::SceneObject& screens, Menu& menu) {
    engine::SceneObject& choice = make.coveringPanel("FingerColorChoice", screens, Backdrop);
    menu.FingerColorChoice = &choice;
    make.caption("FingerChoiceTitle", choice, {Top, {0.0f, -300.0f}, {960.0f, 140.0f}}, TitleFont,
                 text::FingerTitle);
    make.caption("FingerChoiceText", choice, {Top, {0.0f, -480.0f}, {960.0f, 120.0f}}, TextFont,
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
        built->addState("GameOver", screenPose("ShowGameOverScreen", "GameOverUI"));
        built->addState("Tutorial0", game);
        built->addState("Tutorial1", game);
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

    if (auto* machine = screens.GetComponent<engine::Animator>(); machine == nullptr)
        screens.AddComponent<engine::Animator>(screenMachine());
    ensureComponent<BannerAdScript>(screens);
    ensureComponent<InterstitialAdsScript>(screens);

    // Drawn in this order: the screens, the overlay that blocks them, then the panels over it.
    WidgetMaker make(scene);
    buildMainScreen(make, screens, menu);
    buildGameOverScreen(make, screens, menu);
    if (menu.DeadZone == nullptr) {
        menu.DeadZone = &make.coveringPanel("DeadZone", screens, Clear);
        menu.DeadZone->SetActive(false);
    }
    buildCredits(make, screens, menu);
    buildConsent(make, scene, screens, menu);
    buildFingerChoice(make, screens, menu);
}

}  // namespace holdfast
