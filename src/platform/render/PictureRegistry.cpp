/*
 * Keeps named pictures behind shared pointers to const, optionally filled with the built-in icons
 * on construction. Lookups take a string_view without building a string, since the map's
 * comparator is transparent.
 */
#include "platform/render/PictureRegistry.h"

#include "platform/render/BuiltInPictures.h"

namespace engine {

PictureRegistry::PictureRegistry(bool withBuiltIns) {
    if (withBuiltIns) BuiltInPictures::addTo(*this);
}

bool PictureRegistry::add(const std::string& name, Picture picture) {
    if (picture.empty()) return false;
    pictures_[name] = std::make_shared<const Picture>(std::move(picture));
    return true;
}

std::shared_ptr<const Picture> PictureRegistry::find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

std::vector<std::string> PictureRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(pictures_.size());
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, picture] : pictures_) names.push_back(name);
    return names;
}

}  // namespace engine
