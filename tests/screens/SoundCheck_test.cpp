/*
 * Builds WAV files in memory and checks what SoundCheck makes of them. The wav function writes a
 * header and a sine tone byte by byte through the put helpers; the tests pass the result to
 * measure and, for the case table, on to check. Other cases damage a good file to see it refused.
 */
#include "SoundCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {
using screencheck::SoundCheck;

constexpr std::uint16_t Pcm = 1;
constexpr std::uint16_t Extensible = 0xFFFE;  // what the mixer's file output writes

// Low byte first, the order WAV uses; put32 builds on it by writing the low half first.
void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void putId(std::vector<unsigned char>& out, std::string_view id) {
    for (const char c : id) out.push_back(static_cast<unsigned char>(c));
}

// A 16-bit WAV file of a 440 Hz tone at that amplitude (share of full scale) on every channel.
std::vector<unsigned char> wav(std::uint16_t tag, int channels, double seconds, double amplitude) {
    constexpr std::uint32_t Rate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * Rate);
    // Two bytes a sample: 2 seconds in stereo are 16000 frames and 64000 bytes.
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    const std::uint32_t fmtBytes = tag == Extensible ? 40 : 16;
    std::vector<unsigned char> out;
    putId(out, "RIFF");
    // The RIFF size counts what follows it: "WAVE", then both chunks with their 8-byte headers. A
    // 2-second mono Pcm file gives 4 + 8 + 16 + 8 + 32000 = 32036.
    put32(out, 4 + 8 + fmtBytes + 8 + dataBytes);
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, fmtBytes);
    put16(out, tag);
    put16(out, static_cast<unsigned>(channels));
    put32(out, Rate);
    put32(out, Rate * static_cast<std::uint32_t>(channels) * 2);
    put16(out, static_cast<unsigned>(channels) * 2);
    put16(out, 16);
    // Pads the extensible format's remaining 24 bytes with zeros; for Pcm the size stays as it is.
    out.resize(out.size() + fmtBytes - 16, 0);
    putId(out, "data");
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double level = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * i / Rate);
        // The same sample goes to each channel, interleaved. The amplitude must not exceed 1, or
        // the conversion to int16_t leaves its range.
        for (int c = 0; c < channels; ++c)
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(level * 32767)));
    }
    return out;
}

struct RecordingCase {
    std::string label;
    std::vector<unsigned char> bytes;
    double minSeconds;
    std::vector<std::string> complaints;  // a part of each complaint expected, in order
    friend void PrintTo(const RecordingCase& c, std::ostream* out) { *out << c.label; }
};

class SoundCheckTest : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(SoundCheckTest, HearsWhetherTheRecordingHoldsSound) {
    const auto loudness = SoundCheck::measure(GetParam().bytes);
    ASSERT_TRUE(loudness);
    const auto complaints = SoundCheck::check(*loudness, GetParam().minSeconds);
    // Equal counts are asserted first because the loop below indexes both lists with i.
    ASSERT_EQ(complaints.size(), GetParam().complaints.size())
        << (complaints.empty() ? "" : complaints.front());
    for (std::size_t i = 0; i < complaints.size(); ++i)
        EXPECT_NE(complaints[i].find(GetParam().complaints[i]), std::string::npos) << complaints[i];
}

// The tones at 0.3 have an RMS near 0.21 and clear both limits, whereas 0.002 stays below the peak
// limit of 0.1 and the RMS limit of 0.01. The short tone is loud enough, so its length is the sole
// complaint.
INSTANTIATE_TEST_SUITE_P(
    Recordings, SoundCheckTest,
    ::testing::Values(RecordingCase{"stereoToneFromTheMixer", wav(Extensible, 2, 2.0, 0.3), 1.5, {}},
                      RecordingCase{"monoTone", wav(Pcm, 1, 2.0, 0.3), 1.5, {}},
                      RecordingCase{"silence", wav(Extensible, 2, 2.0, 0.0), 1.5, {"peak", "RMS"}},
                      RecordingCase{"faintHiss", wav(Extensible, 2, 2.0, 0.002), 1.5, {"peak", "RMS"}},
                      RecordingCase{"cutShort", wav(Extensible, 2, 0.5, 0.3), 1.5, {"0.5 s recorded"}}),
    [](const auto& info) { return info.param.label; });

TEST(SoundCheck, MeasuresDurationAndLevelsOfATone) {
    const auto loudness = SoundCheck::measure(wav(Extensible, 2, 2.0, 0.5));
    ASSERT_TRUE(loudness);
    EXPECT_NEAR(loudness->seconds, 2.0, 1e-3);
    EXPECT_NEAR(loudness->peak, 0.5, 0.01);
    // A sine's RMS is its amplitude divided by the square root of 2, here about 0.354.
    EXPECT_NEAR(loudness->rms, 0.5 / std::sqrt(2.0), 0.01);
}

TEST(SoundCheck, RefusesWhatIsNotAWholeRecording) {
    auto truncated = wav(Pcm, 2, 1.0, 0.3);
    // The header still announces the full data size, so the data chunk claims more bytes than
    // remain.
    truncated.resize(truncated.size() / 2);
    auto eightBit = wav(Pcm, 1, 1.0, 0.3);
    // Offset 34 is 12 bytes of RIFF header, 8 of chunk header and 14 into the format. The high
    // byte is already 0.
    eightBit[34] = 8;  // bits per sample
    for (const auto& bytes : {std::vector<unsigned char>{'R', 'I', 'F', 'F'}, truncated, eightBit})
        EXPECT_FALSE(SoundCheck::measure(bytes));
}

}  // namespace
