// Feeds arbitrary bytes to the preference store as its prefs.json: it must start empty on anything
// it cannot use, never crash, and what it keeps must read back as the kind it was stored as.
//   fuzz/run build-fuzz 300 PreferencesFuzz

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "platform/system/Log.h"
#include "platform/system/Preferences.h"

namespace {

// A folder of this process's own, removed when it ends; in memory where the system offers a
// memory-backed folder, as a disk write per input slows the fuzzer by an order of magnitude.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        const auto base = std::filesystem::is_directory("/dev/shm", error)
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        folder_ = base / ("holdfast-preferences-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path file() const { return folder_ / "prefs.json"; }

private:
    std::filesystem::path folder_;
};

const std::filesystem::path& preferencesFile() {
    static const ScratchFolder scratch;
    static const std::filesystem::path file = scratch.file();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(preferencesFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const engine::Preferences preferences(preferencesFile());
    for (const auto& [key, value] : preferences.values()) {
        if (!preferences.HasKey(key)) std::abort();
        if (const int* number = std::get_if<int>(&value)) {
            if (preferences.GetInt(key, ~*number) != *number) std::abort();
            if (preferences.GetString(key, "fallback") != "fallback") std::abort();
        } else if (preferences.GetString(key) != std::get<std::string>(value)) {
            std::abort();
        }
    }
    return 0;
}
