// The floor of a headless boot: a process that only reads every file of the asset folder whole,
// as fast as plain C++ can. The game's headless boot is measured against it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_assets_floor ASSET_DIR\n");
        return 2;
    }
    std::size_t bytes = 0;
    std::vector<char> buffer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        buffer.resize(entry.file_size());
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        bytes += static_cast<std::size_t>(in.gcount());
    }
    return bytes > 0 ? 0 : 1;
}
