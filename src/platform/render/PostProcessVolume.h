#pragma once

#include <memory>

#include "platform/render/PostProcessProfile.h"
#include "platform/scene/Component.h"

namespace engine {

// Puts a colour grading profile on the rendered world. The renderer uses the first active volume of
// the scene; the game swaps profiles (one per world) while it runs. Copies share the profile.
class PostProcessVolume : public ComponentOf<PostProcessVolume> {
public:
    static constexpr const char* TypeName = "PostProcessVolume";

    float weight = 1.0f;  // 0 no effect .. 1 the full profile

    // The profile in use (the neutral one until a profile is set).
    const PostProcessProfile& profile() const;
    // Replaces the profile from the next frame on; null goes back to neutral.
    void setProfile(std::shared_ptr<const PostProcessProfile> profile) { profile_ = std::move(profile); }
    void setProfile(const PostProcessProfile& profile);
    // The profile scaled by the weight: what the renderer applies.
    PostProcessProfile effective() const { return profile().weighted(weight); }

    // Animated: weight.
    float* animatedField(std::string_view property) override;

private:
    std::shared_ptr<const PostProcessProfile> profile_;
};

}  // namespace engine
