/*
 * Checks that WAVE files decode to mono clips and that damaged ones are refused with a reason.
 * Each table of files goes through both ways of reading, whole from memory and header only from
 * disk, so the two must agree on what is acceptable. Good files also compare the samples, which
 * after a header read are fetched later through a sample stream. The remaining tests cover files
 * cut at any length, files that shrink between header and samples, seeking, and a missing file.
 */
#include "platform/audio/WavReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "WavBytes.h"
#include "platform/audio/WavSampleStream.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace engine;
using enginetest::TempFolder;
using enginetest::WavBytes;

// The length is passed along with the pointer because the bytes contain zeros, which would end a C
// string early.
WavReader::Result readBytes(const std::string& bytes, std::string name = "clip") {
    return WavReader::read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                           std::move(name));
}

struct GoodCase {
    std::string label;
    WavBytes file;
    int sampleRate;
    // What the file must decode to, one value per frame: for stereo it is half as long as the
    // file's interleaved samples.
    std::vector<std::int16_t> mono;
    friend void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.label; }
};

class WavReaderGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavReaderGoodTest, DecodesToMonoAtTheFileRate) {
    const GoodCase& c = GetParam();
    const auto result = readBytes(c.file.build(), "pop");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->name(), "pop");
    EXPECT_EQ(result.clip->sampleRate(), c.sampleRate);
    EXPECT_EQ(result.clip->samples(), c.mono);
    // Length counts frames, not stored values, so five mono samples at 8000 Hz last 0.000625 s.
    EXPECT_FLOAT_EQ(result.clip->length(), static_cast<float>(c.mono.size()) / c.sampleRate);
}

TEST_P(WavReaderGoodTest, HeaderReadLeavesTheSamplesInTheFileAndTheyReadBackTheSame) {
    const GoodCase& c = GetParam();
    const TempFolder folder;
    const auto file = folder.write("pop.wav", c.file.build());
    const auto result = WavReader::readFileHeader(file, "pop");
    ASSERT_TRUE(result) << result.error;
    ASSERT_NE(result.clip->file(), nullptr);
    // An empty sample list together with a set file() marks a clip whose samples are still on
    // disk; sampleCount() has to know their number from the header alone.
    EXPECT_TRUE(result.clip->samples().empty());
    EXPECT_EQ(result.clip->sampleRate(), c.sampleRate);
    EXPECT_EQ(result.clip->sampleCount(), c.mono.size());
    EXPECT_EQ(WavSampleStream::readAll(*result.clip), c.mono);
}

WavBytes mono(std::vector<std::int16_t> samples, std::uint32_t rate = 8000) {
    WavBytes w;
    w.samples = std::move(samples);
    w.sampleRate = rate;
    return w;
}

WavBytes stereo(std::vector<std::int16_t> interleaved) {
    WavBytes w = mono(std::move(interleaved), 44100);
    w.channels = 2;
    return w;
}

// Takes its own copy of the file and hands back the changed one, so a case can state its one
// difference inline.
WavBytes with(WavBytes w, const std::function<void(WavBytes&)>& change) {
    change(w);
    return w;
}

// Folding averages left and right and rounds towards zero: 32767 and -32768 sum to -1 and give 0,
// and -3 and 0 give -1. The sum needs more than 16 bits, as two times -32768 must come out as
// -32768. Of the stereo samples 1, 3, 5 the last has no partner, so only (1 + 3) / 2 = 2 remains.
INSTANTIATE_TEST_SUITE_P(
    Files, WavReaderGoodTest,
    ::testing::Values(
        GoodCase{"mono", mono({0, 1, -1, 32767, -32768}), 8000, {0, 1, -1, 32767, -32768}},
        GoodCase{"oddRate", mono({5, 6}, 22051), 22051, {5, 6}},
        GoodCase{"stereoFoldedToMono",
                 stereo({100, 300, -32768, -32768, 32767, -32768, -3, 0}),
                 44100,
                 {200, -32768, 0, -1}},
        GoodCase{"oddChunkPaddedBeforeFormat",
                 with(mono({7, 8}), [](WavBytes& w) { w.chunksBefore = WavBytes::chunk("LIST", "abc"); }),
                 8000,
                 {7, 8}},
        GoodCase{"dataBeforeFormat", with(mono({9}), [](WavBytes& w) { w.dataFirst = true; }), 8000, {9}},
        GoodCase{"partialFrameDropped", with(stereo({1, 3, 5}), [](WavBytes&) {}), 44100, {2}},
        GoodCase{"empty", mono({}), 8000, {}}),
    [](const auto& info) { return info.param.label; });

struct BadCase {
    std::string label;
    std::function<std::string()> bytes;
    friend void PrintTo(const BadCase& c, std::ostream* out) { *out << c.label; }
};

class WavReaderBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavReaderBadTest, IsRefusedWithAReason) {
    const auto result = readBytes(GetParam().bytes());
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

TEST_P(WavReaderBadTest, IsRefusedByTheHeaderReadToo) {
    const TempFolder folder;
    const auto result = WavReader::readFileHeader(folder.write("bad.wav", GetParam().bytes()), "bad");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

std::function<std::string()> built(const std::function<void(WavBytes&)>& change) {
    // The change is captured by value: the function passed in is a temporary that is gone by the
    // time the test calls the result.
    return [change] { return with(mono({1, 2, 3, 4}), change).build(); };
}

// Keeps the sizes written for the whole 52-byte file, so they promise more than the cut file
// holds.
std::function<std::string()> cut(std::size_t length) {
    return [length] { return mono({1, 2, 3, 4}).build().substr(0, length); };
}

// The cuts follow the layout of the built file: the RIFF header takes bytes 0 to 11, the format
// chunk 12 to 35, the data chunk's header 36 to 43, and samples start at 44. So 16 ends after the
// format chunk's name, 30 within its body and 48 after two of four samples. The noData case stops
// at 36 and sets the RIFF size to match, 36 - 8 = 28 or 0x1c, so that the absent chunk is its only
// fault.
INSTANTIATE_TEST_SUITE_P(
    Files, WavReaderBadTest,
    ::testing::Values(
        BadCase{"nothing", [] { return std::string(); }},
        BadCase{"truncatedHeader", cut(10)},
        BadCase{"truncatedChunkHeader", cut(16)},
        BadCase{"truncatedFormat", cut(30)},
        BadCase{"truncatedData", cut(48)},
        BadCase{"notRiff", [] { return "RIFX" + mono({1}).build().substr(4); }},
        BadCase{"notWave", [] { return mono({1}).build().replace(8, 4, "AVI "); }},
        BadCase{"riffSizePastEnd", built([](WavBytes& w) { w.riffSize = 0xFFFFFFFF; })},
        BadCase{"riffSizeTooSmall", built([](WavBytes& w) { w.riffSize = 2; })},
        BadCase{"dataSizePastEnd", built([](WavBytes& w) { w.dataSize = 9; })},
        BadCase{"dataSizeAbsurd", built([](WavBytes& w) { w.dataSize = 0xFFFFFFF0; })},
        BadCase{"formatSizeAbsurd", built([](WavBytes& w) { w.fmtSize = 0x7FFFFFFF; })},
        BadCase{"formatTooShort", built([](WavBytes& w) { w.fmtSize = 14; })},
        BadCase{"zeroChannels", built([](WavBytes& w) { w.channels = 0; })},
        BadCase{"threeChannels", built([](WavBytes& w) { w.channels = 3; })},
        BadCase{"eightBit", built([](WavBytes& w) { w.bitsPerSample = 8; })},
        BadCase{"floatFormat", built([](WavBytes& w) { w.format = 3; })},
        BadCase{"zeroRate", built([](WavBytes& w) { w.sampleRate = 0; })},
        BadCase{"absurdRate", built([](WavBytes& w) { w.sampleRate = 0xFFFFFFFF; })},
        BadCase{"blockSizeLies", built([](WavBytes& w) { w.blockAlign = 1; })},
        BadCase{"noData",
                [] { return mono({1}).build().substr(0, 36).replace(4, 4, std::string("\x1c\0\0\0", 4)); }},
        BadCase{"noFormat",
                [] {
                    // The sizes are right here, 16 bytes after the RIFF header's size field, which
                    // leaves the absent format chunk as the only reason to refuse.
                    std::string body = "WAVE" + WavBytes::chunk("data", "abcd");
                    std::string out = "RIFF";
                    WavBytes::put32(out, static_cast<std::uint32_t>(body.size()));
                    return out + body;
                }}),
    [](const auto& info) { return info.param.label; });

TEST(WavReaderTest, EveryTruncationOfAGoodFileIsRefused) {
    const std::string whole =
        with(mono({1, 2, 3}), [](WavBytes& w) { w.chunksBefore = WavBytes::chunk("LIST", "xyz"); }).build();
    // Shows that the uncut file is accepted; without this the refusals below could have some other
    // cause.
    ASSERT_TRUE(readBytes(whole));
    const TempFolder folder;
    // From the empty file up to one byte short. The padded chunk in front puts cuts inside and
    // around a padding byte to the test as well.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(readBytes(whole.substr(0, length))) << "cut at " << length;
        const auto file = folder.write("cut.wav", whole.substr(0, length));
        EXPECT_FALSE(WavReader::readFileHeader(file, "cut")) << "header read, cut at " << length;
    }
}

TEST(WavReaderTest, AFileCutAfterItsHeaderWasReadEndsItsSamplesEarly) {
    const TempFolder folder;
    const std::string whole = mono({1, 2, 3, 4, 5, 6}).build();
    const auto file = folder.write("tone.wav", whole);
    const auto header = WavReader::readFileHeader(file, "tone");
    ASSERT_TRUE(header) << header.error;
    // Replaced after the header was read, so the clip still expects six samples while the file has
    // lost 6 bytes, which is three of them.
    folder.write("tone.wav", whole.substr(0, whole.size() - 6));

    EXPECT_FALSE(WavSampleStream::readAll(*header.clip)) << "a clip is read whole or not at all";
    WavSampleStream stream(*header.clip->file());
    // Zeros mark the places the stream leaves untouched when it delivers fewer samples than asked
    // for.
    std::vector<std::int16_t> into(6, 0);
    EXPECT_EQ(stream.read(into), 3u);
    EXPECT_EQ(into, (std::vector<std::int16_t>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(stream.read(into), 0u) << "nothing past what the file still holds";
}

TEST(WavReaderTest, AStreamStartsWhereItIsMovedTo) {
    const TempFolder folder;
    const auto file = folder.write("stereo.wav", stereo({2, 4, 10, 20, -6, -2}).build());
    const auto header = WavReader::readFileHeader(file, "stereo");
    ASSERT_TRUE(header) << header.error;
    WavSampleStream stream(*header.clip->file());
    // Positions count frames, not stored values. Frame 0 folds to 3 and is skipped, leaving (10 +
    // 20) / 2 = 15 and (-6 - 2) / 2 = -4.
    stream.seek(1);
    std::vector<std::int16_t> into(4, 0);
    EXPECT_EQ(stream.read(into), 2u);
    EXPECT_EQ(into, (std::vector<std::int16_t>{15, -4, 0, 0}));
    stream.seek(99);
    EXPECT_EQ(stream.read(into), 0u) << "clamped to the end";
}

TEST(WavReaderTest, ReadsAFileAndReportsAMissingOne) {
    const TempFolder folder;
    const auto file = folder.write("tone.wav", mono({3, -3}).build());
    const auto read = WavReader::readFile(file, "tone");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.clip->samples(), (std::vector<std::int16_t>{3, -3}));
    EXPECT_FALSE(WavReader::readFile(folder / "absent.wav", "absent"));
}

}  // namespace
