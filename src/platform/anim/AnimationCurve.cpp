/*
 * Resolves a property name to a channel and axis once, on construction, and then looks values up
 * among keys sorted by time. Names and keys that make no sense throw a Fault on the way in, so
 * sampling does not check them again. Adding and sampling use the same upper_bound search, and
 * that shared order is what makes two keys at one time act as a jump.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/scene/Fault.h"

namespace engine {

namespace {

struct TransformChannel {
    std::string_view name;
    AnimationCurve::Channel channel;
};

constexpr std::array<TransformChannel, 3> TransformChannels{{
    {"position", AnimationCurve::Channel::Position},
    {"rotation", AnimationCurve::Channel::Rotation},
    {"scale", AnimationCurve::Channel::Scale},
}};

void checkPath(const std::string& path) {
    if (path.empty()) return;
    std::string_view rest = path;
    while (true) {
        const auto slash = rest.find('/');
        // With no slash left, substr(0, npos) is the whole rest, so "a//b", "/a" and "a/" all come
        // up empty here and are refused.
        if (rest.substr(0, slash).empty()) throw Fault("curve path '" + path + "' has an empty name in it");
        if (slash == std::string_view::npos) return;
        rest.remove_prefix(slash + 1);
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::string path, std::string property, std::optional<Mode> mode)
    : path_(std::move(path)), property_(std::move(property)) {
    checkPath(path_);
    if (property_.empty()) throw Fault("curve on '" + path_ + "' names no property");
    const std::string_view prop = property_;
    for (const auto& transform : TransformChannels) {
        if (!prop.starts_with(transform.name)) continue;
        const std::string_view suffix = prop.substr(transform.name.size());
        if (suffix.empty()) throw Fault("property '" + property_ + "' needs an axis (.x, .y or .z)");
        if (suffix.front() != '.') continue;  // a component value that merely starts with the word
        if (suffix.size() != 2 || suffix[1] < 'x' || suffix[1] > 'z')
            throw Fault("property '" + property_ + "' has no axis x, y or z");
        channel_ = transform.channel;
        axis_ = suffix[1] - 'x';
    }
    if (prop == "active") channel_ = Channel::Active;
    mode_ = mode.value_or(channel_ == Channel::Active ? Mode::Step : Mode::Linear);
}

void AnimationCurve::addKey(float time, float value) {
    // NaN must stay out, since it compares false with everything and would break the order the
    // searches rely on.
    if (!std::isfinite(time) || time < 0.0f)
        throw Fault("key time " + std::to_string(time) + " of '" + property_ + "' is not a time in the clip");
    if (!std::isfinite(value)) throw Fault("key value of '" + property_ + "' is not a finite number");
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    keys_.insert(after, Key{time, value});
}

float AnimationCurve::sample(float time) const {
    if (keys_.empty()) return 0.0f;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    if (next == keys_.begin()) return keys_.front().value;
    const Key& previous = *(next - 1);
    if (next == keys_.end() || mode_ == Mode::Step) return previous.value;
    // The next key is strictly later than time and the previous one is not, so the divisor is
    // above zero even where keys share a time. Keys (1, 10) and (3, 20) at time 1.5 give a
    // fraction of 0.25 and a value of 12.5.
    const float fraction = (time - previous.time) / (next->time - previous.time);
    return previous.value + (next->value - previous.value) * fraction;
}

}  // namespace engine
