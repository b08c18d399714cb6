#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/ThemeEnum.h"
#include "platform/Component.h"
#include "platform/Random.h"

namespace holdfast {

// The background chain root: one generator serves every world's area. This first form keeps the
// chain's fields and records the calls the areas make; the tiles themselves come later.
struct BackgroundGenerator : engine::ComponentOf<BackgroundGenerator> {
    static constexpr const char* TypeName = "BackgroundGenerator";
    static constexpr int offsetZ = 8;  // spacing of tile slots along the chain's z axis

    ThemeEnum Theme = ThemeEnum::Valley;               // world whose tiles are used
    engine::SceneObject* BackupBackgrounds = nullptr;  // parking place of tile copies
    engine::Random random;                             // the generator's own
    std::int32_t BackgroundsOnStart = 3;               // tiles in a fresh chain
    std::int32_t totalParts = 0;                       // tile templates of Theme
    std::int32_t count = 0;                            // tiles placed since the last clear or reset
    glm::vec3 StartPos{0.0f};                          // the chain root's local position at scene start

    // Tile templates per world until the boot object supplies them.
    std::array<std::int32_t, NumberOfThemes> templateCounts{};
    // Every call the areas made, oldest first ("OnThemeChange Desert", "Next", "Reset").
    std::vector<std::string> calls;

    // Captures the chain root's start position.
    void Start() override;

    // Whether the world has any tile.
    bool HasBackground() const;
    // The chain changes world: cleared at once, rebuilt from the new world's tiles.
    void OnThemeChange(ThemeEnum newTheme);
    // Appends one tile; the oldest is recycled half a second later.
    void Next();
    // Back to a fresh chain at the start position.
    void Reset();

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
