/*
 * Loads animation documents from text and from files, and checks both what a good one plays and
 * how a bad one is reported. A failed load returns a text beginning with file name and line, while
 * success returns nullopt; looking up an unknown clip throws Fault instead. One good document
 * serves the playback, file and damage tests, and a table of small faulty bodies, wrapped in a
 * root element where needed, covers the messages.
 */
#include "platform/anim/AnimationLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Probe.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace engine;
using enginetest::Probe;

// The controller comes before the clip it plays: clips are read first.
const std::string MenuDocument = R"(<animations>
  <!-- screens -->
  <controller name="Menu" default="Main">
    <parameter name="Play" type="trigger"/>
    <parameter name="Return" type="trigger"/>
    <parameter name="Ready" type="bool" default="true"/>
    <state name="Main"/>
    <state name="Game" clip="ShowGame" speed="2"/>
    <transition from="Main" to="Game"><condition param="Play"/><condition param="Ready" value="true"/></transition>
    <transition from="*" to="Main"><condition param="Return"/></transition>
  </controller>
  <clip name="ShowGame" length="1" loop="false">
    <curve path="GameUI" property="active" mode="step"><key t="0" v="0"/><key t="0.5" v="1"/></curve>
    <curve property="position.x"><key t="0" v="0"/><key t="1" v="8"/></curve>
    <event t="0.5" op="Note" arg="shown" argType="string"/>
  </clip>
</animations>
)";

TEST(AnimationLibraryTest, LoadedControllerPlaysItsClips) {
    AnimationLibrary library;
    ASSERT_EQ(library.loadText(MenuDocument, "animations.xml"), std::nullopt);
    EXPECT_TRUE(library.clip("ShowGame")->events().size() == 1);

    Services services;
    Scene scene(services);
    SceneObject& menu = scene.CreateObject("Menu");
    SceneObject& gameUi = scene.CreateObject("GameUI", &menu);
    std::vector<std::string> journal;
    menu.AddComponent<Probe>().journal = &journal;
    Animator& animator = menu.AddComponent<Animator>(library.controller("Menu"));
    scene.begin();
    // Drops whatever the probe noted while the scene began, so the comparison below sees only the
    // clip's own event.
    journal.clear();

    // The transition also needs Ready, which this test leaves alone, so it is taken only if
    // default="true" was read from the document.
    animator.SetTrigger("Play");
    scene.frame(0.125f);  // into Game, a quarter of the clip at double speed
    EXPECT_TRUE(animator.isInState("Game"));
    EXPECT_FALSE(gameUi.activeSelf());
    // The state's speed of 2 makes each 0.125 s frame worth 0.25 s of clip. This second frame
    // reaches 0.5, where the active curve steps to 1, position.x is halfway to 8, and the event is
    // due.
    scene.frame(0.125f);
    EXPECT_TRUE(gameUi.activeSelf());
    EXPECT_FLOAT_EQ(menu.localPosition.x, 4.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"probe.shown"});
    animator.SetTrigger("Return");
    scene.frame(0.125f);
    EXPECT_TRUE(animator.isInState("Main"));
}

struct ErrorCase {
    const char* name;
    std::string body;  // placed from line 2 inside <animations>, unless it is a whole document
    const char* expected;
    int line;
    // GoogleTest finds this by argument lookup and prints the case's name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }
};

class AnimationLibraryErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AnimationLibraryErrorTest, NamesTheElementAndItsLine) {
    const ErrorCase& c = GetParam();
    // A body that brings its own beginning must not be wrapped: an XML declaration is legal only
    // at the very start, and a wrong root has to stay the root.
    const bool whole = c.body.starts_with("<?xml") || c.body.starts_with("<anims");
    const std::string document = whole ? c.body : "<animations>\n" + c.body + "\n</animations>\n";
    AnimationLibrary library;
    const auto error = library.loadText(document, "anim.xml");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
    EXPECT_TRUE(error->starts_with("anim.xml:" + std::to_string(c.line) + ":")) << *error;
}

const std::string Clip = R"(<clip name="A" length="1">)";
// Also left open. It declares a trigger, a bool and the default state, so that a case built on it
// fails only for the element it appends.
const std::string Controller = R"(<controller name="C" default="A"><parameter name="Go" type="trigger"/>)"
                               R"(<parameter name="On" type="bool"/><state name="A"/>)";

INSTANTIATE_TEST_SUITE_P(
    Documents, AnimationLibraryErrorTest,
    ::testing::Values(
        ErrorCase{"Malformed", Clip + "\n<curve property=\"active\">", "malformed XML", 4},
        ErrorCase{"WrongRoot", "<anims/>", "root element must be <animations>", 1},
        ErrorCase{"MissingLength", R"(<clip name="A"/>)", "<clip>: missing attribute 'length'", 2},
        ErrorCase{"NotANumber", R"(<clip name="A" length="abc"/>)", "'length' is not a finite number: 'abc'",
                  2},
        ErrorCase{"NotFinite", R"(<clip name="A" length="inf"/>)", "not a finite number", 2},
        ErrorCase{"BadFlag", R"(<clip name="A" length="1" loop="yes"/>)", "'loop' must be true or false", 2},
        ErrorCase{"MisspeltAttribute", R"(<clip name="A" lenght="1"/>)", "unknown attribute 'lenght'", 2},
        ErrorCase{"UnknownElement", Clip + "\n<curv/>\n</clip>", "<curv> in clip 'A': unknown element", 3},
        ErrorCase{"KeyAfterTheEnd",
                  Clip + "\n<curve property=\"position.x\"><key t=\"2\" v=\"0\"/></curve>\n</clip>",
                  "after the clip's end", 3},
        ErrorCase{"BadKeyValue",
                  Clip + "\n<curve property=\"position.x\">\n<key t=\"0\" v=\"1,5\"/></curve></clip>",
                  "<key> in clip 'A': attribute 'v' is not a finite number: '1,5'", 4},
        ErrorCase{"NoSuchAxis",
                  Clip + "\n<curve property=\"position.w\"><key t=\"0\" v=\"0\"/></curve>\n</clip>",
                  "no axis", 3},
        ErrorCase{"ArgumentWithoutType", Clip + "\n<event t=\"0\" op=\"Go\" arg=\"1\"/>\n</clip>",
                  "needs an 'argType'", 3},
        ErrorCase{"IntArgumentNotWhole",
                  Clip + "\n<event t=\"0\" op=\"Go\" arg=\"1.5\" argType=\"int\"/>\n</clip>",
                  "not a whole number", 3},
        ErrorCase{"EventOutsideTheClip", Clip + "\n<event t=\"2\" op=\"Go\"/>\n</clip>", "outside the clip",
                  3},
        ErrorCase{"LoopWithoutLength", R"(<clip name="A" length="0" loop="true"/>)",
                  "needs a length above zero", 2},
        ErrorCase{"ClipTwice", "<clip name=\"A\" length=\"1\"/>\n<clip name=\"A\" length=\"2\"/>",
                  "already exists", 3},
        ErrorCase{"UnknownClip", Controller + "\n<state name=\"B\" clip=\"Nope\"/></controller>",
                  "unknown clip 'Nope'", 3},
        ErrorCase{"UnknownDefault",
                  "<controller name=\"C\" default=\"Nope\">\n<state name=\"A\"/></controller>",
                  "no state 'Nope'", 2},
        ErrorCase{"UnknownTransitionTarget",
                  Controller + "\n<transition from=\"A\" to=\"Nope\"/></controller>", "no state 'Nope'", 3},
        ErrorCase{
            "UnknownParameter",
            Controller +
                "<transition from=\"A\" to=\"A\">\n<condition param=\"Nope\"/></transition></controller>",
            "<condition> in controller 'C': unknown parameter 'Nope'", 3},
        ErrorCase{"BoolWithoutValue",
                  Controller +
                      "<transition from=\"A\" to=\"A\">\n<condition param=\"On\"/></transition></controller>",
                  "missing attribute 'value'", 3},
        ErrorCase{
            "TriggerMustBeSet",
            Controller +
                "\n<transition from=\"A\" to=\"A\"><condition param=\"Go\" value=\"false\"/></transition>"
                "</controller>",
            "to be unset", 3},
        ErrorCase{"AnyStateWithoutCondition", Controller + "\n<transition from=\"*\" to=\"A\"/></controller>",
                  "needs a condition", 3},
        ErrorCase{
            "TriggerWithDefault",
            "<controller name=\"C\" default=\"A\">\n<parameter name=\"T\" type=\"trigger\" default=\"true\"/>"
            "<state name=\"A\"/></controller>",
            "has no default", 3},
        ErrorCase{"UnknownParameterType",
                  "<controller name=\"C\" default=\"A\">\n<parameter name=\"T\" type=\"int\"/></controller>",
                  "must be trigger or bool", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationLibraryTest, FailedDocumentAddsNothing) {
    AnimationLibrary library;
    // The clip is valid and stands before the faulty controller, so its absence afterwards shows
    // that a load takes effect as a whole or not at all, rather than element by element.
    const std::string document =
        "<animations><clip name=\"Kept\" length=\"1\"/>"
        "<controller name=\"C\" default=\"Nope\"><state name=\"A\"/></controller></animations>";
    ASSERT_TRUE(library.loadText(document, "anim.xml").has_value());
    EXPECT_FALSE(library.hasClip("Kept"));
    EXPECT_FALSE(library.hasController("C"));
    EXPECT_THROW((void)library.clip("Kept"), Fault);
}

TEST(AnimationLibraryTest, LoadsAFileAndReportsAMissingOne) {
    enginetest::TempFolder folder;
    AnimationLibrary library;
    EXPECT_EQ(library.loadFile(folder.write("animations.xml", MenuDocument)), std::nullopt);
    EXPECT_TRUE(library.hasController("Menu"));
    const auto missing = library.loadFile(folder / "absent.xml");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("absent.xml: cannot be opened"), std::string::npos) << *missing;
    // The same file loaded fine above, so the error can come only from names the library already
    // holds: uniqueness spans all loads into one library, not just one document.
    const auto again = library.loadFile(folder / "animations.xml");
    ASSERT_TRUE(again.has_value()) << "names are taken by the first load";
    EXPECT_NE(again->find("already exists"), std::string::npos) << *again;
}

// Every cut and every single-byte corruption of a good document loads or is an error, never a crash.
TEST(AnimationLibraryTest, DamagedDocumentsNeverCrash) {
    // Success and a non-empty message both count as surviving; an error with no text does not.
    // Each document gets a fresh library, since names kept from an earlier round would turn later
    // loads into duplicate errors.
    const auto survives = [](const std::string& document) {
        AnimationLibrary library;
        const auto error = library.loadText(document, "anim.xml");
        return !error || !error->empty();
    };
    // Starts with the empty document and stops one byte short of the whole one.
    for (std::size_t cut = 0; cut < MenuDocument.size(); ++cut)
        ASSERT_TRUE(survives(MenuDocument.substr(0, cut))) << "cut at " << cut;
    for (std::size_t at = 0; at < MenuDocument.size(); ++at)
        for (const char replacement : {'<', '"', '/', '-', 'x', '\0'}) {
            // Damages a fresh copy, so exactly one position is touched at a time. The '\0'
            // replacement leaves the string's length unchanged, and the failure message prints the
            // replacement as a number because that character would not be visible.
            std::string damaged = MenuDocument;
            damaged[at] = replacement;
            ASSERT_TRUE(survives(damaged)) << "byte " << at << " as " << int(replacement);
        }
}

}  // namespace
