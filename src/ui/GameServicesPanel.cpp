/*
 * Builds a modal text panel in code and shows lists of strings on it. build() creates the fixed
 * widgets and leaves the panel inactive; the static line builders turn service data into strings,
 * and show() lays those out as rows. Row labels are created on demand, kept in rowLabels_ and
 * reused by later calls, so the list of labels grows but does not shrink. The close button reaches
 * Hide by name through the operation table.
 */
#include "ui/GameServicesPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/CloneMap.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"

namespace holdfast {

namespace {

constexpr glm::vec2 TitleSize{960.0f, 140.0f};
constexpr glm::vec2 CloseSize{440.0f, 130.0f};
constexpr float TitleFont = 72.0f;
constexpr float RowFontShare = 0.7f;  // of the row height
constexpr float RowsWidthMargin = 120.0f;

// Returns the object's existing RectTransform or adds one, so it can be called repeatedly on the
// same object, as show() does for reused rows.
engine::RectTransform& layoutOf(engine::SceneObject& object) {
    if (auto* layout = object.GetComponent<engine::RectTransform>()) return *layout;
    return object.AddComponent<engine::RectTransform>();
}

std::string percentOf(double progress) {
    // NaN is replaced before the clamp, because clamp would pass it through and converting it to
    // int is undefined. Rounding goes down: 99.9 reads "99%", so an almost finished achievement
    // does not look complete; -5 reads "0%" and 130 reads "100%".
    const double shown = std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 100.0);
    return std::to_string(static_cast<int>(std::floor(shown))) + "%";
}

}  // namespace

GameServicesPanel& GameServicesPanel::build(engine::Scene& scene, const std::string& name,
                                            const std::string& title, const std::string& closeCaption) {
    engine::SceneObject& root = scene.CreateObject(name);
    root.AddComponent<engine::Canvas>().sortOrder = SortOrder;
    layoutOf(root).fillParent();
    root.AddComponent<engine::Image>();  // its colour is the game's to give
    root.AddComponent<engine::ModalPanel>();
    GameServicesPanel& panel = root.AddComponent<GameServicesPanel>();

    engine::SceneObject& titleObject = scene.CreateObject(name + "Title", &root);
    layoutOf(titleObject).place({0.5f, 1.0f}, {0.0f, -60.0f}, TitleSize);
    panel.title = &titleObject.AddComponent<engine::Label>();
    panel.title->text = title;
    panel.title->fontSize = TitleFont;

    panel.rows = &scene.CreateObject(name + "Rows", &root);
    engine::RectTransform& rowsLayout = layoutOf(*panel.rows);
    rowsLayout.place({0.5f, 0.5f}, {0.0f, 0.0f},
                     {engine::Canvas::ReferenceWidth - RowsWidthMargin, RowsAreaHeight});

    engine::SceneObject& closeObject = scene.CreateObject(name + "Close", &root);
    layoutOf(closeObject).place({0.5f, 0.0f}, {0.0f, 60.0f}, CloseSize);
    closeObject.AddComponent<engine::Image>();
    panel.closeButton = &closeObject.AddComponent<engine::Button>();
    // The string has to match the name registered in operations().
    panel.closeButton->onClick.bind(panel, "Hide");
    engine::SceneObject& captionObject = scene.CreateObject(name + "CloseLabel", &closeObject);
    layoutOf(captionObject).fillParent();
    captionObject.AddComponent<engine::Label>().text = closeCaption;

    // Deactivated last, once the children are in place; show() is what activates the root again.
    root.SetActive(false);
    return panel;
}

// Creates the missing labels up to index, so rowLabels_[i] is the label of the object named "Row"
// plus i. The rows container is needed only when a label has to be created.
engine::Label& GameServicesPanel::rowAt(std::size_t index) {
    while (rowLabels_.size() <= index) {
        if (!rows) throw engine::Fault("game-services panel '" + object().name + "' has no rows");
        engine::SceneObject& row =
            scene().CreateObject(object().name + "Row" + std::to_string(rowLabels_.size()), rows);
        // Called for its side effect: the row gets its RectTransform here, and show() sets the
        // position and size.
        layoutOf(row);
        engine::Label& label = row.AddComponent<engine::Label>();
        label.alignment = engine::TextAlignment::Left;
        rowLabels_.push_back(&label);
    }
    return *rowLabels_[index];
}

void GameServicesPanel::show(const std::vector<std::string>& lines) {
    // Rows share the area evenly but stay at or below MaxRowHeight: 10 lines give min(56, 140) =
    // 56, 50 lines give 1400 / 50 = 28 with a font of 19.6. The count is raised to at least 1 so
    // that an empty list does not divide by zero.
    const float height =
        std::min(MaxRowHeight, RowsAreaHeight / static_cast<float>(std::max<std::size_t>(lines.size(), 1)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        engine::Label& label = rowAt(i);
        label.text = lines[i];
        label.fontSize = height * RowFontShare;
        engine::RectTransform& layout = layoutOf(label.object());
        // Anchored to the container's top edge and stretched across its width, so a sizeDelta x of
        // 0 means full width. Row i hangs i heights below the top: at height 56, row 2 sits at
        // -112.
        layout.anchorMin = {0.0f, 1.0f};
        layout.anchorMax = {1.0f, 1.0f};
        layout.pivot = {0.5f, 1.0f};
        layout.anchoredPosition = {0.0f, -height * static_cast<float>(i)};
        layout.sizeDelta = {0.0f, height};
        // A reused row may have been hidden by an earlier, shorter list.
        label.object().SetActive(true);
    }
    for (std::size_t i = lines.size(); i < rowLabels_.size(); ++i) rowLabels_[i]->object().SetActive(false);
    object().SetActive(true);
}

void GameServicesPanel::Hide() {
    object().SetActive(false);
}

bool GameServicesPanel::isShown() const {
    return object().activeInHierarchy();
}

std::vector<std::string> GameServicesPanel::achievementLines(
    const std::vector<engine::GameServicesClient::Achievement>& list) {
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (const auto& achievement : list)
        lines.push_back(
            achievement.id + "  " +
            (achievement.unlocked ? std::string("100% \u2713") : percentOf(achievement.progress)));
    return lines;
}

std::vector<std::string> GameServicesPanel::leaderboardLines(
    const std::vector<engine::GameServicesClient::Leaderboard>& list) {
    std::vector<std::string> lines;
    for (const auto& board : list) {
        lines.push_back(board.id);
        // At most ScoresPerBoard entries, in the order the client delivers them; nothing is sorted
        // here, so the rank is just the position plus one.
        const std::size_t shown = std::min(board.scores.size(), ScoresPerBoard);
        for (std::size_t rank = 0; rank < shown; ++rank)
            lines.push_back("    " + std::to_string(rank + 1) + ". " + std::to_string(board.scores[rank]));
        // A board without scores still gets a line under its id, so it takes two rows.
        if (board.scores.empty()) lines.push_back("    -");
    }
    return lines;
}

// Passes each widget pointer the panel holds through the clone map, the row labels in place by
// reference. A pointer member added to the class needs a line here too, or a cloned panel would
// keep pointing at the source's widget.
void GameServicesPanel::remap(const engine::CloneMap& map) {
    title = map.map(title);
    rows = map.map(rows);
    closeButton = map.map(closeButton);
    for (engine::Label*& label : rowLabels_) label = map.map(label);
}

const engine::OperationTable& GameServicesPanel::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<GameServicesPanel>().op("Hide", &GameServicesPanel::Hide);
    return table;
}

}  // namespace holdfast
