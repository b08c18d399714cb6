/*
 * Holds a pointer target as a fixed point or as a name, and finds its place on screen. If point_
 * is set it is used as it is; otherwise the resolver is asked for the name at each call, so a
 * moving object is found where it is then. locate() gives a reason when there is no point, while
 * track() just yields none.
 */
#include "automation/ScriptTarget.h"

#include <sstream>

#include "platform/automation/TargetResolver.h"

namespace holdfast {

namespace {

std::string knownNames(const engine::TargetResolver& targets) {
    std::string list;
    for (const std::string& name : targets.names()) list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "a UI object name or X,Y" : list + ", a UI object name or X,Y";
}

}  // namespace

ScriptTarget ScriptTarget::at(glm::vec2 point) {
    ScriptTarget target;
    target.point_ = point;
    return target;
}

ScriptTarget ScriptTarget::named(std::string name) {
    ScriptTarget target;
    target.name_ = std::move(name);
    return target;
}

std::string ScriptTarget::describe() const {
    if (!point_) return name_;
    std::ostringstream text;
    text << point_->x << ',' << point_->y;
    return text.str();
}

ScriptTarget::Located ScriptTarget::locate(const engine::TargetResolver& targets) const {
    if (point_) return {point_, ""};
    const engine::TargetPoint found = targets.locate(name_);
    // An unknown name, such as a misspelt one, is told apart from a known target that has no point
    // at the moment.
    if (!found.known)
        return {std::nullopt, "unknown target '" + name_ + "' (known: " + knownNames(targets) + ")"};
    if (!found.point) return {std::nullopt, "target '" + name_ + "' is not on screen now"};
    return {found.point, ""};
}

engine::ScriptedPointer::Track ScriptTarget::track(const engine::TargetResolver& targets) const {
    if (point_) return [point = *point_] { return std::optional<glm::vec2>(point); };
    // The name is copied, so the track may outlive this ScriptTarget; the resolver is held by
    // reference.
    return [&targets, name = name_] { return targets.locate(name).point; };
}

}  // namespace holdfast
