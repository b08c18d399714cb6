/*
 * Boots headless runners on a tiny scene inside a temporary folder and checks what scripts do to
 * them. The scene journals the pointer frame by frame and registers a few named targets. Each
 * parameterised suite boots a fresh runner, plays one script and compares frame counts, pointer
 * journal, failure text or clock. The single tests cover dumps, snapshot sections, options, the
 * event log, failed boots and the lock on the data folder. A runner has to boot before it plays a
 * script; boot and play both return an empty optional on success and the reason otherwise.
 */
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "automation/ScriptParser.h"
#include "content/GameHost.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Physics.h"
#include "platform/render/Camera.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace holdfast;

// Writes down what the game saw of the pointer in each frame.
struct InputJournal : engine::ComponentOf<InputJournal> {
    static constexpr const char* TypeName = "InputJournal";
    // Points at the fixture's vector and must be set before the first frame, because Update writes
    // through it unchecked.
    std::vector<std::string>* frames = nullptr;

    void Update() override {
        const engine::Input& input = *scene().services().input;
        // The press and release edges are asked before the held state, so a frame with an edge is
        // journalled as that edge even if the pointer also counts as held.
        const char* state = input.pressedThisFrame()    ? "press"
                            : input.releasedThisFrame() ? "release"
                            : input.pointerHeld()       ? "held"
                                                        : "idle";
        std::ostringstream line;
        line << state << ' ' << input.pointerPosition().x << ',' << input.pointerPosition().y;
        frames->push_back(line.str());
    }
};

// Logs one line as the scene starts, which gives the event-log test a line that comes from the
// game rather than from the test.
struct Greeter : engine::ComponentOf<Greeter> {
    static constexpr const char* TypeName = "Greeter";
    void Start() override { engine::Log::line("hello from the scene"); }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Static game state outlives a runner within the process, so it is reset after each test to
    // keep one from influencing the next.
    void TearDown() override { holdfast::GameHost::resetStatics(); }

    // Data and assets both lie in the test's own temporary folder, so saved preferences do not
    // carry over from one test to another.
    LaunchOptions options() const {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = folder / "data";
        o.assets = folder.path();
        return o;
    }

    // A scene that journals the pointer and names a few targets: Btn at 50,60, hidden (never on
    // screen), mover (ten pixels further right each frame).
    HeadlessRunner::SceneBuilder tinyScene() {
        // The builder captures the fixture, so it must run while the fixture is alive.
        return [this](engine::Scene& scene) {
            scene.CreateObject("journal").AddComponent<InputJournal>().frames = &frames;
            auto& targets = scene.services().automation->targets;
            targets.add("Btn", [] { return std::optional<glm::vec2>({50.0f, 60.0f}); });
            targets.add("hidden", [] { return std::optional<glm::vec2>(); });
            // The position is worked out anew at each lookup from the current frame count: 20,0 in
            // frame 2 and 30,0 in frame 3. This is what lets the follow lines show that they track
            // a moving target.
            targets.add("mover", [&scene] {
                return std::optional<glm::vec2>({10.0f * static_cast<float>(scene.frameCount()), 0.0f});
            });
        };
    }

    // Takes the options by value and moves them into the runner. A failed boot is reported with
    // EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<HeadlessRunner> boot(LaunchOptions o) {
        auto runner = std::make_unique<HeadlessRunner>(std::move(o), tinyScene());
        const auto error = runner->boot();
        EXPECT_FALSE(error) << *error;
        return runner;
    }
    std::unique_ptr<HeadlessRunner> boot() { return boot(options()); }

    // Parses under the name s.hf, which is why the expected failures begin with "s.hf:" and a line
    // number. Returns nothing when the script ran to its end, otherwise the failure. Playing again
    // on the same runner continues from the frame it had reached.
    static std::optional<std::string> play(HeadlessRunner& runner, const std::string& text) {
        const auto parsed = ScriptParser::parse(text, "s.hf");
        EXPECT_TRUE(parsed.ok()) << parsed.errors.front();
        return runner.run(parsed.script);
    }

    // The runners are locals of the test bodies, so they are destroyed before this folder and the
    // journal.
    enginetest::TempFolder folder;
    std::vector<std::string> frames;
};

// A script and the number of frames it must take in all.
struct Timing {
    std::string script;
    std::int64_t frames;
};

class ScriptTiming : public HeadlessRunnerTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(ScriptTiming, RunsFramesOfASixtiethUntilTheGameTimeHasPassed) {
    auto runner = boot();
    EXPECT_FALSE(play(*runner, GetParam().script));
    EXPECT_EQ(runner->scene().frameCount(), GetParam().frames);
    // Time is compared with a tolerance, since it need not add up exactly in sixtieths.
    EXPECT_NEAR(runner->scene().time(), static_cast<double>(GetParam().frames) / 60.0, 1e-5);
}

// A wait that is no whole number of frames rounds up: 0.01 s is 0.6 of a frame and takes 1. The
// mixed script takes 2 + 6 + 0 = 8, and comments or blank lines take none.
INSTANTIATE_TEST_SUITE_P(Runner, ScriptTiming,
                         ::testing::Values(Timing{"wait 1", 60}, Timing{"wait 0.5", 30}, Timing{"wait 0", 0},
                                           Timing{"wait 0.01", 1}, Timing{"wait 10", 600},
                                           Timing{"frames 7", 7}, Timing{"frames 2\nwait 0.1\nframes 0", 8},
                                           Timing{"# only words\n\n", 0}));

struct Pointing {
    std::string script;
    std::vector<std::string> frames;  // what the game saw, frame by frame
};

class PointerLines : public HeadlessRunnerTest, public ::testing::WithParamInterface<Pointing> {};

TEST_P(PointerLines, ReachTheGameOneChangeAFrame) {
    auto runner = boot();
    EXPECT_FALSE(play(*runner, GetParam().script));
    // Comparing whole journals also catches a surplus frame, not just a wrong position.
    EXPECT_EQ(frames, GetParam().frames);
}

// Each pointer line costs a frame for each change it makes. A second down while the pointer is
// held first releases at the old place, so "down 10,20" and "down Btn" take three frames. In the
// follow row the pointer tracks the mover to 40,0 in frame 4, and the release in frame 5 stays at
// 40,0. A move ends the following, so the last two frames of the final row both read 1,1.
INSTANTIATE_TEST_SUITE_P(
    Runner, PointerLines,
    ::testing::Values(
        Pointing{"down 10,20\nup", {"press 10,20", "release 10,20"}},
        Pointing{"click Btn", {"press 50,60", "release 50,60"}},
        Pointing{"down 10,20\nframes 2\nup", {"press 10,20", "held 10,20", "held 10,20", "release 10,20"}},
        Pointing{"down 10,20\ndown Btn", {"press 10,20", "release 10,20", "press 50,60"}},
        Pointing{"down 1,1\nclick Btn", {"press 1,1", "release 1,1", "press 50,60", "release 50,60"}},
        Pointing{"down 10,20\nmove 30,40\nup", {"press 10,20", "held 30,40", "release 30,40"}},
        Pointing{"move 5,5\nframes 1", {"idle 5,5", "idle 5,5"}},
        Pointing{"down 0,0\nfollow mover\nframes 2\nup",
                 {"press 0,0", "held 20,0", "held 30,0", "held 40,0", "release 40,0"}},
        Pointing{"follow mover\nframes 1\nmove 1,1\nframes 1",
                 {"idle 10,0", "idle 20,0", "idle 1,1", "idle 1,1"}}));

struct Failing {
    std::string script;
    std::string failure;
};

class FailingLines : public HeadlessRunnerTest, public ::testing::WithParamInterface<Failing> {};

// A long "frames 100" is added after the failing line. If the script went on, the frame count
// would reach 100; the longest wait before a failure here is 1 s, or 60 frames.
TEST_P(FailingLines, StopTheScriptNamingTheLineAndWhy) {
    auto runner = boot();
    // The substitute text turns a script that wrongly succeeds into a readable mismatch.
    EXPECT_EQ(play(*runner, GetParam().script + "\nframes 100").value_or("(no failure)"), GetParam().failure);
    EXPECT_LT(runner->scene().frameCount(), 100) << "lines after a failure must not run";
}

INSTANTIATE_TEST_SUITE_P(
    Runner, FailingLines,
    ::testing::Values(
        Failing{"wait 1\ndown ghost",
                "s.hf:2: down ghost: unknown target 'ghost' (known: Btn, hidden, mover, nothing, a UI object "
                "name or X,Y)"},
        Failing{"click hidden", "s.hf:1: click hidden: target 'hidden' is not on screen now"},
        Failing{"follow hidden", "s.hf:1: follow hidden: target 'hidden' is not on screen now"},
        Failing{"wait 0.5\nexpect time > 5", "s.hf:2: expect time > 5 failed: actual 0.5"},
        Failing{"expect profile.BestScore.0 == 1",
                "s.hf:1: expect profile.BestScore.0 == 1 failed: profile.BestScore.0 is missing: the "
                "snapshot has "
                "no member 'profile'"}));

TEST_F(HeadlessRunnerTest, DumpWritesTheSnapshotWithGameTimeAndTheDeviceClock) {
    LaunchOptions o = options();
    // The device clock starts here, so after one second of game time the dump must read 08:30:01.
    o.now = DateTime::fromCivil(2030, 6, 15, 8, 30, 0, DateTime::Kind::Local);
    auto runner = boot(o);
    // The test does not create the "out" folder itself.
    const auto file = folder / "out/state.json";
    EXPECT_FALSE(play(*runner, "wait 1\ndump " + file.string()));
    // Parsing without exceptions yields a discarded value for bad JSON, which the is_object check
    // then reports as an ordinary failure.
    const auto dumped = nlohmann::json::parse(enginetest::TempFolder::read(file), nullptr, false);
    ASSERT_TRUE(dumped.is_object());
    EXPECT_EQ(dumped["time"], 1.0);
    EXPECT_EQ(dumped["now"], "2030-06-15T08:30:01");
    EXPECT_TRUE(dumped.contains("ui"));
    EXPECT_TRUE(dumped["prefs"].is_object());
}

TEST_F(HeadlessRunnerTest, DumpToAPlaceThatCannotBeWrittenFails) {
    auto runner = boot();
    // A plain file stands where the dump needs a folder, so the write fails whatever the user's
    // permissions are.
    folder.write("blocker", "a file, not a folder");
    const auto target = folder / "blocker/state.json";
    EXPECT_EQ(play(*runner, "dump " + target.string()),
              "s.hf:1: dump: cannot write '" + target.string() + "'");
}

struct ClockMove {
    std::string script;
    std::string now;
};

class ClockLines : public HeadlessRunnerTest, public ::testing::WithParamInterface<ClockMove> {};

TEST_P(ClockLines, MoveTheDeviceClockWhichKeepsRunningWithGameTime) {
    auto runner = boot();
    EXPECT_FALSE(play(*runner, GetParam().script));
    EXPECT_EQ(runner->clock().now().toIso(), GetParam().now);
    // The same moment must be visible to scripts. An expect line runs no frame, so the clock still
    // stands where the previous line found it.
    EXPECT_FALSE(play(*runner, "expect now == \"" + GetParam().now + "\""));
}

// The empty script shows the starting time when no option sets one. Signed values are hours and
// add up: +48 and +1 lead from 1 January 12:00 to 3 January 13:00. A full date replaces the clock,
// which then runs on with the game.
INSTANTIATE_TEST_SUITE_P(
    Runner, ClockLines,
    ::testing::Values(ClockMove{"", "2026-01-01T12:00:00"}, ClockMove{"clock +2", "2026-01-01T14:00:00"},
                      ClockMove{"wait 3\nclock +2", "2026-01-01T14:00:03"},
                      ClockMove{"clock -0.5", "2026-01-01T11:30:00"},
                      ClockMove{"clock +48\nclock +1", "2026-01-03T13:00:00"},
                      ClockMove{"clock 2031-02-03T04:05:06\nwait 1", "2031-02-03T04:05:07"}));

TEST_F(HeadlessRunnerTest, SnapshotShowsRegisteredSectionsWhileTheirOwnersLive) {
    auto runner = boot();
    auto& sections = runner->automation().snapshot;
    // Only the lifetime of this object matters; its value is never read.
    auto owner = std::make_shared<int>(0);
    sections.add("probe", [] { return nlohmann::json{{"value", 3}}; });
    sections.add(
        "owned",
        [] {
            return nlohmann::json{{"value", 1}};
        },
        owner);
    // A section registered as "time" must not hide the game time, which is still 0 because no
    // frame has run.
    sections.add("time", [] { return nlohmann::json("not the game time"); });
    EXPECT_FALSE(play(*runner, "expect probe.value == 3\nexpect owned.value == 1\nexpect time == 0"));
    // Letting go of the last reference must remove the section, so the registry may not keep the
    // owner alive itself.
    owner.reset();
    EXPECT_EQ(
        play(*runner, "expect owned.value == 1"),
        "s.hf:1: expect owned.value == 1 failed: owned.value is missing: the snapshot has no member 'owned'");
}

// Sections cost their owners work: an expect line takes only the one its path starts in, once
// for lines in a row, and a registered section wins over ui and prefs but not over time and now.
TEST_F(HeadlessRunnerTest, AnExpectLineTakesOnlyTheSectionItReads) {
    auto runner = boot();
    auto& sections = runner->automation().snapshot;
    int taken = 0;
    // The value is the number of times the section has been taken, so the expect lines below can
    // read how often it was evaluated.
    sections.add("counted", [&taken] { return nlohmann::json(++taken); });
    sections.add("probe", [] { return nlohmann::json{{"value", 3}}; });
    sections.add("ui", [] { return nlohmann::json{{"mine", true}}; });
    sections.add("prefs", [] { return nlohmann::json{{"mine", true}}; });
    sections.add("now", [] { return nlohmann::json("not the clock"); });
    EXPECT_FALSE(play(*runner, "expect probe.value == 3\nexpect ui.mine == true\nexpect prefs.mine == true"));
    EXPECT_EQ(taken, 0);
    // The two lines in a row share one evaluation. The wait lets frames pass, after which the
    // section is taken afresh and reads 2.
    EXPECT_FALSE(play(*runner, "expect counted == 1\nexpect counted == 1\nwait 0.02\nexpect counted == 2"));
    EXPECT_EQ(taken, 2);
    EXPECT_FALSE(play(*runner, "expect now != \"not the clock\""));
    EXPECT_EQ(play(*runner, "expect nothing == 1"),
              "s.hf:1: expect nothing == 1 failed: nothing is missing: the snapshot has no member 'nothing'");
}

TEST_F(HeadlessRunnerTest, SnapshotShowsEveryPreference) {
    auto runner = boot();
    // Values are written through the scene's service, as the game would, and read back by key
    // under "prefs".
    runner->scene().services().preferences->SetInt("Sound", 1);
    runner->scene().services().preferences->SetString("Language", "fr");
    EXPECT_FALSE(play(*runner, "expect prefs.Sound == 1\nexpect prefs.Language == \"fr\""));
}

TEST_F(HeadlessRunnerTest, ASectionThatFaultsShowsNullAndIsLogged) {
    std::vector<std::string> logged;
    // The sink refers to the local vector, so the previous one must be put back before the test
    // returns.
    const auto previous = engine::Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    {
        auto runner = std::make_unique<HeadlessRunner>(options(), tinyScene());
        runner->automation().snapshot.add("broken",
                                          []() -> nlohmann::json { throw engine::Fault("no run yet"); });
        EXPECT_FALSE(runner->boot());
        EXPECT_FALSE(play(*runner, "expect broken == null"));
    }
    engine::Log::setSink(previous);
    // One line exactly: the fault itself is logged, and the boot adds nothing of its own.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "fault in snapshot section 'broken': no run yet");
}

// The option sets the mode the runner boots with, and an ads line in a script can change it
// afterwards.
TEST_F(HeadlessRunnerTest, AdsLineAndOptionSetTheAdvertisingMode) {
    LaunchOptions o = options();
    o.ads = engine::AdsSetting::Mode::Skip;
    auto runner = boot(o);
    EXPECT_EQ(runner->automation().ads.mode(), engine::AdsSetting::Mode::Skip);
    EXPECT_FALSE(play(*runner, "ads never"));
    EXPECT_EQ(runner->automation().ads.mode(), engine::AdsSetting::Mode::Never);
}

TEST_F(HeadlessRunnerTest, SeedOptionSeedsEveryRandomGenerator) {
    LaunchOptions o = options();
    o.seed = 42;
    auto runner = boot(o);
    EXPECT_EQ(engine::Random::processSeed(), 42u);
}

TEST_F(HeadlessRunnerTest, LogLinesGoToTheEventLogAndOnlyFaultsToStderr) {
    LaunchOptions o = options();
    o.events = folder / "events.jsonl";
    std::ostringstream stderrText;
    // Diverts std::cerr into a string for the runner's lifetime. The old buffer must return before
    // the string stream is destroyed, or std::cerr would write to a dead buffer.
    auto* const previousStderr = std::cerr.rdbuf(stderrText.rdbuf());
    {
        HeadlessRunner runner(
            o, [](engine::Scene& scene) { scene.CreateObject("greeter").AddComponent<Greeter>(); });
        ASSERT_FALSE(runner.boot());
        // Three frames bring the game time to 3/60 s, the stamp expected on the fault logged next.
        runner.runFrames(3);
        engine::Log::line("fault in Greeter on 'greeter' Update: deliberate");
    }
    std::cerr.rdbuf(previousStderr);
    // The greeting is absent here: an ordinary log line goes to the event log alone, while a fault
    // goes to both.
    EXPECT_EQ(stderrText.str(), "fault in Greeter on 'greeter' Update: deliberate\n");

    std::ifstream in(*o.events);
    std::vector<nlohmann::json> logs;
    for (std::string line; std::getline(in, line);) {
        auto entry = nlohmann::json::parse(line, nullptr, false);
        // The event log may hold other kinds of entry, so only the log lines are kept for
        // counting.
        if (entry.value("type", "") == "log") logs.push_back(entry);
    }
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["text"], "hello from the scene");
    EXPECT_EQ(logs[0]["t"], 0.0);
    EXPECT_EQ(logs[1]["text"], "fault in Greeter on 'greeter' Update: deliberate");
    EXPECT_NEAR(logs[1]["t"].get<double>(), 3.0 / 60.0, 1e-6);
}

TEST_F(HeadlessRunnerTest, AnEventLogThatCannotBeWrittenStopsTheBoot) {
    LaunchOptions o = options();
    // The parent folder does not exist, and the boot is expected to report that rather than create
    // it.
    o.events = folder / "missing-folder/events.jsonl";
    HeadlessRunner runner(o, tinyScene());
    EXPECT_EQ(runner.boot().value_or("(booted)"), "cannot write the event log '" + o.events->string() + "'");
}

TEST_F(HeadlessRunnerTest, ASceneThatCannotBeBuiltStopsTheBoot) {
    // The builder's Fault must not escape from boot; it comes back as the error text with a
    // prefix.
    HeadlessRunner runner(options(), [](engine::Scene&) { throw engine::Fault("no such template 'Block'"); });
    EXPECT_EQ(runner.boot().value_or("(booted)"),
              "the game scene could not be built: no such template 'Block'");
}

TEST_F(HeadlessRunnerTest, NothingIsAPointWhoseRayMeetsNoCollider) {
    HeadlessRunner runner(options(), [](engine::Scene& scene) {
        engine::SceneObject& eye = scene.CreateObject("camera");
        eye.localPosition = {0.0f, 0.0f, 10.0f};
        eye.AddComponent<engine::Camera>();
        // A wall over all but the right edge of the view (about 3.25 units each side at its distance).
        engine::SceneObject& wall = scene.CreateObject("wall");
        // The wall is 7.5 wide and centred on -1.25, so it spans x from -5 to 2.5. That leaves a
        // strip of roughly 0.75 units at the right edge of the view as the only place "nothing"
        // can find.
        wall.localPosition = {-1.25f, 0.0f, 0.0f};
        wall.AddComponent<engine::BoxCollider>().size = {7.5f, 40.0f, 1.0f};
    });
    ASSERT_FALSE(runner.boot());
    const auto found = runner.automation().targets.locate("nothing");
    // The lookup answers two questions: whether the name exists, and whether it has a point on
    // screen now.
    ASSERT_TRUE(found.known);
    ASSERT_TRUE(found.point);
    const auto* camera = runner.scene().Find("camera")->GetComponent<engine::Camera>();
    const glm::vec2 screen = runner.input().screenSize();
    // Casts through the returned point rather than comparing coordinates, so any free point
    // passes.
    EXPECT_FALSE(engine::Physics::Raycast(runner.scene(), camera->ScreenPointToRay(*found.point, screen)));
    EXPECT_TRUE(engine::Physics::Raycast(runner.scene(), camera->ScreenPointToRay(screen * 0.5f, screen)))
        << "the wall must cover the centre, or this test shows nothing";
}

}  // namespace

namespace {

// Two copies of the game on one folder would each save over the other's progress.
TEST_F(HeadlessRunnerTest, ASecondRunnerOnAHeldDataFolderDoesNotBoot) {
    // Kept in a variable so that the first runner still holds the folder while the second tries to
    // boot.
    const auto first = boot();
    HeadlessRunner second(options(), tinyScene());
    const auto error = second.boot();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("in use by another copy of the game"), std::string::npos) << *error;
    // The refused runner must not leave a half-written preferences file in a folder it does not
    // hold.
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "prefs.json.tmp"));

    // Another folder is free, and the first folder is free again once its runner is gone.
    LaunchOptions elsewhere = options();
    elsewhere.dataDir = folder / "other";
    EXPECT_TRUE(boot(elsewhere));
}

TEST_F(HeadlessRunnerTest, TheDataFolderIsFreeAgainOnceTheRunnerIsGone) {
    // reset destroys the runner at once. The next boot uses the same folder, and the helper's own
    // check fails if it is still held.
    boot().reset();
    EXPECT_TRUE(boot());
}

}  // namespace
