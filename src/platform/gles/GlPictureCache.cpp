/*
 * Uploads pictures as textures by name and remembers which picture each came from. A texture
 * pointer from find holds until a later find sees another picture under that name and replaces it.
 */
#include "platform/gles/GlPictureCache.h"

#include "platform/render/Picture.h"
#include "platform/render/PictureRegistry.h"
#include "platform/system/Log.h"

namespace engine {

GlPictureCache::Found GlPictureCache::find(std::string_view name, const PictureRegistry* pictures) {
    std::shared_ptr<const Picture> source = pictures ? pictures->find(name) : nullptr;
    if (!source) {
        if (!reportedMissing_.contains(name)) {
            reportedMissing_.emplace(name);
            Log::line("renderer: no picture named '" + std::string(name) + "'");
        }
        return {};
    }
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    // True for a fresh entry too, whose source is null. The border is copied along with the
    // upload, so it always belongs to the texture returned with it.
    if (entry.source.lock() != source) {
        entry.texture =
            std::make_unique<GlTexture>(source->width(), source->height(), source->pixels().data());
        entry.source = source;
        entry.border = source->border();
    }
    return {entry.texture.get(), entry.border};
}

void GlPictureCache::prepare(const PictureRegistry& pictures) {
    for (const std::string& name : pictures.names()) find(name, &pictures);
}

}  // namespace engine
