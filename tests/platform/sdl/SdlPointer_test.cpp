/*
 * Feeds made-up SDL mouse and finger events to the pointer and checks what the input reports after
 * each frame. The frames of a case share one pointer and one input, so what a frame expects
 * depends on those before it. Events are handled as they come, then sampled into the input once a
 * frame, and the change from one sample to the next shows as pressed or released. Positions go in
 * measured from the top left and come out in drawable pixels from the bottom left.
 */
#include "platform/sdl/SdlPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace {
using namespace engine;

// A window of 540 × 960 points drawn at twice the density.
constexpr glm::ivec2 Window{540, 960};
constexpr glm::ivec2 Drawable{1080, 1920};

// The default device 0 stands for a real mouse. SDL marks mouse events it makes up from touches
// with SDL_TOUCH_MOUSEID, and those must be ignored or a finger would count twice.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Finger positions are fractions of the window from its top left, not points. So (0.25, 0.25)
// lands on x = 0.25 * 1080 = 270 and y = 1920 - 0.25 * 1920 = 1440, without the half-point shift a
// mouse position gets.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// What the input shows after a frame's events.
struct Frame {
    // May be empty: the frame is sampled all the same, which is how the release after a quick tap
    // shows up.
    std::vector<SDL_Event> events;
    bool held;
    bool pressed;
    bool released;
    // In drawable pixels from the bottom left.
    glm::vec2 position;
    // Stays 0 for the mouse and 1 while a second finger is down, as only the finger that leads the
    // pointer counts.
    int touches;
};

struct PointerCase {
    std::string name;
    std::vector<Frame> frames;
};

class SdlPointerTest : public testing::TestWithParam<PointerCase> {};

// Whichever takes the pointer first keeps it until it lets go. With finger 4 down, finger 9 can
// press, move and lift without effect: the pointer stays at (540, 0) until finger 4 itself lifts
// at (0.5, 0.5), which moves it to (540, 960) and releases it.
TEST_P(SdlPointerTest, FeedsTheOnePointer) {
    SdlPointer pointer;
    Input input;
    int index = 0;
    for (const Frame& frame : GetParam().frames) {
        // The whole batch goes in before the one sample, so a press and release in the same batch
        // must not cancel out: that frame shows held and pressed, and the next shows released.
        for (const SDL_Event& event : frame.events) pointer.handle(event, Window, Drawable);
        pointer.sampleInto(input);
        SCOPED_TRACE("frame " + std::to_string(index++));
        EXPECT_EQ(input.pointerHeld(), frame.held);
        EXPECT_EQ(input.pressedThisFrame(), frame.pressed);
        EXPECT_EQ(input.releasedThisFrame(), frame.released);
        EXPECT_EQ(input.pointerPosition(), frame.position);
        EXPECT_EQ(input.touchCount(), frame.touches);
    }
}

// Window point (x, y) from the top left lands on drawable pixel centre (2x + 1, 1920 - 2y - 1).
INSTANTIATE_TEST_SUITE_P(
    Events, SdlPointerTest,
    testing::Values(
        PointerCase{"MouseScaledToTheDrawableFromTheBottomLeft",
                    {{{mouseMotion(10, 20)}, false, false, false, {21, 1879}, 0},
                     {{mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)}, true, true, false, {21, 1879}, 0},
                     {{mouseMotion(100, 900)}, true, false, false, {201, 119}, 0},
                     {{mouseButton(SDL_MOUSEBUTTONUP, 100, 900)}, false, false, true, {201, 119}, 0}}},
        PointerCase{"TapWithinOneFrameIsHeldForThatFrame",
                    {{{mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseButton(SDL_MOUSEBUTTONUP, 0, 0)},
                      true,
                      true,
                      false,
                      {1, 1919},
                      0},
                     {{}, false, false, true, {1, 1919}, 0}}},
        PointerCase{"OtherButtonsAndMouseFromTouchAreIgnored",
                    {{{mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
                       mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                       mouseMotion(7, 7, SDL_TOUCH_MOUSEID)},
                      false,
                      false,
                      false,
                      {0, 0},
                      0}}},
        PointerCase{"FirstFingerIsThePointer",
                    {{{finger(SDL_FINGERDOWN, 4, 0.25f, 0.25f)}, true, true, false, {270, 1440}, 1},
                     {{finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 9, 0.8f, 0.8f)},
                      true,
                      false,
                      false,
                      {270, 1440},
                      1},
                     {{finger(SDL_FINGERMOTION, 4, 0.5f, 1.0f)}, true, false, false, {540, 0}, 1},
                     {{finger(SDL_FINGERUP, 9, 0.8f, 0.8f)}, true, false, false, {540, 0}, 1},
                     {{finger(SDL_FINGERUP, 4, 0.5f, 0.5f)}, false, false, true, {540, 960}, 0}}},
        PointerCase{"QuickTapOfAFingerIsStillATouch",
                    {{{finger(SDL_FINGERDOWN, 1, 0.0f, 0.0f), finger(SDL_FINGERUP, 1, 0.0f, 0.0f)},
                      true,
                      true,
                      false,
                      {0, 1920},
                      1},
                     {{}, false, false, true, {0, 1920}, 0}}},
        PointerCase{"AFingerDoesNotTakeOverAHeldMouse",
                    {{{mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
                      true,
                      true,
                      false,
                      {1, 1919},
                      0}}}),
    [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST(SdlPointerTest, LosingFocusLetsGo) {
    SdlPointer pointer;
    Input input;
    pointer.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), Window, Drawable);
    // The input has to see the press first, as a release is a change from one sample to the next.
    pointer.sampleInto(input);
    pointer.release();
    pointer.sampleInto(input);
    EXPECT_TRUE(input.releasedThisFrame());
}

}  // namespace
