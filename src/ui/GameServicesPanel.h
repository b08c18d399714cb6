#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/GameServicesClient.h"

namespace engine {
class Button;
class Label;
class Scene;
}  // namespace engine

namespace holdfast {

// One screen of the game service drawn in the game: a full-screen panel on a canvas of its own,
// above the game's, with a title, rows of text and a close button. It is built hidden; show()
// fills the rows and puts it on view, the close button hides it again. Its background takes every
// press, so nothing under it is touched while it is up.
class GameServicesPanel : public engine::ComponentOf<GameServicesPanel> {
public:
    static constexpr const char* TypeName = "GameServicesPanel";
    static constexpr int SortOrder = 100;             // drawn above the game's canvases
    static constexpr float MaxRowHeight = 56.0f;      // canvas units; rows shrink to fit a long list
    static constexpr float RowsAreaHeight = 1400.0f;  // canvas units between the title and the button
    static constexpr std::size_t ScoresPerBoard = 3;  // scores a leaderboard shows on the overview

    // The hidden panel `name` with its title "<name>Title", rows "<name>Row0", "<name>Row1" … and
    // the close button "<name>Close" (its caption is the label "<name>CloseLabel").
    static GameServicesPanel& build(engine::Scene& scene, const std::string& name, const std::string& title,
                                    const std::string& closeCaption);

    engine::Label* title = nullptr;
    engine::SceneObject* rows = nullptr;  // the rows' container
    engine::Button* closeButton = nullptr;

    // Shows the panel with one row per line; rows left from a longer list are hidden.
    void show(const std::vector<std::string>& lines);
    void Hide();
    bool isShown() const;

    // The lines of the two screens: "id  37%" (100% and a tick once unlocked), and per leaderboard
    // its id followed by its best scores ranked "1. 340".
    static std::vector<std::string> achievementLines(
        const std::vector<engine::GameServicesClient::Achievement>& list);
    static std::vector<std::string> leaderboardLines(
        const std::vector<engine::GameServicesClient::Leaderboard>& list);

    void remap(const engine::CloneMap& map) override;
    // "Hide".
    const engine::OperationTable& operations() const override;

private:
    engine::Label& rowAt(std::size_t index);
    std::vector<engine::Label*> rowLabels_;
};

}  // namespace holdfast
