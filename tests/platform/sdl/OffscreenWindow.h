#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/gles/GlRenderer.h"
#include "platform/gles/PixelBuffer.h"
#include "platform/gles/PngFile.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace enginetest {

// Where the tests leave the frames they drew, for a person to look at.
inline std::filesystem::path screenshotFolder() {
    const auto folder = std::filesystem::path(HOLDFAST_ASSET_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string apiName(engine::GlApi api) {
    return api == engine::GlApi::Es30 ? "Es30" : "Core33";
}

// One hidden 540 × 960 window on SDL's off-screen driver (a real GL context without a display), kept
// for every test of a process that asks for the same GL flavour.
class OffscreenWindow {
public:
    static constexpr glm::ivec2 Size{540, 960};

    static engine::WindowRunner& get(engine::GlApi api) {
        static std::unique_ptr<engine::WindowRunner> runner;
        static engine::GlApi openedApi = engine::GlApi::Es30;
        if (!runner || openedApi != api) {
            runner.reset();
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            engine::WindowOptions options;
            options.size = Size;
            options.hidden = true;
            options.api = api;
            options.pace = false;
            options.frames = 2;  // for run(): two frames, then the screenshot
            options.screenshot =
                screenshotFolder() / ("run-" + apiName(api) + "-" + std::to_string(::getpid()) + ".png");
            options.dataFolder = std::filesystem::temp_directory_path();
            options.systemLanguage = "en";
            runner = std::make_unique<engine::WindowRunner>(options);
            const auto error = runner->open();
            if (error) ADD_FAILURE() << "no off-screen window: " << *error;
            openedApi = api;
        }
        return *runner;
    }
};

// A test on an off-screen window, once for each GL flavour.
class OffscreenTest : public testing::TestWithParam<engine::GlApi> {
protected:
    void SetUp() override {
        runner_ = &OffscreenWindow::get(GetParam());
        ASSERT_TRUE(runner_->drawableSize() == OffscreenWindow::Size);
        scene_ = std::make_unique<engine::Scene>(runner_->services());
    }

    engine::WindowRunner& runner() { return *runner_; }
    engine::Scene& scene() { return *scene_; }
    glm::vec2 screen() const { return glm::vec2(runner_->drawableSize()); }

    // Runs one frame of the scene (beginning it first) and draws it; the frame as drawn.
    engine::PixelBuffer draw() {
        if (!scene_->begun()) scene_->begin();
        scene_->frame(1.0f / 60.0f);
        runner_->renderer().render(*scene_, runner_->drawableSize());
        return runner_->renderer().readPixels(runner_->drawableSize());
    }
    // Keeps the frame as a PNG named after the test.
    void save(const engine::PixelBuffer& frame, const std::string& suffix = "") const {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name() + suffix;
        for (char& c : name)
            if (c == '/') c = '_';
        EXPECT_EQ(engine::PngFile::write(screenshotFolder() / (name + ".png"), frame), std::nullopt);
    }

    // A canvas of its own over everything, and images on it placed by centre and size in canvas units.
    engine::SceneObject& canvas(int sortOrder = 10) {
        engine::SceneObject& object = scene_->CreateObject("TestCanvas");
        object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        return object;
    }
    engine::Image& image(engine::SceneObject& parent, glm::vec2 center, glm::vec2 size, glm::vec4 color) {
        engine::SceneObject& object = scene_->CreateObject("Image", &parent);
        auto& layout = object.AddComponent<engine::RectTransform>();
        layout.place(glm::vec2(0.0f), center, size);
        layout.pivot = glm::vec2(0.5f);
        auto& result = object.AddComponent<engine::Image>();
        result.color = color;
        return result;
    }

private:
    engine::WindowRunner* runner_ = nullptr;
    std::unique_ptr<engine::Scene> scene_;
};

inline std::string apiParamName(const testing::TestParamInfo<engine::GlApi>& info) {
    return apiName(info.param);
}

// Colour channels of a pixel against 0..1 values, within a tolerance in steps of 1/255.
inline testing::AssertionResult colorNear(glm::u8vec4 actual, glm::vec3 expected, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        const int want = static_cast<int>(expected[i] * 255.0f + 0.5f);
        if (std::abs(static_cast<int>(actual[i]) - want) > tolerance)
            return testing::AssertionFailure()
                   << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                   << ") is not (" << int(expected.r * 255 + 0.5f) << ", " << int(expected.g * 255 + 0.5f)
                   << ", " << int(expected.b * 255 + 0.5f) << ") within " << tolerance;
    }
    return testing::AssertionSuccess();
}

// Share of the pixels of a rectangle (screen pixels, bottom-left origin) that pass a test.
inline double shareOf(const engine::PixelBuffer& frame, const engine::Rect& rect,
                      const std::function<bool(glm::u8vec4)>& test) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            ++total;
            hits += test(frame.at(x, y));
        }
    return total ? static_cast<double>(hits) / total : 0.0;
}

}  // namespace enginetest

namespace engine {
// Test names show the GL flavour.
inline void PrintTo(GlApi api, std::ostream* out) {
    *out << enginetest::apiName(api);
}
}  // namespace engine
