/*
 * Builds a modal panel with a title, a row area and a close button, and fills it with lines of
 * text. build creates the objects and leaves them hidden; show then lays out the lines, making row
 * labels as they are needed and reusing them on later calls. achievementLines and leaderboardLines
 * turn client data into lines of the form show takes.
 */
#include "platform/GameServicesPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CloneMap.h"
#include "platform/Image.h"
#include "platform/ModalPanel.h"
#include "platform/Label.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace engine {

namespace {

constexpr glm::vec4 Backdrop{0.05f, 0.07f, 0.12f, 0.94f};
constexpr glm::vec4 ButtonColour{0.25f, 0.45f, 0.8f, 1.0f};
constexpr glm::vec2 TitleSize{960.0f, 140.0f};
constexpr glm::vec2 CloseSize{440.0f, 130.0f};
constexpr float TitleFont = 72.0f;
constexpr float RowFontShare = 0.7f;  // of the row height
constexpr float RowsWidthMargin = 120.0f;

// Reuses the object's layout where it has one, so no object gets a second.
RectTransform& layoutOf(SceneObject& object) {
    if (auto* layout = object.GetComponent<RectTransform>()) return *layout;
    return object.AddComponent<RectTransform>();
}

std::string percentOf(double progress) {
    // NaN is replaced first, because clamp would let it through and converting it to int is
    // undefined. Rounding down shows 99.9 as "99%", so 100% appears only for full progress.
    const double shown = std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 100.0);
    return std::to_string(static_cast<int>(std::floor(shown))) + "%";
}

}  // namespace

GameServicesPanel& GameServicesPanel::build(Scene& scene, const std::string& name, const std::string& title,
                                            const std::string& closeCaption) {
    SceneObject& root = scene.CreateObject(name);
    root.AddComponent<Canvas>().sortOrder = SortOrder;
    layoutOf(root).fillParent();
    root.AddComponent<Image>().color = Backdrop;
    root.AddComponent<ModalPanel>();
    GameServicesPanel& panel = root.AddComponent<GameServicesPanel>();

    SceneObject& titleObject = scene.CreateObject(name + "Title", &root);
    layoutOf(titleObject).place({0.5f, 1.0f}, {0.0f, -60.0f}, TitleSize);
    panel.title = &titleObject.AddComponent<Label>();
    panel.title->text = title;
    panel.title->fontSize = TitleFont;

    panel.rows = &scene.CreateObject(name + "Rows", &root);
    RectTransform& rowsLayout = layoutOf(*panel.rows);
    rowsLayout.place({0.5f, 0.5f}, {0.0f, 0.0f}, {Canvas::ReferenceWidth - RowsWidthMargin, RowsAreaHeight});

    SceneObject& closeObject = scene.CreateObject(name + "Close", &root);
    layoutOf(closeObject).place({0.5f, 0.0f}, {0.0f, 60.0f}, CloseSize);
    closeObject.AddComponent<Image>().color = ButtonColour;
    panel.closeButton = &closeObject.AddComponent<Button>();
    // The operation is bound by name, so the text has to match the entry in operations().
    panel.closeButton->onClick.bind(panel, "Hide");
    SceneObject& captionObject = scene.CreateObject(name + "CloseLabel", &closeObject);
    layoutOf(captionObject).fillParent();
    captionObject.AddComponent<Label>().text = closeCaption;

    // Hidden once the tree is complete; show activates it.
    root.SetActive(false);
    return panel;
}

// Returns the label of a row, first creating the labels up to it, so that a label's place in
// rowLabels_ is its row number. The row objects are created through the scene, and the list holds
// plain pointers to their labels. Throws a Fault if a row has to be made while rows is null.
Label& GameServicesPanel::rowAt(std::size_t index) {
    while (rowLabels_.size() <= index) {
        if (!rows) throw Fault("game-services panel '" + object().name + "' has no rows");
        SceneObject& row =
            scene().CreateObject(object().name + "Row" + std::to_string(rowLabels_.size()), rows);
        layoutOf(row);
        Label& label = row.AddComponent<Label>();
        label.alignment = TextAlignment::Left;
        rowLabels_.push_back(&label);
    }
    return *rowLabels_[index];
}

void GameServicesPanel::show(const std::vector<std::string>& lines) {
    // The lines share the area's height equally, up to MaxRowHeight each. Counting at least one
    // line avoids a division by zero for an empty list.
    const float height =
        std::min(MaxRowHeight, RowsAreaHeight / static_cast<float>(std::max<std::size_t>(lines.size(), 1)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Label& label = rowAt(i);
        label.text = lines[i];
        label.fontSize = height * RowFontShare;
        RectTransform& layout = layoutOf(label.object());
        // Anchors span the parent's top edge and the pivot is the row's own top, so a row hangs
        // from its position and, with a sizeDelta of zero across, takes the parent's full width.
        // With a height of 50, row 3 starts 150 below the top.
        layout.anchorMin = {0.0f, 1.0f};
        layout.anchorMax = {1.0f, 1.0f};
        layout.pivot = {0.5f, 1.0f};
        layout.anchoredPosition = {0.0f, -height * static_cast<float>(i)};
        layout.sizeDelta = {0.0f, height};
        label.object().SetActive(true);
    }
    // Rows left from a longer list are hidden and kept for reuse: eight lines followed by five
    // leave rows 5 to 7 inactive.
    for (std::size_t i = lines.size(); i < rowLabels_.size(); ++i) rowLabels_[i]->object().SetActive(false);
    object().SetActive(true);
}

void GameServicesPanel::Hide() {
    object().SetActive(false);
}

bool GameServicesPanel::isShown() const {
    return object().activeInHierarchy();
}

// The unlocked flag wins over the stored progress: an unlocked achievement with progress 40 still
// shows 100% and the tick.
std::vector<std::string> GameServicesPanel::achievementLines(
    const std::vector<GameServicesClient::Achievement>& list) {
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (const auto& achievement : list)
        lines.push_back(
            achievement.id + "  " +
            (achievement.unlocked ? std::string("100% \u2713") : percentOf(achievement.progress)));
    return lines;
}

// Gives each board a line with its id, then up to ScoresPerBoard scores numbered from 1 in the
// order they arrive; nothing is sorted here. A board without scores gets a dash.
std::vector<std::string> GameServicesPanel::leaderboardLines(
    const std::vector<GameServicesClient::Leaderboard>& list) {
    std::vector<std::string> lines;
    for (const auto& board : list) {
        lines.push_back(board.id);
        const std::size_t shown = std::min(board.scores.size(), ScoresPerBoard);
        for (std::size_t rank = 0; rank < shown; ++rank)
            lines.push_back("    " + std::to_string(rank + 1) + ". " + std::to_string(board.scores[rank]));
        if (board.scores.empty()) lines.push_back("    -");
    }
    return lines;
}

// Passes each stored object pointer through the clone map, row labels included. A pointer member
// added to the panel needs the same treatment, or a copy would go on using the original's object.
void GameServicesPanel::remap(const CloneMap& map) {
    title = map.map(title);
    rows = map.map(rows);
    closeButton = map.map(closeButton);
    for (Label*& label : rowLabels_) label = map.map(label);
}

const OperationTable& GameServicesPanel::operations() const {
    // Built on the first call and shared by all panels.
    static const OperationTable table =
        OperationsOf<GameServicesPanel>().op("Hide", &GameServicesPanel::Hide);
    return table;
}

}  // namespace engine
