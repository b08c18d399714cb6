/*
 * Drives animators through a real scene, frame by frame, and checks transitions, clip time, events
 * and the values that curves write. The fixture owns the scene and records three things: the
 * probe's journal, the captured log lines and the reported transitions. A test prepares its
 * objects, hands a controller to animate() or a single clip to play(), and then steps frames. Most
 * frame lengths are binary fractions such as 0.125 and 0.25, so that clip times add up exactly and
 * boundary cases do not depend on rounding.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/anim/AnimatedField.h"
#include "platform/scene/Probe.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;
using enginetest::Probe;

// A widget-like component exposing two animated values by name.
struct Gauge : ComponentOf<Gauge> {
    static constexpr const char* TypeName = "Gauge";
    float fill = 1.0f;
    float alpha = 1.0f;
    // The result says whether the name was taken. With two gauges on one object, the first to
    // return true keeps the value from reaching the second, so an unknown name must return false
    // and change nothing.
    bool setAnimatedValue(std::string_view property, float value) override {
        if (property == "fillAmount")
            fill = value;
        else if (property == "color.a")
            alpha = value;
        else
            return false;
        return true;
    }
};

// Returned as non-const so that a test can still add curves and events; the animator only gets a
// pointer to const.
std::shared_ptr<AnimationClip> clipOf(const std::string& name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Passes no mode, so each curve gets the default of its property: "active" steps while positions,
// rotations, scales and component values are interpolated.
AnimationCurve curveOf(const std::string& path, const std::string& property,
                       std::vector<AnimationCurve::Key> keys) {
    AnimationCurve curve(path, property);
    for (const auto& key : keys) curve.addKey(key.time, key.value);
    return curve;
}

// The screens of the menu: Main -Play-> Game -GameOver-> Over -Return-> Main, Retry back to Game.
std::shared_ptr<AnimatorController> menuController() {
    auto controller = std::make_shared<AnimatorController>("Menu");
    for (const char* trigger : {"Play", "GameOver", "Retry", "Return"}) controller->addTrigger(trigger);
    // No transition uses this bool. It gives the misuse test a name that exists but is not a
    // trigger.
    controller->addBool("Pressed");
    // No start state is named anywhere; the tests rely on the first one added, Main, being entered
    // at the start.
    for (const char* state : {"Main", "Game", "Over"}) controller->addState(state);
    controller->addTransition("Main", "Game", {{"Play"}});
    controller->addTransition("Game", "Over", {{"GameOver"}});
    controller->addTransition("Over", "Game", {{"Retry"}});
    // Any state includes Main, so a Return set while in Main is used up by a transition back into
    // Main instead of waiting for a later state.
    controller->addTransition(AnimatorController::AnyState, "Main", {{"Return"}});
    return controller;
}

// Fixture around one object, "Menu", that carries a Probe. Objects and components a test needs
// from the start are added before animate() or play(), because both of these begin the scene.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the previous one back; otherwise
        // later log lines would be written into a destroyed object.
        previousSink_ = Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        probe.journal = &journal;
    }
    void TearDown() override { Log::setSink(previousSink_); }

    Animator& animate(std::shared_ptr<const AnimatorController> controller) {
        animator = &root.AddComponent<Animator>(std::move(controller));
        // Installed before the scene begins, so that no transition is missed. The names arrive as
        // views, so they are copied into strings that remain valid after the callback returns.
        animator->onTransition = [this](const Animator&, std::string_view from, std::string_view to,
                                        std::string_view reason) {
            transitions.emplace_back(std::string(from), std::string(to), std::string(reason));
        };
        scene.begin();
        // Removes what the probe noted at the beginning, leaving the journal to the test's own
        // frames.
        journal.clear();
        return *animator;
    }
    // One state playing the clip, so curves and events can be checked on their own.
    Animator& play(std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1.0f) {
        // The controller is local and is released on return, so afterwards the animator is what
        // keeps it and its clip alive.
        auto controller = std::make_shared<AnimatorController>("Single");
        controller->addState("Clip", std::move(clip), stateSpeed);
        return animate(controller);
    }
    void frames(int count, float delta) {
        for (int i = 0; i < count; ++i) scene.frame(delta);
    }
    // Matches any part of any captured line, so tests can look for the telling words without
    // fixing the whole message.
    bool logged(const std::string& part) const {
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are initialized in the order of declaration and each of these four uses the one
    // before it: the scene needs the services, the object needs the scene, and the probe needs the
    // object.
    Services services;
    Scene scene{services};
    SceneObject& root = scene.CreateObject("Menu");
    Probe& probe = root.AddComponent<Probe>();
    Animator* animator = nullptr;
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
    // From, to and reason of each transition, in the order reported.
    std::vector<std::tuple<std::string, std::string, std::string>> transitions;
    Log::Sink previousSink_;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    Animator& menu = animate(menuController());
    menu.SetTrigger("Return");  // nothing leaves Main on Return but the any-state transition into Main itself
    menu.SetTrigger("GameOver");
    // Both triggers are set, but only Return has a transition that applies in Main, so only Return
    // is consumed.
    scene.frame(0.1f);
    EXPECT_TRUE(menu.isInState("Main"));
    EXPECT_FALSE(menu.isTriggerSet("Return")) << "taken from any state, back into Main";
    EXPECT_TRUE(menu.isTriggerSet("GameOver")) << "no transition out of Main uses it";

    menu.SetTrigger("Play");
    scene.frame(0.1f);
    EXPECT_TRUE(menu.isInState("Game"));
    EXPECT_FALSE(menu.isTriggerSet("Play"));
    // Over is reached a frame after Game although GameOver was already set, because one frame
    // takes at most one transition.
    scene.frame(0.1f);
    EXPECT_TRUE(menu.isInState("Over")) << "the GameOver set long before is still waiting";
    EXPECT_FALSE(menu.isTriggerSet("GameOver"));
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsIt) {
    Animator& menu = animate(menuController());
    menu.SetTrigger("Play");
    menu.ResetTrigger("Play");
    // Several frames, so that a trigger that was merely delayed would show as well.
    frames(3, 0.1f);
    EXPECT_TRUE(menu.isInState("Main"));
}

TEST_F(AnimatorTest, InactiveAnimatorKeepsItsStateAndTriggersAndDoesNotAdvance) {
    Animator& menu = animate(menuController());
    menu.SetTrigger("Play");
    scene.frame(0.1f);
    const double timeInGame = menu.stateTime();
    root.SetActive(false);
    // Setting a trigger works while the object is inactive; it is only acted on once frames reach
    // the animator again.
    menu.SetTrigger("GameOver");
    frames(5, 0.1f);
    EXPECT_TRUE(menu.isInState("Game"));
    EXPECT_TRUE(menu.isTriggerSet("GameOver"));
    // Compared exactly, because five skipped frames must leave the time untouched rather than
    // nearly the same.
    EXPECT_EQ(menu.stateTime(), timeInGame);
    root.SetActive(true);
    scene.frame(0.1f);
    EXPECT_TRUE(menu.isInState("Over"));
}

struct BoolCase {
    const char* name;
    bool pressed;
    bool fill;
    const char* state;
    // Whether Fill is still pending after the frame: true only where it was set but the transition
    // that uses it could not be taken.
    bool fillStillSet;
    friend void PrintTo(const BoolCase& c, std::ostream* out) { *out << c.name; }
};

class AnimatorBoolTest : public AnimatorTest, public ::testing::WithParamInterface<BoolCase> {};

// Up -Fill and Pressed-> Full comes first; Up -Pressed-> Down; Down -not Pressed-> Up.
TEST_P(AnimatorBoolTest, EveryConditionMustHoldAndOnlyATakenTransitionConsumes) {
    auto controller = std::make_shared<AnimatorController>("Block");
    controller->addTrigger("Fill");
    controller->addBool("Pressed");
    for (const char* state : {"Up", "Down", "Full"}) controller->addState(state);
    // Has to be added before the transition to Down. When Fill and Pressed are both set, both
    // transitions out of Up hold, and the earlier one wins.
    controller->addTransition("Up", "Full", {{"Fill"}, {"Pressed", true}});
    controller->addTransition("Up", "Down", {{"Pressed", true}});
    controller->addTransition("Down", "Up", {{"Pressed", false}});
    Animator& block = animate(controller);

    const BoolCase& c = GetParam();
    block.SetBool("Pressed", c.pressed);
    if (c.fill) block.SetTrigger("Fill");
    scene.frame(0.1f);
    EXPECT_EQ(block.currentState(), c.state);
    EXPECT_EQ(block.isTriggerSet("Fill"), c.fillStillSet);
    EXPECT_EQ(block.GetBool("Pressed"), c.pressed) << "a bool is never consumed";

    // Releasing the button brings Down back to Up. Full has no transition out and stays, and a
    // Fill still pending in Up does nothing without Pressed.
    block.SetBool("Pressed", false);
    frames(2, 0.1f);
    EXPECT_EQ(block.currentState(), std::string(c.state) == "Full" ? "Full" : "Up");
}

// FillWithoutPress is the case that shows partial matches consume nothing: Fill holds, Pressed
// does not, so the state stays Up and the trigger stays set.
INSTANTIATE_TEST_SUITE_P(Conditions, AnimatorBoolTest,
                         ::testing::Values(BoolCase{"Neither", false, false, "Up", false},
                                           BoolCase{"PressedOnly", true, false, "Down", false},
                                           BoolCase{"FillWithoutPress", false, true, "Up", true},
                                           BoolCase{"FillAndPressed", true, true, "Full", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExitCase {
    const char* name;
    float speed;
    float stateSpeed;
    int leavingFrame;  // the frame after the one in which half the clip has played
    friend void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }
};

class AnimatorExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

// The fraction reached at the end of one frame is acted on in the next, so the loop checks that
// Intro is still current in every frame before the leaving one.
TEST_P(AnimatorExitTimeTest, LeavesOnceTheFractionHasPlayed) {
    const ExitCase& c = GetParam();
    auto controller = std::make_shared<AnimatorController>("Exit");
    controller->addState("Intro", clipOf("Intro", 1.0f), c.stateSpeed);
    controller->addState("Idle");
    // The empty condition list makes time the only requirement. The 0.5 is a fraction of the clip,
    // which is one second long here.
    controller->addTransition("Intro", "Idle", {}, 0.5f);
    Animator& exit = animate(controller);
    exit.speed = c.speed;
    for (int frame = 1; frame < c.leavingFrame; ++frame) {
        scene.frame(0.125f);
        ASSERT_TRUE(exit.isInState("Intro")) << "frame " << frame;
    }
    scene.frame(0.125f);
    EXPECT_TRUE(exit.isInState("Idle"));
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(std::get<2>(transitions[0]), "exit time 0.5");
}

// The animator's speed and the state's speed multiply. Normal plays 0.125 a frame, reaches 0.5 in
// frame 4 and leaves in 5; FactorTwo plays 0.25, reaches it in 2 and leaves in 3; SlowState plays
// 0.0625, reaches it in 8 and leaves in 9. In the last case 0.5 times 2 gives the normal pace
// again.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorExitTimeTest,
                         ::testing::Values(ExitCase{"Normal", 1.0f, 1.0f, 5},
                                           ExitCase{"FactorTwo", 2.0f, 1.0f, 3},
                                           ExitCase{"SlowState", 1.0f, 0.5f, 9},
                                           ExitCase{"FactorAndStateCancel", 0.5f, 2.0f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameters set long before the exit time and left alone since: the timed transitions still wait
// their turn behind the untimed ones, any-state ones first, and the first that holds is taken.
TEST_F(AnimatorTest, ConditionsMetEarlyStillLeaveAtTheExitTimeInOrder) {
    auto controller = std::make_shared<AnimatorController>("Wait");
    controller->addBool("Ready");
    controller->addBool("Never");
    controller->addState("Intro", clipOf("Intro", 1.0f));
    for (const char* state : {"Early", "Late", "Any"}) controller->addState(state);
    // In frame 5 the clip stands at 0.5. This untimed transition and the any-state one come first
    // but fail on Never, which is still false; Late waits for 0.75; so the last one added is
    // taken, as its reason text confirms.
    controller->addTransition("Intro", "Early", {{"Never"}});
    controller->addTransition("Intro", "Late", {{"Ready"}}, 0.75f);
    controller->addTransition(AnimatorController::AnyState, "Any", {{"Never"}}, 0.5f);
    controller->addTransition("Intro", "Early", {{"Ready"}}, 0.5f);
    Animator& wait = animate(controller);
    wait.SetBool("Ready", true);
    for (int frame = 1; frame <= 4; ++frame) {
        scene.frame(0.125f);
        ASSERT_TRUE(wait.isInState("Intro")) << "frame " << frame;
    }
    scene.frame(0.125f);
    EXPECT_TRUE(wait.isInState("Early"));
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(std::get<2>(transitions[0]), "Ready is true, exit time 0.5");
}

TEST_F(AnimatorTest, OneTransitionPerFrameAndEachIsReported) {
    auto controller = std::make_shared<AnimatorController>("Chain");
    controller->addTrigger("Go");
    for (const char* state : {"A", "B", "C"}) controller->addState(state);
    controller->addTransition("A", "B", {{"Go"}});
    // With neither condition nor exit time this holds as soon as B is current, so staying in B for
    // the rest of that frame is due to the limit of one transition a frame alone.
    controller->addTransition("B", "C", {});
    Animator& chain = animate(controller);
    chain.SetTrigger("Go");
    scene.frame(0.1f);
    EXPECT_TRUE(chain.isInState("B"));
    scene.frame(0.1f);
    EXPECT_TRUE(chain.isInState("C"));
    // Play switches at once, without a frame and without any transition from C to A, yet it is
    // reported like the others, with "Play" as the reason.
    chain.Play("A");
    EXPECT_TRUE(chain.isInState("A"));
    using Step = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(transitions,
              (std::vector<Step>{{"A", "B", "trigger Go"}, {"B", "C", "no condition"}, {"C", "A", "Play"}}));
}

struct EventCase {
    const char* name;
    float length;
    bool loop;
    // Clip times in seconds, each of which gets one "Tick" event.
    std::vector<float> eventTimes;
    float speed;
    float stateSpeed;
    int frames;
    float delta;
    int expectedTicks;
    friend void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresOncePerCrossing) {
    const EventCase& c = GetParam();
    auto clip = clipOf("Clip", c.length, c.loop);
    for (const float time : c.eventTimes) clip->addEvent(time, "Tick");
    // The speed is set after the scene has begun but before its first frame, so it applies to all
    // the time that is played.
    play(clip, c.stateSpeed).speed = c.speed;
    frames(c.frames, c.delta);
    EXPECT_EQ(probe.ticks, c.expectedTicks);
}

// Ten frames of 0.25 play 2.5 s. A looping event at 0.5 is crossed at 0.5, 1.5 and 2.5, so 3
// ticks; one at 0 fires on entry and at wraps 1 and 2, also 3. Events at both ends over 2 s give
// the entry plus two at each of two wraps, 5. The last two cases use a single frame: 0.25 s over a
// 0.125 s clip is two loops and two ticks, while over 0.03125 s it would be eight, but only three
// are played.
INSTANTIATE_TEST_SUITE_P(
    Crossings, AnimatorEventTest,
    ::testing::Values(EventCase{"OnceWithoutLoop", 1.0f, false, {0.5f}, 1.0f, 1.0f, 10, 0.25f, 1},
                      EventCase{"AtZeroOnEntry", 1.0f, false, {0.0f}, 1.0f, 1.0f, 10, 0.25f, 1},
                      EventCase{"AgainOnEachWrap", 1.0f, true, {0.5f}, 1.0f, 1.0f, 10, 0.25f, 3},
                      EventCase{"AtZeroOnEntryAndEachWrap", 1.0f, true, {0.0f}, 1.0f, 1.0f, 10, 0.25f, 3},
                      EventCase{"AtStartAndEndOfALoop", 1.0f, true, {0.0f, 1.0f}, 1.0f, 1.0f, 8, 0.25f, 5},
                      EventCase{"SpeedFactorDoubles", 1.0f, true, {0.5f}, 2.0f, 1.0f, 10, 0.25f, 5},
                      EventCase{"FactorTimesStateSpeed", 1.0f, true, {0.5f}, 2.0f, 0.5f, 10, 0.25f, 3},
                      EventCase{"FrozenAtZeroSpeed", 1.0f, true, {0.5f}, 0.0f, 1.0f, 10, 0.25f, 0},
                      EventCase{"FrozenStillEntersAtZero", 1.0f, true, {0.0f}, 0.0f, 1.0f, 10, 0.25f, 1},
                      EventCase{"OneFrameSpanningTwoLoops", 0.125f, true, {0.0625f}, 1.0f, 1.0f, 1, 0.25f, 2},
                      EventCase{
                          "BoundedToThreeLoopsAFrame", 0.03125f, true, {0.015625f}, 1.0f, 1.0f, 1, 0.25f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, SpeedZeroFreezesTimeAndCurves) {
    auto clip = clipOf("Slide", 1.0f);
    clip->addCurve(curveOf("", "position.x", {{0.0f, 0.0f}, {1.0f, 4.0f}}));
    clip->addEvent(0.75f, "Tick");
    Animator& slide = play(clip);
    frames(2, 0.25f);
    // Time stands at 0.5 here, so x is 2 and the event at 0.75 is still ahead. The frozen frames
    // must neither move x nor fire it.
    slide.speed = 0.0f;
    frames(4, 0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 2.0f);
    EXPECT_EQ(slide.stateTime(), 0.5);
    EXPECT_EQ(probe.ticks, 0);
    slide.speed = 1.0f;
    // Playback continues from 0.5 to 0.75, which gives x = 3 and lands exactly on the event.
    scene.frame(0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 3.0f);
    EXPECT_EQ(probe.ticks, 1);
}

TEST_F(AnimatorTest, CurvesKeyTransformsActiveFlagsAndComponentValuesBelowTheObject) {
    SceneObject& child = scene.CreateObject("Panel", &root);
    SceneObject& grandchild = scene.CreateObject("Clock", &child);
    Gauge& gauge = grandchild.AddComponent<Gauge>();
    // No curve keys this 30 degree turn about x. It is there to show that keying rotation.z leaves
    // the other angles as they were.
    child.localRotation = glm::quat(glm::radians(glm::vec3(30.0f, 0.0f, 0.0f)));
    auto clip = clipOf("Show", 1.0f);
    clip->addCurve(curveOf("", "position.x", {{0.0f, 0.0f}, {1.0f, 4.0f}}));
    clip->addCurve(curveOf("Panel", "rotation.z", {{0.0f, 0.0f}, {1.0f, 180.0f}}));
    clip->addCurve(curveOf("Panel", "scale.y", {{0.0f, 1.0f}, {1.0f, 3.0f}}));
    clip->addCurve(curveOf("Panel/Clock", "active", {{0.0f, 0.0f}, {0.5f, 1.0f}}));
    clip->addCurve(curveOf("Panel/Clock", "fillAmount", {{0.0f, 1.0f}, {1.0f, 0.0f}}));
    clip->addCurve(curveOf("Panel/Clock", "color.a", {{0.0f, 0.0f}, {0.5f, 1.0f}}));
    play(clip);

    const auto expectRotation = [&](float z) {
        const glm::quat expected = glm::quat(glm::radians(glm::vec3(30.0f, 0.0f, z)));
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared: it is near 1 when the rotations agree, whatever the sign.
        EXPECT_NEAR(std::abs(glm::dot(child.localRotation, expected)), 1.0f, 1e-5f)
            << "z " << z << ", x kept at 30";
    };
    // A quarter of the way in: x is 4 * 0.25, z is 180 * 0.25, scale goes from 1 towards 3 and is
    // 1.5, and alpha is halfway to its key at 0.5.
    scene.frame(0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 1.0f);
    expectRotation(45.0f);
    EXPECT_FLOAT_EQ(child.localScale.y, 1.5f);
    EXPECT_FALSE(grandchild.activeSelf());
    // The clock is inactive at this moment, yet its gauge still receives values: being switched
    // off does not stop an object from being keyed.
    EXPECT_FLOAT_EQ(gauge.fill, 0.75f);
    EXPECT_FLOAT_EQ(gauge.alpha, 0.5f);

    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 3.0f);
    expectRotation(135.0f);
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_FLOAT_EQ(gauge.fill, 0.25f);

    // Six frames make 1.5 s, half a second past the end of the clip.
    frames(3, 0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 4.0f) << "a clip that does not loop holds its last pose";
    EXPECT_FLOAT_EQ(gauge.fill, 0.0f);
    // An empty log means that each of the six curves found its target.
    EXPECT_TRUE(logLines.empty());
}

// A component naming its values by field: the animator writes the field itself, every frame, so a
// value the game changed meanwhile is put back even while the clip holds its last pose.
struct Dial : ComponentOf<Dial> {
    static constexpr const char* TypeName = "Dial";
    glm::vec4 tint{1.0f};
    // Exposes the channels of tint, such as "tint.g", one float at a time. The test below also
    // reaches them through the inherited setAnimatedValue, which refuses a name without a matching
    // channel.
    float* animatedField(std::string_view property) override {
        return AnimatedField::channel(property, "tint", tint);
    }
};

TEST_F(AnimatorTest, AHeldPoseIsWrittenAgainOverTheGamesOwnChanges) {
    Dial& dial = root.AddComponent<Dial>();
    auto clip = clipOf("Fade", 0.5f);
    clip->addCurve(curveOf("", "tint.a", {{0.0f, 1.0f}, {0.5f, 0.25f}}));
    // A single key gives a constant, so green is held at 0.5 for the whole clip.
    clip->addCurve(curveOf("", "tint.g", {{0.0f, 0.5f}}));
    play(clip);
    frames(4, 0.25f);
    EXPECT_EQ(dial.tint, glm::vec4(1.0f, 0.5f, 1.0f, 0.25f));
    // Clears all four channels after the half-second clip has ended. Only green and alpha have
    // curves, so red and blue must stay 0.
    dial.tint = glm::vec4(0.0f);
    scene.frame(0.25f);
    EXPECT_EQ(dial.tint, glm::vec4(0.0f, 0.5f, 0.0f, 0.25f)) << "only the keyed channels come back";
    EXPECT_TRUE(dial.setAnimatedValue("tint.b", 0.75f));
    EXPECT_FALSE(dial.setAnimatedValue("tint.q", 0.75f));
    EXPECT_EQ(dial.tint.b, 0.75f);
}

// An event of the clip being played gives the animator another state machine: the old one, held by
// nothing else, must outlive the round that plays it, and the new one plays from the next frame.
struct Swapper : ComponentOf<Swapper> {
    static constexpr const char* TypeName = "Swapper";
    Animator* animator = nullptr;
    // The replacement, kept here until the event calls Swap.
    std::shared_ptr<const AnimatorController> next;
    void Swap() { animator->setController(std::move(next)); }
    const OperationTable& operations() const override {
        static const OperationTable table = OperationsOf<Swapper>().op("Swap", &Swapper::Swap);
        return table;
    }
};

TEST_F(AnimatorTest, AnEventThatReplacesTheControllerEndsItsRound) {
    auto first = clipOf("First", 1.0f);
    first->addCurve(curveOf("", "position.x", {{0.0f, 0.0f}, {1.0f, 4.0f}}));
    // Both events are due at the same time and Swap was added first, so Tick would follow in the
    // same round if the swap did not end it.
    for (const char* operation : {"Swap", "Tick"}) first->addEvent(0.25f, operation);
    auto second = clipOf("Second", 1.0f);
    second->addCurve(curveOf("", "position.y", {{0.0f, 0.0f}, {1.0f, 8.0f}}));
    Swapper& swapper = root.AddComponent<Swapper>();
    auto next = std::make_shared<AnimatorController>("Next");
    next->addState("Second", second);
    swapper.next = std::move(next);
    // The clip is moved in and play() keeps no reference, so the animator alone holds the old
    // controller and clip when Swap runs. The swapper needs its pointer before the first frame,
    // which already fires the event.
    swapper.animator = &play(std::move(first));
    scene.frame(0.25f);
    EXPECT_EQ(animator->currentState(), "Second");
    EXPECT_EQ(probe.ticks, 0) << "the round ended with the swap";
    // The first clip had written its curve for this frame, 4 * 0.25, before its event replaced the
    // controller.
    EXPECT_FLOAT_EQ(root.localPosition.x, 1.0f);
    // The new state starts from zero in this frame: y is 8 * 0.25, where time carried over from
    // the swap would have given 4. Nothing keys x any more, so it keeps its value.
    scene.frame(0.25f);
    EXPECT_FLOAT_EQ(root.localPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 1.0f);
}

// A change of the hierarchy that makes the path "Panel" name another object, or none.
struct RebindCase {
    const char* change;
    // True when the change destroys the old panel, in which case the test must not read it through
    // its reference again.
    bool removesOld;
    // Makes the change and returns the object the path names afterwards, or null if there is none.
    std::function<SceneObject*(Scene& scene, SceneObject& root, SceneObject& panel)> apply;  // the new target
};

class AnimatorRebindTest : public AnimatorTest, public ::testing::WithParamInterface<RebindCase> {};

TEST_P(AnimatorRebindTest, CurvesKeyWhatTheirPathNamesNow) {
    SceneObject& panel = scene.CreateObject("Panel", &root);
    auto clip = clipOf("Slide", 1.0f);
    clip->addCurve(curveOf("Panel", "position.x", {{0.0f, 0.0f}, {1.0f, 4.0f}}));
    play(clip);
    // The first frame makes the curve write to the original panel, so the change that follows has
    // to redirect a target already in use.
    scene.frame(0.25f);
    ASSERT_FLOAT_EQ(panel.localPosition.x, 1.0f);
    SceneObject* now = GetParam().apply(scene, root, panel);
    // The clip is at 0.5 now, so x should be 2 on whatever the path names. An old panel that was
    // only moved or renamed keeps the 1 from the first frame.
    scene.frame(0.25f);
    if (now) {
        EXPECT_FLOAT_EQ(now->localPosition.x, 2.0f) << GetParam().change;
    }
    if (now != &panel && !GetParam().removesOld) {
        EXPECT_FLOAT_EQ(panel.localPosition.x, 1.0f) << GetParam().change << ": the old target is left alone";
    }
    // Checks both directions: a report when the path names nothing, and silence when a new target
    // was found.
    EXPECT_EQ(logged("no such object"), now == nullptr) << GetParam().change;
}

// Cases are named by index because the descriptions contain spaces and commas, which test names
// may not.
INSTANTIATE_TEST_SUITE_P(
    Changes, AnimatorRebindTest,
    ::testing::Values(RebindCase{"nothing", false,
                                 [](Scene&, SceneObject&, SceneObject& panel) { return &panel; }},
                      RebindCase{"replaced by a new object of the name", true,
                                 [](Scene& scene, SceneObject& root, SceneObject& panel) {
                                     scene.Destroy(panel);
                                     // A frame of zero length completes the removal without moving
                                     // the clip on, so the expected value of 2 holds for this case
                                     // too.
                                     scene.frame(0.0f);  // removed at the frame's end
                                     return &scene.CreateObject("Panel", &root);
                                 }},
                      RebindCase{"moved away and another moved in", false,
                                 [](Scene& scene, SceneObject& root, SceneObject& panel) {
                                     SceneObject& other = scene.CreateObject("Panel");
                                     panel.SetParent(nullptr);
                                     other.SetParent(&root);
                                     return &other;
                                 }},
                      RebindCase{"renamed, and another renamed to it", false,
                                 [](Scene& scene, SceneObject& root, SceneObject& panel) {
                                     SceneObject& other = scene.CreateObject("Spare", &root);
                                     // The old holder gives up the name before the other object
                                     // takes it, so at no moment do two children of the root share
                                     // it.
                                     panel.rename("Away");
                                     other.rename("Panel");
                                     return &other;
                                 }},
                      RebindCase{"moved away", false,
                                 [](Scene&, SceneObject&, SceneObject& panel) -> SceneObject* {
                                     panel.SetParent(nullptr);
                                     return nullptr;
                                 }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AnimatorTest, AComponentValueGoesToTheNextTakerOnceTheFirstIsRemoved) {
    SceneObject& panel = scene.CreateObject("Panel", &root);
    Gauge& first = panel.AddComponent<Gauge>();
    Gauge& second = panel.AddComponent<Gauge>();
    auto clip = clipOf("Fill", 1.0f);
    clip->addCurve(curveOf("Panel", "fillAmount", {{0.0f, 0.0f}, {1.0f, 8.0f}}));
    play(clip);
    scene.frame(0.25f);
    // The curve reaches 8 * 0.25 = 2 on the first gauge, while the second keeps its initial 1.
    ASSERT_FLOAT_EQ(first.fill, 2.0f);
    ASSERT_FLOAT_EQ(second.fill, 1.0f) << "untouched: the first took it";
    scene.Destroy(first);
    scene.frame(0.25f);  // still offered to the first until it is removed at the frame's end
    EXPECT_FLOAT_EQ(second.fill, 1.0f);
    scene.frame(0.25f);
    // Three frames have played, so the value is 8 * 0.75 = 6. The 4 of the frame before went to
    // the first gauge and is not made up for.
    EXPECT_FLOAT_EQ(second.fill, 6.0f);
}

TEST_F(AnimatorTest, ACopiedAnimatorKeysTheCopy) {
    auto clip = clipOf("Slide", 1.0f);
    clip->addCurve(curveOf("", "position.x", {{0.0f, 0.0f}, {1.0f, 4.0f}}));
    Animator& original = play(clip);
    scene.frame(0.25f);
    // Copied in mid-clip, so the copy takes over the time of 0.25 and the normal speed. Only then
    // is the original stopped, which keeps the two apart in the next frame.
    SceneObject& copy = scene.Instantiate(root);
    original.speed = 0.0f;
    scene.frame(0.25f);
    // The copy moves on from 0.25 to 0.5, so x is 2; starting afresh would give 1. The root
    // staying at 1 shows that the copied animator does not write to the object it was copied from.
    EXPECT_FLOAT_EQ(copy.localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(root.localPosition.x, 1.0f);
}

TEST_F(AnimatorTest, MissingCurveTargetIsReportedOncePerEntryAndTheRestStillPlays) {
    auto clip = clipOf("Broken", 1.0f, true);
    clip->addCurve(curveOf("Gone", "position.x", {{0.0f, 5.0f}}));
    clip->addCurve(curveOf("", "fillAmount", {{0.0f, 5.0f}}));  // nothing on the object takes it
    clip->addCurve(curveOf("", "position.y", {{0.0f, 2.0f}}));
    Animator& broken = play(clip);
    // Five frames of 0.1 s stay within the first loop of the clip, and the two curves without a
    // target still add only one line between them.
    frames(5, 0.1f);
    EXPECT_FLOAT_EQ(root.localPosition.y, 2.0f);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("'Gone'"), std::string::npos) << logLines[0];
    // Playing the state that is already current enters it again, which allows the problem to be
    // reported once more.
    broken.Play("Clip");
    scene.frame(0.1f);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(AnimatorTest, FailingEventIsLoggedAndTheNextEventStillRuns) {
    auto clip = clipOf("Pop", 1.0f);
    // All three events fall on the same moment and run in the order added: the first throws, the
    // second names an operation that nothing on the object has, and the third must still reach the
    // probe.
    clip->addEvent(0.5f, "Fail");
    clip->addEvent(0.5f, "Nowhere");
    clip->addEvent(0.5f, "Note", std::string("after"));
    play(clip);
    frames(4, 0.25f);
    EXPECT_EQ(journal, std::vector<std::string>{"probe.after"});
    // The message names the component, its object, the operation and the cause, so a failing event
    // can be traced from the log alone.
    EXPECT_TRUE(logged("Probe on 'Menu' Fail: deliberate"));
    EXPECT_TRUE(logged("has operation 'Nowhere'"));
}

TEST_F(AnimatorTest, EventThatChangesTheStateEndsTheRound) {
    auto clip = clipOf("Hit", 1.0f);
    clip->addEvent(0.5f, "Play", std::string("Rest"));  // the animator's own operation
    // Due at the same moment as the Play event but added after it, so it belongs to a round that
    // has already ended when the state changes.
    clip->addEvent(0.5f, "Tick");
    auto controller = std::make_shared<AnimatorController>("Hitting");
    controller->addState("Hit", clip);
    controller->addState("Rest");
    Animator& hit = animate(controller);
    // The events are due in the second frame; the third shows that Tick is not made up for later.
    frames(3, 0.25f);
    EXPECT_TRUE(hit.isInState("Rest"));
    EXPECT_EQ(probe.ticks, 0);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsAreFaults) {
    Animator& menu = animate(menuController());
    // Covers unknown parameters and states, a bool used as a trigger, a trigger used as a bool,
    // and an animator without a controller. Each call is wrapped in a function so that the loop
    // can expect its throw separately and name the index that failed.
    const std::vector<std::function<void()>> misuses = {
        [&] { menu.SetTrigger("Nope"); },         [&] { menu.SetTrigger("Pressed"); },
        [&] { menu.SetBool("Play", true); },      [&] { (void)menu.GetBool("Nope"); },
        [&] { (void)menu.isInState("Nowhere"); }, [&] { menu.Play("Nowhere"); },
        [&] { Animator().SetTrigger("Play"); },
    };
    for (std::size_t i = 0; i < misuses.size(); ++i) EXPECT_THROW(misuses[i](), Fault) << "misuse " << i;
}

}  // namespace
