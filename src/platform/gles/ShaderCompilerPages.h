#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// A GL driver that compiles programs on the processor (the software rasteriser, some hardware drivers
// too) maps a compiler library of a hundred megabytes. Its code is run while the driver starts and
// while programs are compiled, then hardly ever again, yet every page it touched stays counted in the
// game's memory. Letting go of those pages once the renderer is warm takes tens of megabytes off the
// game's resident size; a page that is needed again is read back from the file in the page cache.
class ShaderCompilerPages {
public:
    // Lets the resident code pages of the compiler library go; how many mappings were let go (none
    // where the system cannot tell them).
    static std::size_t release();
    // Whether a line of /proc/self/maps is code of the compiler library. Only mappings that are never
    // written (private, read and execute) may go: their pages are the file's own, whereas a mapping
    // the loader wrote its relocations into would come back as the file, without them.
    static bool isCompilerCode(std::string_view mapsLine);
};

}  // namespace engine
