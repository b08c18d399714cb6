#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace engine {

class AudioClip;

// The mixer's copy of each clip, uploaded the first time the clip is asked for and kept until the
// cache goes. A clip is known by its identity; the cache holds it so that identity cannot be reused.
// The owner makes its context current around every call and outlives every source using a buffer.
class OpenAlBufferCache {
public:
    using Buffer = unsigned int;  // the mixer's buffer name; 0 is none
    static constexpr Buffer NoBuffer = 0;

    OpenAlBufferCache() = default;
    OpenAlBufferCache(const OpenAlBufferCache&) = delete;
    OpenAlBufferCache& operator=(const OpenAlBufferCache&) = delete;
    ~OpenAlBufferCache();

    // The clip's buffer, uploading it on first use; NoBuffer for a clip the mixer cannot hold (empty,
    // no rate, too long). A refused clip is remembered and not tried again.
    Buffer bufferFor(const std::shared_ptr<const AudioClip>& clip);
    // Clips held, refused ones included.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        Buffer buffer = NoBuffer;
    };
    static Buffer upload(const AudioClip& clip);

    std::map<const AudioClip*, Entry> entries_;
};

}  // namespace engine
