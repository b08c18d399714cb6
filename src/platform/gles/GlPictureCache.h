#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/gles/GlTexture.h"

namespace engine {

class Picture;
class PictureRegistry;

// The GPU copies of the pictures in use: uploaded on first use and again whenever the registry holds
// a new picture under the name.
class GlPictureCache {
public:
    struct Found {
        const GlTexture* texture = nullptr;  // null when the registry lacks the picture
        int border = 0;                      // see Picture::border
    };
    // The picture's texture (none when the registry lacks it: logged once per name).
    Found find(std::string_view name, const PictureRegistry* pictures);
    // Uploads every picture of the registry now, so that no upload falls in a frame.
    void prepare(const PictureRegistry& pictures);

private:
    struct Entry {
        std::weak_ptr<const Picture> source;
        std::unique_ptr<GlTexture> texture;
        int border = 0;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
