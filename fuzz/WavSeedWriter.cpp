// Writes the seed files of the sound clip reader's fuzz corpus into the folder given: clips as the
// game's synthesiser writes them (a short tone and an empty clip) and the tone as a stereo file.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavWriter.h"

namespace {

bool save(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    synth::Samples tone(256);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.2f * static_cast<float>(i));
    const auto mono = synth::WavWriter::encode(tone);

    // The same samples read as 128 frames of two channels: channels, byte rate and block size change.
    auto stereo = mono;
    putLittleEndian(stereo, 22, 2, 2);
    putLittleEndian(stereo, 28, synth::kSampleRate * 4, 4);
    putLittleEndian(stereo, 32, 4, 2);

    const bool written = save(folder / "tone.wav", mono) &&
                         save(folder / "empty.wav", synth::WavWriter::encode({})) &&
                         save(folder / "stereo.wav", stereo);
    return written ? 0 : 1;
}
