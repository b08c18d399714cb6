#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class DirectionalLight;
class PostProcessVolume;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct Generation;

// The worlds behind the main screen, one on show at a time: their areas and finger hints, the row
// of previews that slides to the world shown, and the light and grading it brings.
struct WorldCarousel {
    engine::SceneObject* ThemesTransform = nullptr;         // parent of the carousel's previews
    std::vector<Generation*> Themes;                        // one area per world, by ThemeEnum
    std::int32_t currentTheme = 0;                          // world shown in the carousel
    engine::DirectionalLight* DirectionnalLight = nullptr;  // recoloured and turned per world
    engine::PostProcessVolume* POSTFX = nullptr;            // takes the world's post-processing profile
    std::vector<engine::SceneObject*> FingerTutorial;       // finger-hint anchor per world, by ThemeEnum

    Generation& shownArea() const;
    // The area of the world on show in the running menu; none before the menu starts or when the
    // world shown has no area.
    static Generation* areaOnShow();
    // The area of a world (by ThemeEnum) in the running menu; none before the menu starts or for a
    // world it does not have.
    static Generation* areaOf(std::int32_t world);
    engine::SceneObject& shownFingerHint() const;
    // Every area but the one on show goes inactive.
    void deactivateOtherAreas() const;
    // The previews slide so that the world shown stands in view.
    void slideToShown() const;
    // The light and grading of an area.
    void applyLook(const Generation& area) const;
};

}  // namespace holdfast
