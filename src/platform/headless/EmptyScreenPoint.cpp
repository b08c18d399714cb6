/*
 * Searches the screen for a spot where a press meets nothing, trying the centres of a grid of
 * cells one by one. A point must first be clear of colliders along the camera's ray; UI on top of
 * it merely makes it second choice. The first point free of both ends the search, and failing that
 * the first one covered by UI alone is returned.
 */
#include "platform/headless/EmptyScreenPoint.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

const Camera* firstActiveCamera(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (object->isTemplate() || object->isDestroyed()) continue;
        const auto* camera = object->GetComponent<Camera>();
        if (camera && camera->isActive()) return camera;
    }
    return nullptr;
}

std::vector<glm::vec2> candidates(glm::vec2 screen) {
    std::vector<glm::vec2> points;
    const glm::vec2 cell{screen.x / EmptyScreenPoint::Columns, screen.y / EmptyScreenPoint::Rows};
    // Here y grows upwards, so the highest row is the top one. A screen of 1080 by 1920 has cells
    // of 120 by 120 and starts at (60, 1860).
    for (int row = EmptyScreenPoint::Rows - 1; row >= 0; --row)
        for (int column = 0; column < EmptyScreenPoint::Columns; ++column)
            points.emplace_back((static_cast<float>(column) + 0.5f) * cell.x,
                                (static_cast<float>(row) + 0.5f) * cell.y);
    return points;
}

}  // namespace

std::optional<glm::vec2> EmptyScreenPoint::find(const Scene& scene) {
    const Input* input = scene.services().input;
    const glm::vec2 screen = input ? input->screenSize() : glm::vec2(1080.0f, 1920.0f);
    const Camera* camera = firstActiveCamera(scene);
    auto clearOfColliders = [&](glm::vec2 point) {
        // Without an active camera there is no ray to cast, and every point counts as clear.
        return !camera || !Physics::Raycast(scene, camera->ScreenPointToRay(point, screen));
    };
    std::optional<glm::vec2> underUi;
    for (const glm::vec2 point : candidates(screen)) {
        if (!clearOfColliders(point)) continue;
        if (!UiRaycaster::topmostAt(scene, point)) return point;
        if (!underUi) underUi = point;
    }
    return underUi;
}

}  // namespace engine
