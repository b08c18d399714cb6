#include "platform/render/PostProcessVolume.h"

namespace engine {

const PostProcessProfile& PostProcessVolume::profile() const {
    static const PostProcessProfile neutral;
    return profile_ ? *profile_ : neutral;
}

void PostProcessVolume::setProfile(const PostProcessProfile& profile) {
    profile_ = std::make_shared<const PostProcessProfile>(profile);
}

bool PostProcessVolume::setAnimatedValue(std::string_view property, float value) {
    if (property != "weight") return false;
    weight = value;
    return true;
}

}  // namespace engine
