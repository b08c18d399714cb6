/*
 * Builds the canvas, the guide marks, the menu object and the in-game display, and stores the
 * widgets in the fields of Menu and RunGuide that drive them. Each placed widget takes its
 * position and look from the content by name through look(), which also records the name. build()
 * has to run first, because canvas(), bindBoosters() and buildCoinFlight() depend on what it
 * creates. checkEveryLookUsed() belongs after the last widget is built, since it compares the
 * recorded names with all those in the content.
 */
#include "content/HudBuilder.h"

#include "content/ClickSound.h"
#include "content/ContentXml.h"
#include "content/LightingBuilder.h"
#include "gameplay/MotorGame.h"
#include "localisation/UiTranslate.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playfield/RunGuide.h"
#include "ui/CoinFlight.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

// Caption ids of the in-game display in the text tables.
constexpr int ScoreCaptionText = 600;
constexpr int ResourcesCaptionText = 601;
constexpr int ExtractCaptionText = 602;
constexpr int ShieldCaptionText = 603;
constexpr int SlowerCaptionText = 604;
constexpr int SickleWarningText = 502;

// The booster ids the run controller spends, in the order of the buttons.
enum Booster { ExtractionBoost = 0, Shield = 1, WeaponSlower = 2 };

}  // namespace

// The content is held by reference, not copied, so it must outlive the builder.
HudBuilder::HudBuilder(engine::Scene& scene, const ContentData& content) : scene_(scene), content_(content) {}

// Throws instead of returning null, so a caller that runs before build() fails at once with a
// clear message.
engine::SceneObject& HudBuilder::canvas() const {
    if (!canvas_) throw engine::Fault("the display has not been built yet");
    return *canvas_;
}

Menu& HudBuilder::build(const std::vector<BuiltWorld>& worlds, const BuiltLighting& lighting) {
    scene_.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    canvas_ = &scene_.CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    // The marks are created before the menu object, which makes them the earlier child of the
    // canvas and so keeps them beneath the screens.
    buildGuide();
    // The menu fills the canvas; its screens hang below it, where its state machine finds them.
    engine::SceneObject& screens = scene_.CreateObject("Menu", canvas_);
    Menu& menu = screens.AddComponent<Menu>();
    // The two lists run in parallel: index i in both belongs to worlds[i], so they must be filled
    // together and in the same order.
    for (const BuiltWorld& world : worlds) {
        menu.Themes.push_back(world.area);
        menu.FingerTutorial.push_back(world.fingerHint);
    }
    menu.DirectionnalLight = lighting.light;
    menu.POSTFX = lighting.grading;
    menu.timings = content_.screens.timings;
    menu.runsPerInterstitial = content_.economy.runsPerInterstitial;
    buildGameUI(menu, screens);
    return menu;
}

void HudBuilder::buildGuide() {
    engine::SceneObject& marks = panel("RunGuide", *canvas_);
    RunGuide& guide = marks.AddComponent<RunGuide>();
    // Makes a guide picture that takes no touch and starts hidden. The pivot decides which part of
    // the picture sits on the point it marks: 0.5, 0.5 is its centre.
    const auto mark = [&](const char* name, glm::vec2 pivot) {
        engine::Image& made = icon(name, marks);
        made.object().RequireComponent<engine::RectTransform>().pivot = pivot;
        made.object().SetActive(false);
        return &made;
    };
    guide.startRing = mark("StartRing", glm::vec2(0.5f));
    guide.hand = mark("StartHand", glm::vec2(0.5f, 1.0f));  // its fingertip on the point
    guide.sickleRing = mark("SickleRing", glm::vec2(0.5f));
    // Left active, so that its text is translated at scene start; the guide hides it before the
    // first frame is drawn.
    guide.sickleWarning = &caption("SickleWarning", marks, SickleWarningText).object();
}

void HudBuilder::buildGameUI(Menu& menu, engine::SceneObject& screens) {
    // The screen poses in MenuScreensBuilder switch this object on and off by the name "GameUI",
    // so the name must match theirs.
    engine::SceneObject& game = panel("GameUI", screens);
    game.SetActive(false);  // shown by the screens' "Play" and "Retry"
    // MenuScreensBuilder::build throws a fault unless this field is set and the object hangs below
    // the menu's own object.
    menu.GameUI = &game;
    // First, so that it lies under everything the display shows.
    engine::Image& glow = icon("BoostGlow", game);
    glow.object().RequireComponent<engine::RectTransform>().pivot = glm::vec2(0.5f);
    glow.object().SetActive(false);
    boosterParts_.boostGlow = &glow;
    caption("ScoreCaption", game, ScoreCaptionText);
    menu.Score = &label("Score", game);
    menu.Score->text = "0";
    caption("ResourcesCaption", game, ResourcesCaptionText);
    menu._Resources = &label("_Resources", game);
    menu._Resources->text = "0";
    engine::Image& frame = image("ClockFrame", game);
    // The frame and the clock inside it are display only, so touches are turned off on both of
    // them.
    frame.raycastTarget = false;
    menu.Clock = &image("Clock", frame.object());
    menu.Clock->fillMethod = engine::Image::FillMethod::Horizontal;
    menu.Clock->raycastTarget = false;
    menu.EventName = &label("EventName", game);
    menu.EventTimer = &label("EventTimer", game);
    buildBoosters(menu, game);
}

// The caption, icon, count and timer of each booster are children of its button, so they move and
// hide with it. The shield has neither a timer label nor a timer icon.
void HudBuilder::buildBoosters(Menu& menu, engine::SceneObject& panel) {
    menu.btnExtract = &button("btnExtract", panel);
    caption("ExtractCaption", menu.btnExtract->object(), ExtractCaptionText);
    icon("ExtractIcon", menu.btnExtract->object());
    menu.txtExtract = &label("txtExtract", menu.btnExtract->object());
    menu.timeExtract = &label("timeExtract", menu.btnExtract->object());
    boosterParts_.boostTimerIcon =
        &timerIcon("ExtractTimerIcon", "ExtractTimerGlyph", menu.timeExtract->object());
    menu.btnShield = &button("btnShield", panel);
    caption("ShieldCaption", menu.btnShield->object(), ShieldCaptionText);
    icon("ShieldIcon", menu.btnShield->object());
    menu.txtShield = &label("txtShield", menu.btnShield->object());
    menu.btnWpnSlow = &button("btnWpnSlow", panel);
    caption("SlowerCaption", menu.btnWpnSlow->object(), SlowerCaptionText);
    icon("SlowerIcon", menu.btnWpnSlow->object());
    menu.txtWpnSlow = &label("txtWpnSlow", menu.btnWpnSlow->object());
    menu.timeWpnSlow = &label("timeWpnSlow", menu.btnWpnSlow->object());
    boosterParts_.slowTimerIcon =
        &timerIcon("SlowerTimerIcon", "SlowerTimerGlyph", menu.timeWpnSlow->object());
    // The array is indexed by booster id, which is how bindBoosters() pairs each button with the
    // id it sends.
    boosterButtons_[ExtractionBoost] = menu.btnExtract;
    boosterButtons_[Shield] = menu.btnShield;
    boosterButtons_[WeaponSlower] = menu.btnWpnSlow;
}

// Needs the buttons from build() and throws if they are missing. It is separate from build()
// because the run controller is passed in here.
void HudBuilder::bindBoosters(MotorGame& game) const {
    for (const int id : {ExtractionBoost, Shield, WeaponSlower}) {
        if (!boosterButtons_[id]) throw engine::Fault("the booster buttons have not been built yet");
        ClickSound::bindTo(*boosterButtons_[id]);
        // One operation serves all three buttons, with the id as its argument: pressing btnShield
        // calls activateBooster with 1.
        boosterButtons_[id]->onClick.bind(game, "activateBooster", id);
    }
}

// The two end points are read from the menu now, so the game-over screen must already be built;
// before MenuScreensBuilder::build has run, these fields are not yet set.
void HudBuilder::buildCoinFlight(const Menu& menu) {
    constexpr int Coins = 6;  // more than the count's steps can keep in the air at once
    auto& flight = scene_.CreateObject("CoinFlight", &canvas()).AddComponent<CoinFlight>();
    flight.object().AddComponent<engine::RectTransform>().fillParent();
    flight.from = menu.GameOverResources;
    flight.to = menu.GameOverMoney;
    for (int i = 0; i < Coins; ++i) {
        engine::Image& coin = icon("FlyingCoin", flight.object());
        // All the coins are placed from the single "FlyingCoin" entry, and only then renamed
        // FlyingCoin0 to FlyingCoin5. Looking them up under the numbered names would need an entry
        // for each.
        coin.object().name = "FlyingCoin" + std::to_string(i);
        coin.object().RequireComponent<engine::RectTransform>().pivot = glm::vec2(0.5f);
        coin.object().SetActive(false);
        flight.coins.push_back(&coin);
    }
}

// The counterpart of look(): that one rejects a widget without an entry, this one an entry without
// a widget. Run before buildCoinFlight(), it would wrongly reject "FlyingCoin".
void HudBuilder::checkEveryLookUsed() const {
    for (const auto& [name, look] : content_.hud.widgets)
        if (!used_.contains(name))
            throw ContentError("content/hud.xml: widget '" + name + "' is not part of the display");
}

// A missing entry stops the build with an error that names it. The result refers into the
// content's own map and is not a copy.
const WidgetLook& HudBuilder::look(const std::string& name) {
    const auto found = content_.hud.widgets.find(name);
    if (found == content_.hud.widgets.end())
        throw ContentError("content/hud.xml: no <widget name=\"" + name + "\"> to place the display's " +
                           name);
    used_.insert(name);
    return found->second;
}

engine::SceneObject& HudBuilder::widget(const std::string& name, engine::SceneObject& parent) {
    const WidgetLook& placed = look(name);
    engine::SceneObject& object = scene_.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().place(placed.anchor, placed.position, placed.size);
    return object;
}

// Panels fill their parent and never go through look(), so names such as "RunGuide" and "GameUI"
// need no entry; an entry under such a name would fail checkEveryLookUsed().
engine::SceneObject& HudBuilder::panel(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = scene_.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().fillParent();
    return object;
}

// The look is fetched here for the text style and again in widget() for the placement. The names
// are kept in a set, so recording one twice does no harm.
engine::Label& HudBuilder::label(const std::string& name, engine::SceneObject& parent) {
    const WidgetLook& placed = look(name);
    auto& text = widget(name, parent).AddComponent<engine::Label>();
    text.fontSize = placed.fontSize;
    text.faceColor = placed.color;
    text.plate = placed.plate;
    return text;
}

// For fixed wording, which UiTranslate supplies by text id. Labels whose text changes during play
// use label() directly.
engine::Label& HudBuilder::caption(const std::string& name, engine::SceneObject& parent, int textId) {
    engine::Label& text = label(name, parent);
    text.object().AddComponent<UiTranslate>().id = textId;
    return text;
}

engine::Image& HudBuilder::image(const std::string& name, engine::SceneObject& parent) {
    const WidgetLook& placed = look(name);
    auto& picture = widget(name, parent).AddComponent<engine::Image>();
    picture.color = placed.color;
    picture.picture = placed.picture;
    return picture;
}

engine::Image& HudBuilder::icon(const std::string& name, engine::SceneObject& parent) {
    engine::Image& picture = image(name, parent);
    picture.raycastTarget = false;
    return picture;
}

engine::SceneObject& HudBuilder::timerIcon(const std::string& disc, const std::string& glyph,
                                           engine::SceneObject& timer) {
    engine::Image& back = icon(disc, timer);
    // The glyph is a child of the disc, so showing or hiding the returned disc does the same for
    // both.
    icon(glyph, back.object());
    back.object().SetActive(false);
    return back.object();
}

// Built on image() and not icon(), because icon() turns off the touches that a button needs.
engine::Button& HudBuilder::button(const std::string& name, engine::SceneObject& parent) {
    return image(name, parent).object().AddComponent<engine::Button>();
}

}  // namespace holdfast
