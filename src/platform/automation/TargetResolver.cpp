/*
 * Answers where a named target is from two places: the registered names first, then the sources in
 * the order they were added. Expired targets are skipped, not erased.
 */
#include "platform/automation/TargetResolver.h"

namespace engine {

void TargetResolver::add(const std::string& name, Locate locate) {
    targets_.insert_or_assign(name, Entry{std::move(locate), false, {}});
}

void TargetResolver::add(const std::string& name, Locate locate, std::weak_ptr<void> lifetime) {
    targets_.insert_or_assign(name, Entry{std::move(locate), true, std::move(lifetime)});
}

void TargetResolver::remove(const std::string& name) {
    targets_.erase(name);
}

void TargetResolver::addSource(Source source) {
    sources_.push_back(std::move(source));
}

TargetPoint TargetResolver::locate(std::string_view name) const {
    const auto it = targets_.find(name);
    // A live target settles the answer even when it has no point now; an expired one lets the
    // sources answer for its name.
    if (it != targets_.end() && it->second.live()) return {true, it->second.locate()};
    for (const auto& source : sources_) {
        TargetPoint found = source(name);
        if (found.known) return found;
    }
    // known stays false, which tells an unknown name from a target that is hidden.
    return {};
}

std::vector<std::string> TargetResolver::names() const {
    std::vector<std::string> live;
    for (const auto& [name, entry] : targets_)
        if (entry.live()) live.push_back(name);
    return live;
}

}  // namespace engine
