#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// One animated value over clip time, on an object below the animator's object: a transform channel
// (position, local Euler rotation in degrees, scale), the active flag, or a component value by name.
class AnimationCurve {
public:
    enum class Mode { Linear, Step };
    enum class Channel { Position, Rotation, Scale, Active, ComponentValue };
    struct Key {
        float time;
        float value;
    };

    // path: slash-separated child names from the animator's object ("" is the object itself).
    // property: "position.x|y|z", "rotation.x|y|z", "scale.x|y|z", "active", or a component value name.
    // Without a mode, "active" steps and everything else interpolates linearly.
    AnimationCurve(std::string path, std::string property, std::optional<Mode> mode = std::nullopt);

    // Keys stay ordered by time; a key at the same time as another comes after it (a jump).
    void addKey(float time, float value);
    // The value at a clip time: held flat before the first key and after the last.
    float sample(float time) const;

    const std::string& path() const { return path_; }
    const std::string& property() const { return property_; }
    Mode mode() const { return mode_; }
    Channel channel() const { return channel_; }
    int axis() const { return axis_; }  // 0..2 for the transform channels
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::string path_;
    std::string property_;
    Mode mode_;
    Channel channel_ = Channel::ComponentValue;
    int axis_ = 0;
    std::vector<Key> keys_;
};

}  // namespace engine
