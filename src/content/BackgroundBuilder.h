#pragma once

#include <array>
#include <vector>

#include "vocabulary/ThemeEnum.h"

namespace engine {
class Resources;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

// What the background build made: each world's tile templates, in registration order.
struct BuiltBackground {
    std::array<std::vector<engine::SceneObject*>, NumberOfThemes> templates;
};

// Builds every world's background tile templates from content/background.xml and registers them
// with the resources under "Background/<World>", where the boot object looks for them. A tile is a
// ground plane with its road and water strips (their ends meet the tile's edges where its edge
// values say) and its props drawn as one model named "Background/<World><Tile>" (registered when
// the scene has a model registry). The file is checked before anything is built: a tile set that
// could leave the chain without a tile to continue it is refused.
class BackgroundBuilder {
public:
    static constexpr const char* Asset = "content/background";
    static constexpr const char* Folder = "Background/";
    // A world's chain holds up to four copies while a fifth is drawn, and every template has two
    // copies: three templates starting with each exit edge always leave one parked.
    static constexpr int MinStartsPerExit = 3;

    // Must run before the scene begins (the boot object collects the templates at its creation).
    // Throws ContentError naming the file, line and fault; nothing is built or registered then.
    static BuiltBackground build(engine::Scene& scene, engine::Resources& resources);
};

}  // namespace holdfast
