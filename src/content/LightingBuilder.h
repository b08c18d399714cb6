#pragma once

#include "content/ContentData.h"

namespace engine {
class DirectionalLight;
class PostProcessVolume;
class Scene;
}  // namespace engine

namespace holdfast {

// The scene's sunlight and colour grading; the world on show sets their colour, angle and profile.
struct BuiltLighting {
    engine::DirectionalLight* light = nullptr;
    engine::PostProcessVolume* grading = nullptr;
};

class LightingBuilder {
public:
    static BuiltLighting build(engine::Scene& scene, const PlayfieldLayout& playfield);
};

}  // namespace holdfast
