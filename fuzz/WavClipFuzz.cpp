// Feeds arbitrary bytes to the sound clip reader: it must refuse what it cannot read with a reason,
// never crash or allocate without bound, and a clip it keeps must hold samples for its length. The
// same bytes as a file go through the header read too, which must agree with the whole read: the
// same files refused, and the samples it leaves in the file read back equal to the decoded ones.
//   fuzz/run build-fuzz 300 WavClipFuzz

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/audio/WavReader.h"
#include "platform/audio/WavSampleStream.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("holdfast-wav-fuzz-" + std::to_string(::getpid()) + ".wav");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = engine::WavReader::read(std::span(data, size), "fuzz");
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto header = engine::WavReader::readFileHeader(scratchFile(), "fuzz");
    if (static_cast<bool>(header) != static_cast<bool>(read)) std::abort();
    if (!read) {
        if (read.error.empty() || header.error.empty()) std::abort();
        return 0;
    }
    if (read.clip->samples().size() > size) std::abort();
    if (read.clip->name() != "fuzz") std::abort();
    if (header.clip->sampleCount() != read.clip->sampleCount()) std::abort();
    if (header.clip->sampleRate() != read.clip->sampleRate()) std::abort();
    if (engine::WavSampleStream::readAll(*header.clip) != read.clip->samples()) std::abort();
    return 0;
}
