/*
 * Gathers screen geometry from a scene into one JSON object: the screen size, the rectangles found
 * on a walk through the UI, and the points that automation targets resolve to at the moment of the
 * call. The input and automation services are optional; without them the size is zero or the
 * points are empty, but the three keys are still there.
 */
#include "automation/ScreenLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/automation/Automation.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace holdfast {

namespace {

// Hundredths of a pixel are plenty, and keep the dump readable.
double rounded(float pixels) {
    // 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
    return std::round(static_cast<double>(pixels) * 100.0) / 100.0;
}

}  // namespace

nlohmann::json ScreenLayout::of(const engine::Scene& scene) {
    const engine::Input* input = scene.services().input;
    const glm::vec2 size = input ? input->screenSize() : glm::vec2(0.0f);
    nlohmann::json rects = nlohmann::json::object();
    engine::UiLayout::visitInDrawOrder(
        scene, false, [&](engine::SceneObject& object, const engine::UiLayout::Placement& placement) {
            // Without the contains test, a later object of the same name would overwrite the
            // rectangle already stored.
            if (object.name.empty() || rects.contains(object.name) ||
                !object.GetComponent<engine::RectTransform>())
                return;
            const engine::Rect rect = placement.rect();
            rects[object.name] = {rounded(rect.min.x), rounded(rect.min.y), rounded(rect.max.x),
                                  rounded(rect.max.y)};
        });
    nlohmann::json points = nlohmann::json::object();
    if (const engine::Automation* automation = scene.services().automation) {
        for (const std::string& name : automation->targets.names()) {
            // A target without a point now is left out, not written as null.
            if (const auto point = automation->targets.locate(name).point)
                points[name] = {rounded(point->x), rounded(point->y)};
        }
    }
    return {{"size", {rounded(size.x), rounded(size.y)}},
            {"rects", std::move(rects)},
            {"points", std::move(points)}};
}

}  // namespace holdfast
