#include "content/WorldSelection.h"

#include "platform/DirectionalLight.h"
#include "platform/Fault.h"
#include "platform/PostProcessVolume.h"
#include "platform/SceneObject.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

Menu& menu() {
    if (!Menu::Instance) throw engine::Fault("no menu to show a world");
    return *Menu::Instance;
}

// The world's sunlight and colour grading, on the menu's light and volume.
void applyLighting(const Menu& shown, const Generation& area) {
    if (engine::DirectionalLight* light = shown.DirectionnalLight) {
        light->color = glm::vec3(area.lightColor);
        light->object().localRotation = area.lightRotation;
    }
    if (engine::PostProcessVolume* volume = shown.POSTFX) volume->setProfile(area.POSTFX_profile);
}

}  // namespace

void WorldSelection::Start() {
    Menu& shown = menu();
    Generation* selected = shown.Themes.at(static_cast<std::size_t>(shown.currentTheme));
    if (!selected) throw engine::Fault("no area for world " + std::to_string(shown.currentTheme));
    // Once the menu's carousel selects the world itself, the area has found its start block.
    if (selected->StartBlock) return;
    for (Generation* area : shown.Themes)
        if (area && area != selected) area->object().SetActive(false);
    selected->object().SetActive(true);
    selected->OnThemeSelect(shown.HasTheme());
    applyLighting(shown, *selected);
}

}  // namespace holdfast
