#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/system/Random.h"
#include "vocabulary/RoadStateEnum.h"
#include "vocabulary/ThemeEnum.h"
#include "vocabulary/WaterStateEnum.h"

namespace holdfast {

struct BackgroundPart;

// The background chain root: one generator serves every world's area. Its children are the tiles
// of the chain, oldest first. Tiles are pooled: a world's copies are made once when the world is
// shown and then only move between the chain and the parking place (BackupBackgrounds), so no tile
// is made or destroyed during a run. A tile joins the chain only where its entry edge continues
// the newest tile's exit edge, so roads and water run on without breaks.
struct BackgroundGenerator : engine::ComponentOf<BackgroundGenerator> {
    static constexpr const char* TypeName = "BackgroundGenerator";
    static constexpr int offsetZ = 8;  // spacing of tile slots along the chain's z axis
    // Where a rotated tile's pivot sits in its slot; its template is authored for this offset.
    static constexpr glm::vec3 RotatedOffset{7.0f, 0.0f, 7.0f};
    // After a world change, the destroyed tiles are swept before the new copies are made.
    static constexpr float InstantiateDelay = 0.1f;
    // The tile left behind by an extension stays in view this long before it is parked.
    static constexpr float RemoveDelay = 0.5f;

    ThemeEnum Theme = ThemeEnum::Valley;               // world whose tiles are used
    engine::SceneObject* BackupBackgrounds = nullptr;  // parking place: tile copies not in the chain
    engine::Random random;                             // the generator's own
    std::int32_t BackgroundsOnStart = 3;               // tiles in a fresh chain
    std::int32_t totalParts = 0;                       // tile templates of Theme
    std::int32_t count = 0;                            // tiles placed since the last clear or reset
    glm::vec3 StartPos{0.0f};                          // the chain root's local position at scene start

    // Registers the automation snapshot section "background" for this generator's lifetime.
    void OnCreate() override;
    // Captures the chain root's start position, its tile count and the first world's template count.
    void Start() override;

    // Whether Theme has at least one tile template.
    bool HasBackground() const;
    // The chain changes world: cleared at once; rebuilt from the new world's tiles 0.1 s later.
    void OnThemeChange(ThemeEnum newTheme);
    // Back at the start position with every tile of the chain and the parking place destroyed.
    void OnThemeDeselect();
    // Delayed call: two copies of each template of Theme are parked, then a fresh chain is built.
    void InstantiateBackgrounds();
    // Every tile of the chain is parked, the root goes back to StartPos and a fresh chain is built.
    void Reset();
    // Appends one tile; the oldest is parked half a second later ("RemoveBackground").
    void Next();
    // Delayed call: parks the oldest tile of the chain, if there is one.
    void RemoveBackground();
    // Takes a parked tile (any for the first, else one continuing the newest) and appends it in the
    // next slot; the tile placed, or null when none was parked.
    BackgroundPart* GenNext(bool first = false);
    // The first tile of a chain: any parked tile but the last parked one (null when none is parked).
    BackgroundPart* Gen();
    // A parked tile whose entry edge is that road and water, each parked copy equally likely. With
    // no such tile parked, any parked tile (logged); null when none is parked.
    BackgroundPart* Gen(RoadStateEnum previousRoad, WaterStateEnum previousWater);

    // The parked tiles in parking order (copies already marked for destruction left out).
    std::vector<BackgroundPart*> parkedTiles() const;
    // The tiles of the chain, oldest first.
    std::vector<BackgroundPart*> chainTiles() const;
    // The "background" section: world, count, the chain's tiles with edges and positions, parked count.
    nlohmann::json snapshot() const;

    const engine::OperationTable& operations() const override;
    void remap(const engine::CloneMap& map) override;

private:
    const std::vector<BackgroundPart*>& templates() const;
    engine::SceneObject& parking() const;
    void buildFreshChain();
    void park(engine::SceneObject& tile);
    // Only the chain's first and last tiles run their strips on out of view.
    void showChainEnds();
    BackgroundPart* drawAnyParked(RoadStateEnum previousRoad, WaterStateEnum previousWater);
};

}  // namespace holdfast
