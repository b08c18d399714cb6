/*
 * Answers whether a modal panel is showing by scanning the scene's own list, passing over
 * templates and inactive panels.
 */
#include "platform/ui/ModalPanel.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace engine {

bool ModalPanel::anyShown(const Scene& scene) {
    const auto& panels = scene.modalPanels();
    return std::any_of(panels.begin(), panels.end(), [](const Component* panel) {
        return !panel->object().isTemplate() && panel->isActive();
    });
}

}  // namespace engine
