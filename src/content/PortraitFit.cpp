/*
 * Keeps a camera's horizontal view within the limits set by two screen aspects, by recomputing its
 * vertical view when the screen's shape changes. Start and Update both run fit, which compares the
 * current aspect with the last one handled and, on a change, writes the result of fieldOfViewFor
 * to the camera on the same object.
 */
#include "content/PortraitFit.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace holdfast {

namespace {
constexpr float WidestView = 120.0f;
}  // namespace

float PortraitFit::fieldOfViewFor(float designFieldOfView, float designAspect, float widestAspect,
                                  float aspect) {
    // Written as a negated comparison so that NaN, like zero or a negative aspect, falls back to
    // the design view.
    if (!(aspect > 0.0f)) return designFieldOfView;
    const float halfHeight = std::tan(glm::radians(designFieldOfView) * 0.5f);
    // The half width the view keeps at unit distance.
    float halfWidth = 0.0f;
    if (aspect < designAspect)
        halfWidth = halfHeight * designAspect;
    else if (aspect > widestAspect)
        halfWidth = halfHeight * widestAspect;
    else
        return designFieldOfView;
    // With a design view of 60 degrees at 9:16, the half width is 0.577 * 0.5625 = 0.325; at
    // aspect 0.45 that gives 2 * atan(0.722), about 71.6 degrees.
    return std::min(WidestView, glm::degrees(2.0f * std::atan(halfWidth / aspect)));
}

void PortraitFit::Start() {
    fit();
}

void PortraitFit::Update() {
    fit();
}

void PortraitFit::fit() {
    const engine::Input* input = scene().services().input;
    if (!input) return;
    const glm::vec2 screen = input->screenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.0f;
    // An unknown screen size gives aspect 0, which equals the initial fittedAspect_, so the camera
    // is left alone until a real size arrives.
    if (aspect == fittedAspect_) return;
    fittedAspect_ = aspect;
    if (auto* camera = object().GetComponent<engine::Camera>())
        camera->fieldOfView = fieldOfViewFor(designFieldOfView, designAspect, widestAspect, aspect);
}

}  // namespace holdfast
