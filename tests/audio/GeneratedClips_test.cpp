#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "audio/GameClips.h"
#include "audio/Sound.h"
#include "platform/audio/AudioClip.h"
#include "platform/system/Resources.h"

namespace {

// A clip the game loads from the built assets, and the length its tempo fixes (none for effects and
// the lobby piece, which may be as long as they sound best).
struct ShippedClip {
    std::string folder;
    std::string name;
    std::optional<double> seconds;
    friend void PrintTo(const ShippedClip& c, std::ostream* out) { *out << c.folder << "/" << c.name; }
};

std::vector<ShippedClip> shippedClips() {
    std::vector<ShippedClip> clips;
    for (const std::string& name : audiotest::effectNames())
        clips.push_back({holdfast::Sound::SoundFolder, name, {}});
    clips.push_back({holdfast::Sound::MusicFolder, holdfast::Sound::LobbyClip, {}});
    for (const audiotest::MusicClip& music : audiotest::musicClips())
        if (music.name != holdfast::Sound::LobbyClip)
            clips.push_back({holdfast::Sound::MusicFolder, music.name, music.seconds});
    return clips;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (const std::int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class ShippedClipTest : public ::testing::TestWithParam<ShippedClip> {
protected:
    // One loader for every case: the built assets are read once, as the game reads them.
    static engine::Resources& assets() {
        static engine::Resources resources{HOLDFAST_ASSET_DIR};
        return resources;
    }
};

TEST_P(ShippedClipTest, IsBuiltAudibleAndOfItsLength) {
    const ShippedClip& c = GetParam();
    std::shared_ptr<const engine::AudioClip> found;
    for (const auto& clip : assets().loadAllClips(c.folder))
        if (clip->name() == c.name) found = clip;
    ASSERT_NE(found, nullptr) << "missing from the built assets";

    EXPECT_GT(rms(found->samples()), 0.02) << "silent";
    if (!c.seconds) return;
    const double frames = *c.seconds * found->sampleRate();
    EXPECT_NEAR(frames, std::round(frames), 1e-6) << "the tempo length is a whole number of samples";
    EXPECT_EQ(found->samples().size(), static_cast<std::size_t>(std::llround(frames)));
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedClipTest, ::testing::ValuesIn(shippedClips()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
