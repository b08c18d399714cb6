/*
 * Walks /proc/self/maps line by line, picks out the executable mappings of the compiler library
 * and tells the kernel through madvise that their pages may be dropped. A line has to pass on its
 * address range, its permissions and its file name before its range is used. Outside Linux, and
 * under Emscripten, nothing is released and the count stays 0.
 */
#include "platform/gles/ShaderCompilerPages.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>

#include <fstream>
#include <string>
#endif

#include <charconv>
#include <cstdint>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view CompilerLibrary = "/libLLVM";

struct AddressRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

// "start-end perms offset device inode path": the range, or an empty one when the line is not that.
AddressRange rangeOf(std::string_view line) {
    AddressRange range;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    auto [dash, error] = std::from_chars(first, last, range.start, 16);
    if (error != std::errc() || dash == last || *dash != '-') return {};
    auto [blank, error2] = std::from_chars(dash + 1, last, range.end, 16);
    // The end has to lie above the start, so a range that parses never ends at 0 and
    // isCompilerCode can take an end of 0 as failure.
    if (error2 != std::errc() || blank == last || *blank != ' ' || range.end <= range.start) return {};
    return range;
}

}  // namespace

bool ShaderCompilerPages::isCompilerCode(std::string_view mapsLine) {
    if (rangeOf(mapsLine).end == 0) return false;
    const std::size_t permissions = mapsLine.find(' ');
    if (mapsLine.substr(permissions + 1, 5) != "r-xp ") return false;
    const std::size_t path = mapsLine.find('/');
    if (path == std::string_view::npos) return false;
    const std::string_view file = mapsLine.substr(path);
    // The last match counts: /opt/libLLVM/libLLVM.so passes on its file name, while
    // /opt/libLLVM/other.so still has a slash after the match and fails.
    const std::size_t name = file.rfind(CompilerLibrary);
    // The library's own file name, not a folder that happens to carry it.
    return name != std::string_view::npos && file.find('/', name + 1) == std::string_view::npos;
}

std::size_t ShaderCompilerPages::release() {
    std::size_t released = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (!isCompilerCode(line)) continue;
        const AddressRange range = rangeOf(line);
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) == 0)
            ++released;
    }
#endif
    return released;
}

}  // namespace engine
