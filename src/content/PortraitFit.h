#pragma once

#include "platform/scene/Component.h"

namespace holdfast {

// Keeps the block lanes in sight on any phone: on a screen narrower than the one the playfield was
// laid out for, the camera's vertical view widens so that its horizontal view stays as designed. On
// a screen wider than the widest aspect the vertical view narrows instead, so that the sides seen
// stay those of the widest aspect and what waits off to the side (the resting hazard) stays unseen.
struct PortraitFit : engine::ComponentOf<PortraitFit> {
    static constexpr const char* TypeName = "PortraitFit";

    float designFieldOfView = 60.0f;  // vertical, degrees, on the design screen
    float designAspect = 9.0f / 16.0f;
    float widestAspect = 2.4f;

    // The vertical view in degrees for a screen of that aspect (width over height).
    static float fieldOfViewFor(float designFieldOfView, float designAspect, float widestAspect,
                                float aspect);

    void Start() override;
    // Follows the screen's shape; a window may be resized at any time.
    void Update() override;

private:
    void fit();
    float fittedAspect_ = 0.0f;
};

}  // namespace holdfast
