#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Picture.h"

namespace engine {

// The pictures Images name: the built-in icons (see BuiltInPictures) and those content makes in code.
// The renderer looks them up by name each frame, so a picture replaced later shows at once.
class PictureRegistry {
public:
    // With the built-in icons, or empty.
    explicit PictureRegistry(bool withBuiltIns = true);

    // Registers or replaces a picture; false, nothing registered, for an empty one.
    bool add(const std::string& name, Picture picture);
    // The picture, or null when none has that name.
    std::shared_ptr<const Picture> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
};

}  // namespace engine
