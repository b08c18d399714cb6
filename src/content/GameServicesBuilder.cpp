/*
 * Puts the two game-service scripts on one scene object, builds the achievements and leaderboards
 * screens, and gives the client a callback that opens them. When the client asks for a screen, the
 * callback reads the entries the client keeps at that moment, merges them with the game's fixed id
 * list and passes the resulting lines to the panel. The scripts and both panels are made even when
 * the scene has no client; only the callback is then left out. The callback refers to the panels
 * weakly, so it does not keep them alive.
 */
#include "content/GameServicesBuilder.h"

#include <string>
#include <vector>

#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "localisation/UiTranslate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/services/GameServicesClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/GameCenterScript.h"
#include "services/GameServiceIds.h"
#include "services/PlayGamesScript.h"
#include "ui/GameServicesPanel.h"

namespace holdfast {

namespace {

// Text ids of the screens' title and close button, in the language tables.
constexpr int LeaderboardText = 306;
constexpr int AchievementsText = 307;
constexpr int CloseText = 309;

// Every achievement of the game, in the order of the table; the screen shows unreported ones at 0%.
const std::vector<std::string>& gameAchievements() {
    // The order here is the order of the rows. An id left out is still shown once the client keeps
    // an entry for it, but after the listed ones.
    static const std::vector<std::string> ids{
        GameServiceIds::achievement_sun_score_25,
        GameServiceIds::achievement_sun_score_50,
        GameServiceIds::achievement_sun_score_100,
        GameServiceIds::achievement_sun_score_150,
        GameServiceIds::achievement_sun_score_200,
        GameServiceIds::achievement_sun_score_250,
        GameServiceIds::achievement_sun_score_300,
        GameServiceIds::achievement_boost_1,
        GameServiceIds::achievement_booost_5,
        GameServiceIds::achievement_boooost_10,
        GameServiceIds::achievement_booooost_20,
        GameServiceIds::achievement_boooooost_40,
        GameServiceIds::achievement_booooooost_50,
        GameServiceIds::achievement_boooooooost_100,
        GameServiceIds::achievement_play_1,
        GameServiceIds::achievement_play_5,
        GameServiceIds::achievement_play_10,
        GameServiceIds::achievement_play_20,
        GameServiceIds::achievement_play_40,
        GameServiceIds::achievement_play_50,
        GameServiceIds::achievement_play_100,
        GameServiceIds::achievement_play_200,
        GameServiceIds::achievement_desert,
        GameServiceIds::achievement_castle,
        GameServiceIds::achievement_forest,
        GameServiceIds::achievement_ice,
        GameServiceIds::achievement_read_me_please,
        GameServiceIds::achievement_touch_100_blocks,
        GameServiceIds::achievement_touch_200_blocks,
        GameServiceIds::achievement_touch_400_blocks,
        GameServiceIds::achievement_touch_800_blocks,
        GameServiceIds::achievement_touch_1500_blocks,
        GameServiceIds::achievement_touch_3000_blocks,
        GameServiceIds::achievement_touch_5000_blocks,
    };
    return ids;
}

// The leaderboards the worlds report to, Valley to Ice.
const std::vector<std::string>& worldLeaderboards() {
    static const std::vector<std::string> ids{
        GameServiceIds::leaderboard_valley, GameServiceIds::leaderboard_desert,
        GameServiceIds::leaderboard_castle, GameServiceIds::leaderboard_forest,
        GameServiceIds::leaderboard_ice};
    return ids;
}

// The game's own entries first, in their order, with what the service keeps; then anything else it keeps.
template <class Entry>
std::vector<Entry> inGameOrder(const std::vector<std::string>& ids, const std::vector<Entry>& kept) {
    // With ids {A, B} and kept {C, B}, the first loop gives A with default values and B as kept,
    // and the second appends C, so the result is A, B, C. If the client keeps two entries for one
    // listed id, the later one wins.
    std::vector<Entry> ordered;
    for (const std::string& id : ids) {
        Entry entry{};
        // The id is set before the search, so a row the client knows nothing about can still be
        // identified.
        entry.id = id;
        for (const Entry& known : kept)
            if (known.id == id) entry = known;
        ordered.push_back(entry);
    }
    // Listed entries were placed above and would appear twice if they were added again here.
    for (const Entry& known : kept) {
        bool listed = false;
        for (const std::string& id : ids) listed = listed || known.id == id;
        if (!listed) ordered.push_back(known);
    }
    return ordered;
}

GameServicesPanel& screen(engine::Scene& scene, const std::string& name, int titleText) {
    GameServicesPanel& panel = GameServicesPanel::build(scene, name, "", "");
    PanelMaker make(scene);
    if (auto* backdrop = panel.object().GetComponent<engine::Image>())
        backdrop->color = make.colour("ServicesBackdrop");
    panel.title->object().AddComponent<UiTranslate>().id = titleText;
    // The caption is found by the panel's name with "CloseLabel" appended, such as
    // "AchievementsPanelCloseLabel". If there is no such object the caption steps are skipped, and
    // the button still gets its click sound and its look.
    engine::SceneObject* caption = panel.closeButton->object().Find(name + "CloseLabel");
    if (caption != nullptr) {
        caption->AddComponent<UiTranslate>().id = CloseText;
        if (auto* label = caption->GetComponent<engine::Label>()) label->fontSize = PanelMaker::TextFont;
    }
    ClickSound::bindTo(*panel.closeButton);
    // The close button looks like every other button of the game.
    if (auto* face = panel.closeButton->object().GetComponent<engine::Image>()) {
        face->picture = PanelMaker::ButtonPicture;
        face->color = make.colour("ServicesButton");
    }
    return panel;
}

// The object that already carries the game-service bridge, or a new one.
engine::SceneObject& serviceObject(engine::Scene& scene) {
    // A template that carries the script does not count, so the components are not put on it.
    for (const auto& object : scene.objects())
        if (!object->isTemplate() && object->GetComponent<PlayGamesScript>() != nullptr) return *object;
    return scene.CreateObject("GameServices");
}

}  // namespace

void GameServicesBuilder::build(engine::Scene& scene) {
    engine::SceneObject& services = serviceObject(scene);
    // Each script is added only if absent: an object that already carries the bridge keeps the one
    // it has, and a new object gets both.
    if (services.GetComponent<PlayGamesScript>() == nullptr) services.AddComponent<PlayGamesScript>();
    if (services.GetComponent<GameCenterScript>() == nullptr) services.AddComponent<GameCenterScript>();

    GameServicesPanel& achievements = screen(scene, "AchievementsPanel", AchievementsText);
    GameServicesPanel& leaderboards = screen(scene, "LeaderboardsPanel", LeaderboardText);
    engine::GameServicesClient* client = scene.services().gameServices;
    if (client == nullptr) return;
    // The screens answer for as long as they exist; the client forgets them with the first one.
    client->setPresenter(
        [client, shownAchievements = engine::WeakRef<GameServicesPanel>(&achievements),
         shownLeaderboards =
             engine::WeakRef<GameServicesPanel>(&leaderboards)](engine::GameServicesClient::Screen asked) {
            // A request for any screen other than Achievements is answered with the leaderboards.
            const bool wantsAchievements = asked == engine::GameServicesClient::Screen::Achievements;
            if (wantsAchievements && shownAchievements)
                shownAchievements->show(GameServicesPanel::achievementLines(
                    inGameOrder(gameAchievements(), client->achievements())));
            // The registration is tied to the lifetime of the achievements panel alone, so the
            // leaderboards panel has to be tested here; if it is gone, the request does nothing.
            if (!wantsAchievements && shownLeaderboards)
                shownLeaderboards->show(GameServicesPanel::leaderboardLines(
                    inGameOrder(worldLeaderboards(), client->leaderboards())));
        },
        achievements.lifetime());
}

}  // namespace holdfast
