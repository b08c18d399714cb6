#include "content/OptionsScreenBuilder.h"

#include <optional>
#include <string>

#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "content/UiAnchors.h"
#include "localisation/Version.h"
#include "persistence/Params.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "services/PlayGamesScript.h"
#include "ui/Options.h"
#include "ui/OverlayPanels.h"

namespace holdfast {

namespace {

using namespace uianchor;

// Text ids of the labels, in the language tables.
namespace optionsText {
constexpr int OptionsTitle = 101;
constexpr int Sound = 300;
constexpr int Music = 301;
constexpr int Vibration = 302;
constexpr int Credits = 303;
constexpr int PrivacyPolicy = 304;
constexpr int LicenceTerms = 305;
constexpr int Leaderboard = 306;
constexpr int Achievements = 307;
constexpr int Consent = 308;
constexpr int Close = 309;
}  // namespace optionsText

// A switch with the marker over it that shows while its setting is off; settings start on.
engine::SceneObject& settingSwitch(PanelMaker& make, engine::SceneObject& panel, const std::string& name,
                                   int textId, Options& options, const char* operation,
                                   const std::string& markerName) {
    engine::Button& button = make.button(name, panel, make.at(name), textId);
    button.onClick.bind(options, operation);
    engine::Image& marker =
        make.image(markerName, button.object(), make.at(markerName), make.colour("MutedShade"));
    marker.picture = PanelMaker::ButtonPicture;
    marker.raycastTarget = false;
    make.label(markerName + "Cross", marker.object(), make.at(markerName + "Cross"),
               make.fontAt(markerName + "Cross"), "\u2715")
        .faceColor = make.colour("MutedCross");
    marker.object().SetActive(false);
    return marker.object();
}

// One of the buttons listed down the panel.
engine::Button& lineButton(PanelMaker& make, engine::SceneObject& panel, const std::string& name, int textId,
                           std::optional<glm::vec4> face = std::nullopt) {
    return make.button(name, panel, make.at(name), textId, face);
}

}  // namespace

void OptionsScreenBuilder::build(engine::Scene& scene, engine::SceneObject& canvas, engine::Component& menu,
                                 OverlayPanels& panels, Params& boot, PlayGamesScript& gameServices) {
    PanelMaker make(scene);
    engine::SceneObject& panel = make.modalPanel("OptionsPanel", canvas, make.colour("Backdrop"));
    Options& options = panel.AddComponent<Options>();
    panels.Options = &options;
    make.caption("OptionsTitle", panel, make.at("OptionsTitle"), make.fontAt("OptionsTitle"),
                 optionsText::OptionsTitle);

    options.SoundMuted =
        &settingSwitch(make, panel, "BtnSound", optionsText::Sound, options, "ToggleSound", "SoundMuted");
    options.MusicMuted =
        &settingSwitch(make, panel, "BtnMusic", optionsText::Music, options, "ToggleMusic", "MusicMuted");
    options.VibrateMuted = &settingSwitch(make, panel, "BtnVibrate", optionsText::Vibration, options,
                                          "ToggleVibrate", "VibrateMuted");

    engine::Button& credits = lineButton(make, panel, "BtnCredits", optionsText::Credits);
    credits.onClick.bind(options, "ShowCredits");
    credits.onClick.bind(menu, "Credits");
    lineButton(make, panel, "BtnLeaderboard", optionsText::Leaderboard).onClick.bind(menu, "Leaderboard");
    engine::Button& achievements = lineButton(make, panel, "BtnAchievements", optionsText::Achievements);
    ClickSound::bindTo(achievements);
    achievements.onClick.bind(gameServices, "ShowAchievementsUI");
    lineButton(make, panel, "BtnPrivacy", optionsText::PrivacyPolicy, make.colour("QuietButtonFace"))
        .onClick.bind(menu, "PrivacyPolicy");
    lineButton(make, panel, "BtnEula", optionsText::LicenceTerms, make.colour("QuietButtonFace"))
        .onClick.bind(menu, "Eula");

    // The menu sets the toggle from the profile as the panel opens; a change is the player's consent.
    engine::Toggle& consent =
        make.toggle("togglePrivacyPolicy", panel, make.at("togglePrivacyPolicy"), optionsText::Consent);
    ClickSound::bindTo(consent);
    consent.onValueChanged.bindValue(boot, "PrivacyPolicyChanged");
    panels.togglePrivacyPolicy = &consent;

    // Clear of the Options button under it and of everything else that acts on the main screen.
    make.button("BtnQuitOptions", panel, make.at("BtnQuitOptions"), optionsText::Close,
                make.colour("QuietButtonFace"))
        .onClick.bind(options, "QuitOptions");
    engine::Label& version =
        make.label("VersionLabel", panel, make.at("VersionLabel"), make.fontAt("VersionLabel"));
    panel.AddComponent<Version>().TM = &version;
    panel.SetActive(false);  // opened by the menu's OpenOptions

    // The credits open over this panel: they must come after it in the canvas's drawing order.
    if (panels._Credits != nullptr) {
        panels._Credits->SetParent(nullptr, false);
        panels._Credits->SetParent(&canvas, false);
    }
}

}  // namespace holdfast
