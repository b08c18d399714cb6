/*
 * Keeps a chain of background tiles under this object, fed from a pool of copies under the parking
 * object. A world change destroys chain and pool, then a delayed call parks new copies and builds
 * a fresh chain; a step appends a matching tile at once and parks the oldest later. Which tiles
 * are free and which are placed is read from the two child lists, so reparenting a tile is what
 * moves it between pool and chain. Child order carries meaning: the first child is the oldest tile
 * and the last sets the edges the next one must meet.
 */
#include "playfield/BackgroundGenerator.h"

#include <nlohmann/json.hpp>
#include <string>

#include "persistence/Params.h"
#include "platform/automation/Automation.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"
#include "playfield/BackgroundPart.h"

namespace holdfast {

namespace {

// Middle and NoWater give "road Middle and water NoWater"; used only for log lines.
std::string edgeText(RoadStateEnum road, WaterStateEnum water) {
    return "road " + std::string(BackgroundPart::nameOf(road)) + " and water " +
           std::string(BackgroundPart::nameOf(water));
}

}  // namespace

void BackgroundGenerator::OnCreate() {
    if (engine::Automation* automation = scene().services().automation)
        automation->snapshot.add(
            "background", [this] { return snapshot(); }, lifetime());
}

void BackgroundGenerator::Start() {
    StartPos = object().localPosition;
    count = static_cast<std::int32_t>(object().childCount());
    totalParts = static_cast<std::int32_t>(templates().size());
}

// A world with no entry throws, while an entry with an empty list is valid and makes HasBackground
// false. The reference points into the map held by Params, so it must not outlive that entry.
const std::vector<BackgroundPart*>& BackgroundGenerator::templates() const {
    if (!Params::Instance) throw engine::Fault("no boot object holds the background tile templates");
    const std::string world(toString(Theme));
    const auto found = Params::Instance->BackgroundParts.find(world);
    if (found == Params::Instance->BackgroundParts.end())
        throw engine::Fault("the boot object holds no background entry for world '" + world + "'");
    return found->second;
}

engine::SceneObject& BackgroundGenerator::parking() const {
    if (!BackupBackgrounds) throw engine::Fault("the background chain has no parking place");
    return *BackupBackgrounds;
}

bool BackgroundGenerator::HasBackground() const {
    return !templates().empty();
}

// The old chain is cleared before Theme changes. A world with an empty template list schedules no
// build, which leaves the chain empty.
void BackgroundGenerator::OnThemeChange(ThemeEnum newTheme) {
    OnThemeDeselect();
    Theme = newTheme;
    totalParts = static_cast<std::int32_t>(templates().size());
    if (HasBackground()) Invoke("InstantiateBackgrounds", InstantiateDelay);
}

void BackgroundGenerator::OnThemeDeselect() {
    // A removal still due would hit the next chain: 0.2 s after a step it has 0.3 s to run, but
    // the new chain is built after 0.1 s and would lose its first tile.
    CancelInvoke("RemoveBackground");
    engine::SceneObject& root = object();
    engine::SceneObject& parked = parking();
    root.localPosition = StartPos;
    for (std::size_t i = root.childCount(); i > 0; --i) scene().Destroy(root.GetChild(i - 1));
    // The chain is empty at once; the destroyed tiles themselves go at the end of the frame.
    root.DetachChildren();
    // Parked copies stay children of the parking object until they are swept, which is why
    // parkedTiles skips destroyed ones.
    for (std::size_t i = parked.childCount(); i > 0; --i) scene().Destroy(parked.GetChild(i - 1));
    count = 0;
}

// Four templates give eight parked copies; a fresh chain of three then leaves five to draw from.
// Two copies of each let the same tile stand in the chain twice.
void BackgroundGenerator::InstantiateBackgrounds() {
    engine::SceneObject& parked = parking();
    for (const BackgroundPart* part : templates()) {
        if (!part)
            throw engine::Fault("a background template of world '" + std::string(toString(Theme)) +
                                "' is missing");
        scene().Instantiate(part->object(), &parked);
        scene().Instantiate(part->object(), &parked);
    }
    buildFreshChain();
}

void BackgroundGenerator::Reset() {
    // A removal due from the last block step belongs to the chain being replaced.
    CancelInvoke("RemoveBackground");
    engine::SceneObject& root = object();
    // Parking takes the tile out of the root's child list, so going from the last index down keeps
    // the remaining indices valid. The pool therefore receives the newest tile first.
    for (std::size_t i = root.childCount(); i > 0; --i) park(root.GetChild(i - 1));
    root.localPosition = StartPos;
    buildFreshChain();
}

// The new tile is in place before the oldest leaves, so for half a second the chain is one tile
// longer.
void BackgroundGenerator::Next() {
    GenNext(false);
    Invoke("RemoveBackground", RemoveDelay);
}

void BackgroundGenerator::RemoveBackground() {
    // A world change within the half second may have emptied the chain already.
    if (object().childCount() > 0) park(object().GetChild(0));
    // The tile that is now oldest has to show its lead-in.
    showChainEnds();
}

void BackgroundGenerator::park(engine::SceneObject& tile) {
    tile.SetParent(&parking(), true);
    tile.localPosition = glm::vec3(0.0f);
}

// Expects an empty chain and the root already at StartPos; both callers see to that. Setting count
// to 0 makes the first tile land in slot 0.
void BackgroundGenerator::buildFreshChain() {
    count = 0;
    // A draw that finds nothing parked adds nothing, so the chain stops short instead of waiting.
    if (!GenNext(true)) return;
    while (count < BackgroundsOnStart)
        if (!GenNext(false)) return;
}

BackgroundPart* BackgroundGenerator::GenNext(bool first) {
    engine::SceneObject& root = object();
    BackgroundPart* tile = nullptr;
    // With no tile in the chain there is no exit edge to match, so an extension is then drawn like
    // an opening tile.
    if (first || root.childCount() == 0) {
        tile = Gen();
    } else {
        // The last child is the newest tile, since each tile is appended at the end.
        // RequireComponent is used because its exit edges are needed for the match.
        const BackgroundPart& newest =
            root.GetChild(root.childCount() - 1).RequireComponent<BackgroundPart>();
        tile = Gen(newest.RoadEnd, newest.WaterEnd);
    }
    if (!tile) return nullptr;
    // Until this move the drawn tile still counts as parked. Once it is under the root, the next
    // draw can't pick it again.
    tile->object().SetParent(&root, true);
    // The slot comes from count, which parking a tile doesn't lower, so slots are not reused.
    // Three opening tiles stand at z 0, 8 and 16 and the next at 24; a rotated one there gets (7,
    // 0, 31).
    const std::int32_t c = count;
    count = c + 1;
    const float slotZ = static_cast<float>(offsetZ * c);
    tile->object().localPosition = tile->isRotated
                                       ? glm::vec3(RotatedOffset.x, RotatedOffset.y, slotZ + RotatedOffset.z)
                                       : glm::vec3(0.0f, 0.0f, slotZ);
    // The tile that was last until now must hide its lead-out.
    showChainEnds();
    return tile;
}

void BackgroundGenerator::showChainEnds() {
    const std::vector<BackgroundPart*> tiles = chainTiles();
    // A chain of one tile is both first and last and shows both leads. Parked tiles keep whatever
    // state they had, which is corrected here when they rejoin.
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->showLeads(i == 0, i + 1 == tiles.size());
}

BackgroundPart* BackgroundGenerator::Gen() {
    const std::vector<BackgroundPart*> parked = parkedTiles();
    if (parked.empty()) {
        engine::Log::line("background: no " + std::string(toString(Theme)) +
                          " tile is parked; the chain gets no tile");
        return nullptr;
    }
    // A bound of n - 1: the last parked tile never opens a chain.
    const int i = random.Next(static_cast<int>(parked.size()) - 1);
    return parked.at(static_cast<std::size_t>(i));
}

// Every copy is its own entry in the draw: if two copies of one template and one of another fit,
// the first template comes up two times in three.
BackgroundPart* BackgroundGenerator::Gen(RoadStateEnum previousRoad, WaterStateEnum previousWater) {
    std::vector<BackgroundPart*> matching;
    for (BackgroundPart* tile : parkedTiles())
        if (tile->startsWith(previousRoad, previousWater)) matching.push_back(tile);
    // Nothing fits either because the pool is empty or because no edge matches; drawAnyParked
    // tells the two apart.
    if (matching.empty()) return drawAnyParked(previousRoad, previousWater);
    const int i = random.Next(static_cast<int>(matching.size()));
    return matching.at(static_cast<std::size_t>(i));
}

// The tile set could not continue the chain: a break in the road or water is better than a gap.
BackgroundPart* BackgroundGenerator::drawAnyParked(RoadStateEnum previousRoad, WaterStateEnum previousWater) {
    const std::vector<BackgroundPart*> parked = parkedTiles();
    const std::string wanted = edgeText(previousRoad, previousWater);
    if (parked.empty()) {
        engine::Log::line("background: no " + std::string(toString(Theme)) + " tile is parked to follow " +
                          wanted + "; the chain gets no tile");
        return nullptr;
    }
    BackgroundPart* taken = parked.at(static_cast<std::size_t>(random.Next(static_cast<int>(parked.size()))));
    engine::Log::line("background: no parked " + std::string(toString(Theme)) + " tile starts with " +
                      wanted + "; took '" + taken->object().name + "' instead");
    return taken;
}

std::vector<BackgroundPart*> BackgroundGenerator::parkedTiles() const {
    std::vector<BackgroundPart*> parked;
    // Copies destroyed by a world change remain listed here until the sweep, and drawing one would
    // put a dying tile into the chain.
    for (engine::SceneObject* tile : parking().children())
        if (!tile->isDestroyed())
            if (BackgroundPart* part = tile->GetComponent<BackgroundPart>()) parked.push_back(part);
    return parked;
}

std::vector<BackgroundPart*> BackgroundGenerator::chainTiles() const {
    std::vector<BackgroundPart*> chain;
    for (engine::SceneObject* tile : object().children())
        if (BackgroundPart* part = tile->GetComponent<BackgroundPart>()) chain.push_back(part);
    return chain;
}

nlohmann::json BackgroundGenerator::snapshot() const {
    nlohmann::json tiles = nlohmann::json::array();
    for (const BackgroundPart* tile : chainTiles()) tiles.push_back(tile->snapshot());
    const glm::vec3 at = object().localPosition;
    // The parking object is tested first because parkedTiles throws without one; the parked count
    // is null in that case.
    return {{"world", std::string(toString(Theme))},
            {"count", count},
            {"totalParts", totalParts},
            {"tiles", tiles},
            {"parked", BackupBackgrounds ? nlohmann::json(parkedTiles().size()) : nlohmann::json(nullptr)},
            {"localPosition", {at.x, at.y, at.z}},
            {"StartPos", {StartPos.x, StartPos.y, StartPos.z}}};
}

const engine::OperationTable& BackgroundGenerator::operations() const {
    using Self = BackgroundGenerator;
    // Built on the first call and shared by all generators, so each entry receives its component
    // as an argument. The names given to Invoke also stand here, so a rename has to cover both
    // places.
    static const engine::OperationTable table = [] {
        engine::OperationTable built = engine::OperationsOf<Self>()
                                           .op("OnThemeDeselect", &Self::OnThemeDeselect)
                                           .op("InstantiateBackgrounds", &Self::InstantiateBackgrounds)
                                           .op("Reset", &Self::Reset)
                                           .op("Next", &Self::Next)
                                           .op("RemoveBackground", &Self::RemoveBackground)
                                           .op("Gen", static_cast<BackgroundPart* (Self::*)()>(&Self::Gen));
        built.addOperation("HasBackground", [](engine::Component& c, const engine::Argument&) {
            static_cast<Self&>(c).HasBackground();
        });
        // The world comes by number from a binding.
        built.addOperation("OnThemeChange", [](engine::Component& c, const engine::Argument& argument) {
            const int world = engine::argumentAs<int>(argument);
            // Checked before the cast so that no number outside the enum becomes Theme and is then
            // used to look up templates.
            if (world < 0 || world >= NumberOfThemes)
                throw engine::Fault("no world " + std::to_string(world));
            static_cast<Self&>(c).OnThemeChange(static_cast<ThemeEnum>(world));
        });
        // Called without an argument it extends the chain, as its default says.
        built.addOperation("GenNext", [](engine::Component& c, const engine::Argument& argument) {
            const bool first =
                std::holds_alternative<std::monostate>(argument) ? false : engine::argumentAs<bool>(argument);
            static_cast<Self&>(c).GenNext(first);
        });
        return built;
    }();
    return table;
}

void BackgroundGenerator::remap(const engine::CloneMap& map) {
    // The parking object is the one scene pointer stored here; tiles are found through child lists
    // and need no remapping.
    BackupBackgrounds = map.map(BackupBackgrounds);
}

}  // namespace holdfast
