/*
 * Drives the window runner on the shared off-screen window, once for each GL flavour. Every test
 * gets a new scene, but the runner is kept between tests, so those that change its size, drawing
 * mode, audio backend or fullscreen state set it back themselves. Some tests let run() loop until
 * it ends, others step frame() by hand; they then look at the input, the scene's counters or the
 * pixels.
 */
#include "platform/sdl/WindowRunner.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "demo/DemoScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/sdl/OffscreenWindow.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace engine;

class WindowRunnerTest : public enginetest::OffscreenTest {
protected:
    // Every run writes the screenshot the window was opened with; none is kept.
    void TearDown() override {
        // With an error code, remove does not throw, so a failure to delete the file cannot fail
        // the test.
        std::error_code ignored;
        if (runner().options().screenshot) std::filesystem::remove(*runner().options().screenshot, ignored);
    }
};

TEST_P(WindowRunnerTest, FillsTheDeviceServices) {
    Services& services = runner().services();
    // Addresses are compared because the services must point at the runner's own objects; the game
    // would otherwise read an input that no event reaches.
    EXPECT_EQ(services.input, &runner().input());
    EXPECT_EQ(services.models, &runner().models());
    EXPECT_EQ(services.pictures, &runner().pictures());
    ASSERT_NE(services.application, nullptr);
    ASSERT_NE(services.clock, nullptr);
    // The language and the folder are those the off-screen window was opened with.
    EXPECT_EQ(services.application->systemLanguage(), "en");
    EXPECT_EQ(services.application->dataFolder(), std::filesystem::temp_directory_path());
    EXPECT_EQ(runner().input().screenSize(), glm::vec2(540, 960));
    EXPECT_TRUE(runner().pictures().contains("coin"));
}

TEST_P(WindowRunnerTest, RunsItsFramesAndWritesTheLastAsAPng) {
    DemoScene::build(scene());
    scene().begin();
    // The runner counts over its whole life, which may span several tests, so only the difference
    // is checked. The scene is new and counts from zero. Both come to 2, the number of frames in
    // the window's options.
    const std::int64_t before = runner().framesRun();
    ASSERT_EQ(runner().run(scene()), 0);
    EXPECT_EQ(runner().framesRun() - before, 2);
    EXPECT_EQ(scene().frameCount(), 2);

    ASSERT_TRUE(runner().options().screenshot);
    const PixelBuffer png = PngFile::read(*runner().options().screenshot);
    ASSERT_EQ(png.width(), 540);
    ASSERT_EQ(png.height(), 960);
    // Draws the scene again without advancing it, so the pixels should match the last frame that
    // run() wrote.
    runner().renderer().render(scene(), runner().drawableSize());
    const PixelBuffer screen = runner().renderer().readPixels(runner().drawableSize());
    // The file holds the frame the right way up: same pixels at the same bottom-left coordinates.
    for (const glm::ivec2 at :
         {glm::ivec2(10, 950), glm::ivec2(270, 100), glm::ivec2(80, 890), glm::ivec2(460, 880)})
        EXPECT_EQ(png.at(at.x, at.y), screen.at(at.x, at.y)) << at.x << ", " << at.y;
}

TEST_P(WindowRunnerTest, DrawingOnlyThePicturesKeptRunsTheGameButLeavesTheScreenAlone) {
    SceneObject& layer = canvas();
    auto& square = image(layer, {540, 960}, {400, 400}, {0, 0, 1, 1});
    scene().begin();
    // The renderer's warm-up, a part between each of the first frames, draws too: it is over first.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    // Counted from here so that the warm-up frames above stay out of the difference.
    const std::int64_t before = scene().frameCount();
    // Magenta on the screen: a frame drawn would cover it with the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // In this mode frame() still advances the scene, which the count of 3 below shows, but leaves
    // the screen as it was. A picture asked for through writeFrame is drawn all the same.
    runner().setDrawOnlyKept(true);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    // Read before writeFrame, so that nothing drawn for the picture can be taken for a frame of
    // the loop.
    const PixelBuffer screen = runner().renderer().readPixels(runner().drawableSize());
    // The process id keeps test processes that run side by side from writing the same file.
    const auto picture =
        std::filesystem::temp_directory_path() / ("kept-" + std::to_string(::getpid()) + ".png");
    const auto written = runner().writeFrame(picture);
    // Switched back before the checks, since a failing ASSERT returns and would leave the shared
    // runner not drawing for later tests.
    runner().setDrawOnlyKept(false);

    EXPECT_EQ(scene().frameCount() - before, 3);
    const glm::vec2 middle = square.object().GetComponent<RectTransform>()->screenRect().center();
    EXPECT_TRUE(enginetest::colorNear(screen.at(middle), {1, 0, 1}, 0)) << "no frame was drawn";
    ASSERT_EQ(written, std::nullopt);
    const PixelBuffer kept = PngFile::read(picture);
    std::filesystem::remove(picture);
    ASSERT_EQ(kept.width(), 540);
    EXPECT_TRUE(enginetest::colorNear(kept.at(middle), {0, 0, 1}, 0)) << "the picture kept is drawn";
}

TEST_P(WindowRunnerTest, FollowsTheWindowWhenItIsResized) {
    SceneObject& layer = canvas();
    auto& corner = image(layer, {100, 100}, {200, 200}, {1, 0, 0, 1});
    scene().begin();
    SDL_SetWindowSize(runner().window().handle(), 300, 400);
    // The runner takes up the new size while running a frame, so one has to pass before the
    // checks.
    ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    EXPECT_EQ(runner().drawableSize(), glm::ivec2(300, 400));
    EXPECT_EQ(runner().input().screenSize(), glm::vec2(300, 400));
    runner().renderer().render(scene(), runner().drawableSize());
    const PixelBuffer frame = runner().renderer().readPixels(runner().drawableSize());
    ASSERT_EQ(frame.width(), 300);
    // The canvas scales by the smaller ratio: 400 / 1920.
    const Rect rect = corner.object().GetComponent<RectTransform>()->screenRect();
    // The image is centred on 100 and 200 wide, so its right edge is at 200 canvas units, or 200 *
    // 400 / 1920 = 41.67 pixels.
    EXPECT_NEAR(rect.max.x, 200.0f * 400.0f / 1920.0f, 0.01f);
    EXPECT_TRUE(enginetest::colorNear(frame.at(rect.center()), {1, 0, 0}, 0));
    // SetUp of the next test insists on 540 × 960, and it takes another frame for the runner to
    // notice the change.
    SDL_SetWindowSize(runner().window().handle(), 540, 960);
    ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    EXPECT_EQ(runner().drawableSize(), glm::ivec2(540, 960));
}

TEST_P(WindowRunnerTest, AHookEndsTheLoopAndThePointerCanBeDrivenFromOutside) {
    scene().begin();
    int frames = 0;
    WindowHooks hooks;
    // True at the first call (0 < 1) and false at the second (1 < 1), so one frame runs and the
    // loop stops short of the two in the options.
    hooks.beforeFrame = [&](Scene&) { return frames++ < 1; };
    // Gives the input its sample in place of the window's mouse and fingers; the values are still
    // there after the loop has ended.
    hooks.pointer = [](Input& input) { input.sample(true, {12, 34}, false, {12, 34}); };
    ASSERT_EQ(runner().run(scene(), hooks), 0);
    EXPECT_EQ(scene().frameCount(), 1);
    EXPECT_TRUE(runner().input().pointerHeld());
    EXPECT_EQ(runner().input().pointerPosition(), glm::vec2(12, 34));
}

TEST_P(WindowRunnerTest, ClosingTheWindowEndsTheGameCleanly) {
    scene().begin();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before run() starts, so the loop meets it ahead of its first frame: no frame is
    // counted, and the result is still 0.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(runner().run(scene()), 0);
    EXPECT_EQ(scene().frameCount(), 0);
    EXPECT_FALSE(runner().frame(scene(), 1.0f / 60.0f)) << "a closed window runs no more frames";
}

TEST_P(WindowRunnerTest, TheAudioBackendFollowsGameTime) {
    NullAudioBackend audio;
    runner().setAudio(&audio);
    EXPECT_EQ(runner().services().audio, &audio);
    const auto voice = audio.createVoice();
    audio.play(voice, std::make_shared<const AudioClip>("hum", 1000, std::vector<std::int16_t>(10000)), 0.0);
    scene().begin();
    // Three steps of 0.05 s make 0.15 s of game time, however long the frames really take. The
    // tolerance below covers the rounding of 0.05f.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner().frame(scene(), 0.05f));
    // The backend is a local of this test and the runner outlives it, so it must be detached
    // before it goes out of scope.
    runner().setAudio(nullptr);
    EXPECT_NEAR(audio.position(voice), scene().time(), 1e-6);
    EXPECT_NEAR(scene().time(), 0.15, 1e-6);
}

TEST_P(WindowRunnerTest, TheMousePointerReachesTheGameInDrawablePixels) {
    scene().begin();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 200;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    EXPECT_TRUE(runner().input().pressedThisFrame());
    // Window and drawable are the same size here, so only the half-pixel step to the pixel's
    // centre and the flip of y remain: 960 - 200.5 = 759.5.
    EXPECT_EQ(runner().input().pointerPosition(), glm::vec2(100.5f, 960.0f - 200.5f));
    // The same event is sent again as a release, with its button and position unchanged.
    press.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
    EXPECT_TRUE(runner().input().releasedThisFrame());
}

TEST_P(WindowRunnerTest, F11AndAltEnterToggleFullscreen) {
    struct Key {
        SDL_Keycode sym;
        Uint16 mod;
        bool toggles;
    };
    scene().begin();
    const bool start = runner().window().isFullscreen();
    bool expected = start;
    for (const Key key : {Key{SDLK_F11, KMOD_NONE, true}, Key{SDLK_RETURN, KMOD_NONE, false},
                          Key{SDLK_RETURN, KMOD_LALT, true}, Key{SDLK_a, KMOD_LALT, false}}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key.sym;
        event.key.keysym.mod = key.mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        ASSERT_TRUE(runner().frame(scene(), 1.0f / 60.0f));
        // Flips when the key toggles and stays otherwise. From a windowed start the four keys give
        // true, true, false, false.
        expected = expected != key.toggles;
        EXPECT_EQ(runner().window().isFullscreen(), expected) << SDL_GetKeyName(key.sym);
    }
    // Two of the keys toggle, so the window ends as it began and the next test finds it unchanged.
    EXPECT_EQ(runner().window().isFullscreen(), start);
}

// Within one process the shared window is closed and opened again whenever a test asks for another
// flavour than the one before it.
INSTANTIATE_TEST_SUITE_P(Gl, WindowRunnerTest, testing::Values(GlApi::Es30, GlApi::Core33),
                         enginetest::apiParamName);

}  // namespace
