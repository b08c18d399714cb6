#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a named automation target is now.
struct TargetPoint {
    bool known = false;              // something answers to the name
    std::optional<glm::vec2> point;  // its screen point; none while it cannot be pressed (hidden, absent)
};

// Named points on screen for automation ("block", "weapon", "BtnShop" …). The layers that know
// where things are register them; the automation runner only asks by name.
class TargetResolver {
public:
    // Where the target is on screen now (pixels, origin bottom left); none while it is not there.
    using Locate = std::function<std::optional<glm::vec2>()>;
    // Answers for a whole family of names (every named UI object), asked after the registered names.
    using Source = std::function<TargetPoint(std::string_view name)>;

    // Registers a target; a later registration of the same name replaces it.
    void add(const std::string& name, Locate locate);
    // As add, but the target goes away once `lifetime` expires (a component's lifetime()).
    void add(const std::string& name, Locate locate, std::weak_ptr<void> lifetime);
    void remove(const std::string& name);
    void addSource(Source source);

    TargetPoint locate(std::string_view name) const;
    // The registered names that are live, in name order (for error messages).
    std::vector<std::string> names() const;

private:
    struct Entry {
        Locate locate;
        bool bounded = false;
        std::weak_ptr<void> lifetime;
        bool live() const { return !bounded || !lifetime.expired(); }
    };

    std::map<std::string, Entry, std::less<>> targets_;
    std::vector<Source> sources_;
};

}  // namespace engine
