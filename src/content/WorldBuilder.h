#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/ContentData.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct Block;
struct Generation;

// What one world's build leaves for the rest of the scene to wire: its area and its finger hint.
struct BuiltWorld {
    Generation* area = nullptr;
    engine::SceneObject* fingerHint = nullptr;
};

// Builds one world's theme area at the origin: the two carriers, the parking place, the start
// block, the block templates, the hazard with its shield-break effect, the background mover, the
// finger hint and the scenery. Every object's name starts with the world's name.
class WorldBuilder {
public:
    WorldBuilder(engine::Scene& scene, const ContentData& content);

    BuiltWorld build(const WorldTuning& world);

private:
    std::shared_ptr<const engine::AnimatorController> controller(const std::string& name) const;
    engine::SceneObject& buildCarrier(engine::SceneObject& area, const std::string& name,
                                      const char* controllerName, bool isReset);
    Block& buildBlockObject(engine::SceneObject& root, const std::string& name, const BlockTuning& tuning);
    engine::SceneObject& buildStartBlock(engine::SceneObject& area, const std::string& prefix,
                                         const BlockTuning& tuning);
    std::vector<engine::SceneObject*> buildTemplates(const std::string& prefix,
                                                     const std::vector<BlockTuning>& blocks);
    engine::Animator& buildHazard(engine::SceneObject& area, const std::string& prefix,
                                  const HazardLook& look);
    std::vector<std::shared_ptr<const engine::AudioClip>> sweepSounds(const HazardLook& look) const;
    engine::SceneObject& buildMover(engine::SceneObject& area, const std::string& prefix);
    void buildScenery(engine::SceneObject& area, const std::string& prefix,
                      const std::vector<MeshLook>& scenery);

    engine::Scene& scene_;
    const ContentData& content_;
};

}  // namespace holdfast
