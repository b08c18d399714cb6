#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/sdl/GlTexture.h"

namespace engine {

class Picture;
class PictureRegistry;

// The GPU copies of the pictures in use: uploaded on first use and again whenever the registry holds
// a new picture under the name.
class GlPictureCache {
public:
    // The picture's texture, or null when the registry lacks it (logged once per name).
    const GlTexture* find(std::string_view name, const PictureRegistry* pictures);
    // Uploads every picture of the registry now, so that no upload falls in a frame.
    void prepare(const PictureRegistry& pictures);

private:
    struct Entry {
        std::weak_ptr<const Picture> source;
        std::unique_ptr<GlTexture> texture;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
