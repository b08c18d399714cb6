/*
 * Creates the sun and the post-process volume, sets the light's intensity and ambient from the
 * playfield layout, and returns pointers to both, which HudBuilder::build hands to the menu.
 */
#include "content/LightingBuilder.h"

#include "platform/render/DirectionalLight.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/Scene.h"

namespace holdfast {

BuiltLighting LightingBuilder::build(engine::Scene& scene, const PlayfieldLayout& playfield) {
    auto& light = scene.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    light.intensity = playfield.lightIntensity;
    light.ambient = playfield.ambient;
    auto& grading = scene.CreateObject("PostProcess").AddComponent<engine::PostProcessVolume>();
    return BuiltLighting{&light, &grading};
}

}  // namespace holdfast
