/*
 * Checks that Resources finds sound clips, texts and object templates by folder or path. Files are
 * written to a temporary assets folder and loaded through a Resources made on it; clips, texts and
 * templates can also be added by code, and the tests show how these mix with the files. A
 * collecting log sink shows which file could not be decoded.
 */
#include "platform/system/Resources.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/audio/WavBytes.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;
using enginetest::TempFolder;
using enginetest::WavBytes;

std::string wav(std::vector<std::int16_t> samples) {
    WavBytes w;
    w.samples = std::move(samples);
    return w.build();
}

std::vector<std::string> names(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    std::vector<std::string> found;
    for (const auto& clip : clips) found.push_back(clip->name());
    return found;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { Log::setSink(previousSink_); }

    TempFolder assets;
    std::vector<std::string> logLines;
    Log::Sink previousSink_;
};

TEST_F(ResourcesTest, ClipsOfAFolderComeByFileNameDecodedOnce) {
    assets.write("Sounds/pop.wav", wav({1}));
    assets.write("Sounds/UICLICK.WAV", wav({2, 2}));
    assets.write("Sounds/metal.wav", wav({3}));
    assets.write("Sounds/broken.wav", "RIFF");
    assets.write("Sounds/readme.txt", "not a clip");
    assets.write("Sounds/Nested/deep.wav", wav({4}));
    Resources resources(assets.path());

    const auto clips = resources.loadAllClips("Sounds");
    // Names are ordered by their bytes, so the capital U comes before the small m and p. The
    // extension counts in either case, and the broken clip, the text file and the nested folder
    // are left out.
    EXPECT_EQ(names(clips), (std::vector<std::string>{"UICLICK", "metal", "pop"}));
    EXPECT_EQ(clips[0]->samples(), (std::vector<std::int16_t>{2, 2}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("broken.wav"), std::string::npos);

    // With the files gone, the second call can answer only from what the first one kept.
    std::filesystem::remove_all(assets / "Sounds");
    const auto again = resources.loadAllClips("Sounds");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2], clips[2]) << "the same decoded clip, not a new read";

    resources.addClip("Sounds", AudioClip::silent("made", 0.1f));
    // By name "made" would come before "metal"; standing last shows that an added clip is
    // appended, not sorted in.
    EXPECT_EQ(names(resources.loadAllClips("Sounds")).back(), "made");
    EXPECT_TRUE(resources.loadAllClips("Musics").empty());
}

TEST_F(ResourcesTest, TextAssetsByPathWithoutExtensionAndNeverOutsideTheAssets) {
    assets.write("root/Languages/en.xml", "<texts/>");
    assets.write("root/notes.txt", "plain");
    // This file exists and can be read, so the lookups below must fail because of where it lies.
    assets.write("secret.xml", "outside");
    Resources resources(assets / "root");

    EXPECT_EQ(resources.loadText("Languages/en"), "<texts/>");
    EXPECT_EQ(resources.loadText("notes"), "plain");
    EXPECT_EQ(resources.loadText("Languages/de"), std::nullopt);
    EXPECT_EQ(resources.loadText("../secret"), std::nullopt);
    // Appending an absolute path with operator/ replaces the root, so a plain join would lead
    // straight to the outside file.
    EXPECT_EQ(resources.loadText((assets / "secret").string()), std::nullopt);
    // An added text wins over the file of the same path, even after that file has been loaded.
    resources.addText("Languages/en", "<made/>");
    EXPECT_EQ(resources.loadText("Languages/en"), "<made/>");
}

struct Part : ComponentOf<Part> {
    static constexpr const char* TypeName = "Part";
    int id = 0;
};

TEST_F(ResourcesTest, TemplatesLoadByFolderAndTypeInRegistrationOrder) {
    Services services;
    Scene scene(services);
    Resources resources(assets.path());
    auto addPart = [&](const std::string& folder, int id) {
        SceneObject& object = scene.CreateTemplate("tile" + std::to_string(id));
        object.AddComponent<Part>().id = id;
        resources.addTemplate(folder, object);
    };
    addPart("Background/Valley", 2);
    addPart("Background/Desert", 9);
    // This template has no Part, so loading by that type must pass it over.
    resources.addTemplate("Background/Valley", scene.CreateTemplate("decoration"));
    addPart("Background/Valley", 1);
    addPart("Background/Valley/Deeper", 5);

    std::vector<int> ids;
    for (const Part* part : resources.loadAll<Part>("Background/Valley")) ids.push_back(part->id);
    // The order is that of registration, not of id. 9 belongs to another folder and 5 to a
    // subfolder, so neither appears.
    EXPECT_EQ(ids, (std::vector<int>{2, 1}));
    EXPECT_TRUE(resources.loadAll<Part>("Background/Ice").empty());
}

}  // namespace
