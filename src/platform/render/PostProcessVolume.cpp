/*
 * Holds the grading profile through a shared pointer to const, falls back to one static neutral
 * profile while none is set, and exposes the weight for animation.
 */
#include "platform/render/PostProcessVolume.h"

namespace engine {

const PostProcessProfile& PostProcessVolume::profile() const {
    static const PostProcessProfile neutral;
    return profile_ ? *profile_ : neutral;
}

void PostProcessVolume::setProfile(const PostProcessProfile& profile) {
    profile_ = std::make_shared<const PostProcessProfile>(profile);
}

float* PostProcessVolume::animatedField(std::string_view property) {
    return property == "weight" ? &weight : nullptr;
}

}  // namespace engine
