/*
 * Keeps the scene in step with currentTheme, which indexes the areas and finger hints and sets how
 * far the row of previews slides. The static lookups reach the running carousel through
 * Menu::Instance and answer null where they find nothing, while the member functions throw on a
 * missing widget.
 */
#include "ui/WorldCarousel.h"

#include <glm/vec3.hpp>

#include "platform/render/DirectionalLight.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/SceneObject.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"

namespace holdfast {

namespace {

// The worlds' previews stand this far apart along x.
constexpr float PreviewSpacing = 20.0f;

}  // namespace

// A null entry throws a Fault through need; an index out of range, a negative one included, throws
// from at().
Generation& WorldCarousel::shownArea() const {
    return need(Themes.at(static_cast<std::size_t>(currentTheme)), "area for the world shown");
}

Generation* WorldCarousel::areaOnShow() {
    const WorldCarousel* carousel = Menu::Instance;
    return carousel == nullptr ? nullptr : areaOf(carousel->currentTheme);
}

// The sign is tested before the cast, which would turn -1 into a huge index.
Generation* WorldCarousel::areaOf(std::int32_t world) {
    const WorldCarousel* carousel = Menu::Instance;
    if (carousel == nullptr || world < 0 || static_cast<std::size_t>(world) >= carousel->Themes.size())
        return nullptr;
    return carousel->Themes[static_cast<std::size_t>(world)];
}

engine::SceneObject& WorldCarousel::shownFingerHint() const {
    return need(FingerTutorial.at(static_cast<std::size_t>(currentTheme)), "finger hint");
}

// If the world shown has a null entry, all the other areas still go inactive.
void WorldCarousel::deactivateOtherAreas() const {
    const Generation* shown = Themes.at(static_cast<std::size_t>(currentTheme));
    for (Generation* area : Themes)
        if (area != nullptr && area != shown) area->object().SetActive(false);
}

// The row moves against the index: world 2 puts it at x = -40.
void WorldCarousel::slideToShown() const {
    need(ThemesTransform, "ThemesTransform")
        .setPosition(glm::vec3(-PreviewSpacing * static_cast<float>(currentTheme), 0.0f, 0.0f));
}

void WorldCarousel::applyLook(const Generation& area) const {
    engine::DirectionalLight& light = need(DirectionnalLight, "DirectionnalLight");
    light.color = glm::vec3(area.lightColor);
    light.object().setRotation(area.lightRotation);
    need(POSTFX, "POSTFX").setProfile(area.POSTFX_profile);
}

}  // namespace holdfast
