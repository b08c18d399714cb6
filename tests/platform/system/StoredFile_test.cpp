/*
 * Checks that StoredFile hands out bytes when a name leads to a regular file within a size bound,
 * and otherwise returns an error without hanging. A case places something under the name, reads it
 * with a bound of 16 bytes and compares whether bytes came back, whether the file counts as
 * missing and whether an error text was given. The last test shows the same refusal reaching
 * Preferences.
 */
#include "platform/system/StoredFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "TempFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Preferences.h"

namespace {
using engine::StoredFile;
using enginetest::TempFolder;

// What may sit under a file's name in a data folder someone else had their hands on.
struct Occupant {
    const char* name;
    std::function<void(const std::filesystem::path&)> place;
    bool readable;
    // True where nothing is found at the end of the name, which includes a link whose target is
    // gone. The read gives an error text then too.
    bool missing;
    friend void PrintTo(const Occupant& c, std::ostream* out) { *out << c.name; }
};

class StoredFileTest : public ::testing::TestWithParam<Occupant> {
protected:
    TempFolder folder;
};

// A pipe nobody writes to, or an endless device, would block or fill memory if read as a file.
TEST_P(StoredFileTest, ReadsOnlyARegularFileWithinTheBound) {
    const auto file = folder / "gamesave.save";
    GetParam().place(file);
    const StoredFile::Contents contents = StoredFile::read(file, 16);
    EXPECT_EQ(static_cast<bool>(contents), GetParam().readable) << contents.error;
    EXPECT_EQ(contents.missing, GetParam().missing);
    EXPECT_EQ(contents.error.empty(), GetParam().readable);
    if (contents) {
        EXPECT_EQ(std::string(contents.bytes->begin(), contents.bytes->end()), TempFolder::read(file));
    }
}

// The bound is inclusive: "sixteen bytes..." fills it exactly and is read, while "seventeen
// bytes.." is one byte over and refused. An empty file is readable and gives zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Occupants, StoredFileTest,
    ::testing::Values(
        Occupant{"regular", [](const auto& f) { std::ofstream(f) << "sixteen bytes..."; }, true, false},
        Occupant{"empty", [](const auto& f) { std::ofstream{f}; }, true, false},
        Occupant{"tooBig", [](const auto& f) { std::ofstream(f) << "seventeen bytes.."; }, false, false},
        Occupant{"missing", [](const auto&) {}, false, true},
        Occupant{"fifo", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, false, false},
        Occupant{"linkToDevZero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
                 false, false},
        Occupant{"folder", [](const auto& f) { std::filesystem::create_directory(f); }, false, false},
        Occupant{"danglingLink",
                 [](const auto& f) { std::filesystem::create_symlink(f.string() + ".gone", f); }, false,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredFilePreferencesTest, APipeForPreferencesIsDamageNotAHang) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "prefs.json").c_str(), 0644), 0);
    std::vector<std::string> lines;
    const auto previous = engine::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    const engine::Preferences preferences(folder / "prefs.json");
    // Put back before the checks, since the sink refers to the local lines.
    engine::Log::setSink(previous);
    EXPECT_TRUE(preferences.values().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a regular file"), std::string::npos) << lines[0];
}

}  // namespace
