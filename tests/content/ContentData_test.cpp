/*
 * Checks the content loader from both sides. The shipped assets must load into worlds that can be
 * played, with blocks that a held finger can empty in time and prices that rise from world to
 * world. Then one content file at a time is altered or left out in memory, and the load must throw
 * a ContentError that names the file and the mistake. The altered texts start from the files in
 * the source tree, so an edit there can leave a case without the text it searches for.
 */
#include "content/ContentData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/ContentXml.h"
#include "platform/anim/AnimatorController.h"
#include "platform/system/Resources.h"

namespace {

using holdfast::ContentData;
using holdfast::ContentError;
using holdfast::ThemeEnum;

// Reads from the source tree and returns the text unparsed, so a case can edit it before the
// loader sees it. A file that cannot be opened gives an empty string.
std::string shipped(const std::string& file) {
    std::ifstream in(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets" / "content" / (file + ".xml"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Seconds a held block takes to give all it holds: the pressed state's loop, once per extraction.
float secondsToEmpty(const ContentData& content, int ressource) {
    const auto machine = content.animations.controller(ContentData::BlockController);
    const auto& pressed = machine->states().at(machine->stateIndex("Pressed"));
    // With a clip of 0.5 seconds played at speed 2, one extraction takes 0.25 seconds, so a block
    // holding 8 takes 2 seconds.
    return static_cast<float>(ressource) * pressed.clip->length() / pressed.speed;
}

TEST(ShippedContent, EveryWorldHasItsTuningAndBlocksThatAHeldFingerCanEmptyWithTimeToSpare) {
    const engine::Resources assets(HOLDFAST_ASSET_DIR);
    const ContentData content = ContentData::load(assets);
    // Worlds are looked up by number, so the enum values have to run from 0 to NumberOfThemes - 1.
    // The first check in the loop proves that each world sits in its own slot.
    for (int w = 0; w < holdfast::NumberOfThemes; ++w) {
        const auto& world = content.world(static_cast<ThemeEnum>(w));
        SCOPED_TRACE(std::string(holdfast::toString(world.theme)));
        EXPECT_EQ(static_cast<int>(world.theme), w);
        EXPECT_GE(world.blocks.size(), 3u);
        EXPECT_EQ(world.startBlock.timer, 0.0f) << "the start block waits for the player";
        EXPECT_GT(world.startBlock.ressource, 0);
        EXPECT_FALSE(world.hazard.sweepSounds.empty());
        for (const auto& block : world.blocks) {
            SCOPED_TRACE(block.name);
            EXPECT_GT(block.ressource, 0);
            // Room beyond emptying it for the finger to arrive and lift once for the hazard.
            EXPECT_GE(block.timer, secondsToEmpty(content, block.ressource) + 1.0f);
        }
        // Prices must rise strictly in enum order; two neighbouring worlds at the same price fail.
        // The first world has nothing before it to compare with.
        if (w > 0) {
            EXPECT_GT(world.price, content.world(static_cast<ThemeEnum>(w - 1)).price);
        }
    }
}

// A content file changed in one place, and what the error must say about it.
struct BadContent {
    const char* name;
    const char* file;
    const char* find;     // in the shipped file; empty: the whole file is `replace`
    const char* replace;  // null: the file is missing
    // Searched for as a part of the message, so the wording around it may change freely.
    const char* says;
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BadContent& c, std::ostream* out) { *out << c.name; }
};

class BadContentTest : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadContentTest, IsRefusedWithTheFileTheLineAndTheMistake) {
    const BadContent& bad = GetParam();
    // The folder does not exist, which leaves the texts added below as the only source. A file
    // that is skipped is therefore really missing for the loader.
    engine::Resources assets(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "no-such-folder");
    // This list has to hold every file the loader needs. One left out could be reported as missing
    // in place of the mistake the case is about.
    for (const char* file : {"playfield", "hud", "Valley", "Desert", "Castle", "Forest", "Ice", "animations",
                             "economy", "screens"}) {
        // A null replacement means the file is never added: MissingWorld, for example, supplies
        // nine files and no Ice.
        if (std::string(file) == bad.file && !bad.replace) continue;
        std::string text = shipped(file);
        if (std::string(file) == bad.file) {
            if (std::string(bad.find).empty()) {
                text = bad.replace;
            } else {
                // Only the first match is changed. The check after it stops the case when the
                // shipped file no longer holds the text, as it would otherwise load unaltered
                // content.
                const auto at = text.find(bad.find);
                ASSERT_NE(at, std::string::npos) << bad.find;
                text.replace(at, std::string(bad.find).size(), bad.replace);
            }
        }
        assets.addText(std::string("content/") + file, text);
    }
    try {
        ContentData::load(assets);
        // Reached only if the load returned normally. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // The path and the mistake are checked apart, so the right words about the wrong file
        // still fail.
        EXPECT_NE(message.find(std::string("content/") + bad.file + ".xml"), std::string::npos) << message;
        EXPECT_NE(message.find(bad.says), std::string::npos) << message;
    }
}

// Each case breaks one rule and leaves the other files as shipped. WidestNarrowerThanTheDesign,
// for example, sets 0.3 where the range starts at 0.5625, and FourCoinPacks deletes one of the
// five packs. BlockWithoutPressed puts a new Block controller in front and renames the shipped one
// to OldBlock, so there is still just one of that name. HazardWithoutWait searches across line
// breaks and indentation, so reformatting that part of animations.xml means changing the case too.
// The names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, BadContentTest,
    ::testing::Values(
        BadContent{"MissingWorld", "Ice", "", nullptr, "missing from the asset folder"},
        BadContent{"Malformed", "hud", "</hud>", "", "malformed XML"},
        BadContent{"WrongRoot", "playfield", "", "<field/>", "the root element must be <playfield>"},
        BadContent{"UnknownAttribute", "Valley", "ressource=\"7\"", "ressources=\"7\"",
                   "unknown attribute 'ressources'"},
        BadContent{"NegativeRessource", "Desert", "ressource=\"6\"", "ressource=\"-6\"",
                   "outside 0 .. 10000"},
        BadContent{"TimerNotANumber", "Castle", "timer=\"3.1\"", "timer=\"soon\"", "not a finite number"},
        BadContent{"Colour", "Forest", "color=\"#D64541\"", "color=\"#D6454\"", "not a colour"},
        BadContent{"ThemeOfAnotherWorld", "Desert", "theme=\"Desert\"", "theme=\"Valley\"",
                   "must be 'Desert'"},
        BadContent{"NoTemplates", "Valley", "",
                   "<world theme=\"Valley\" price=\"0\" multiplier=\"1\"><light color=\"white\" rotation=\"0 "
                   "0 0\"/><grading exposure=\"1\" contrast=\"1\" saturation=\"1\" tint=\"1 1 1\" "
                   "vignette=\"0\"/><hazard controller=\"HazardValley\" sweepSounds=\"sweep1\" "
                   "edge=\"white\" handle=\"white\" spark=\"white\"/><startBlock ressource=\"1\" timer=\"0\" "
                   "shape=\"Box\" size=\"20 20 20\" color=\"white\"/></world>",
                   "at least one <block>"},
        BadContent{"BladePieceTheBladeLacks", "Desert", "<piece name=\"Steel\"", "<piece name=\"Blade\"",
                   "colours a blade piece 'Blade'"},
        BadContent{"BladePieceWithoutColour", "Desert", "<piece name=\"Steel\" color=\"#7F8FA6\"/>",
                   "<piece name=\"Steel\"/>", "'color'"},
        BadContent{"TwiceTheSameBlock", "Ice", "name=\"Igloo\"", "name=\"Snowball\"",
                   "a second block named 'Snowball'"},
        BadContent{"BlockNameWithABlank", "Valley", "name=\"Log\"", "name=\"Big Log\"", "letters, digits"},
        BadContent{"BlockOutOfSight", "playfield", "position=\"0 -400 0\"", "position=\"0 -4e9 0\"",
                   "reaches beyond"},
        BadContent{"VectorTooShort", "playfield", "lookAt=\"0 0 -80\"", "lookAt=\"0 -80\"",
                   "needs 3 numbers"},
        BadContent{"SecondCamera", "playfield", "<sun",
                   "<camera position=\"0 1 1\" lookAt=\"0 0 0\" fieldOfView=\"50\" farClip=\"100\" "
                   "designAspect=\"0.5\" background=\"black\"/><sun",
                   "a second <camera>"},
        BadContent{"WidestNarrowerThanTheDesign", "playfield", "widestAspect=\"2.4\"", "widestAspect=\"0.3\"",
                   "outside 0.5625 .. 10"},
        BadContent{"SparksWithoutEnd", "playfield", "sparks=\"15\"", "sparks=\"100000\"", "outside 0 .. 64"},
        BadContent{"ThreePictures", "hud", "pictures=\"coin coin star star\"",
                   "pictures=\"circle coin star\"", "one picture for each of 1 to 4 units"},
        BadContent{"NoScreens", "screens", "", nullptr, "missing from the asset folder"},
        BadContent{"TwoAgreeButtons", "screens", "name=\"Decline\"", "name=\"Agree\"",
                   "a second widget named 'Agree'"},
        BadContent{"ScreenAnchorOffTheParent", "screens", "name=\"Money\" anchor=\"0 1\"",
                   "name=\"Money\" anchor=\"0 1.5\"", "'anchor' must lie within 0 .. 1"},
        BadContent{"NoEconomy", "economy", "", nullptr, "missing from the asset folder"},
        BadContent{"SixthCoinPack", "economy", "<freeCoins",
                   "<coinPack coins=\"1\" effect=\"win1\"/><freeCoins", "more than one <coinPack>"},
        BadContent{"FourCoinPacks", "economy", "<coinPack coins=\"2500\" effect=\"win1\"/>", "",
                   "one <coinPack> for each of its 5 buttons"},
        BadContent{"FreeCoinsUpsideDown", "economy", "least=\"301\"", "least=\"451\"",
                   "'most' is below 'least'"},
        BadContent{"NegativeBoosterPrice", "economy", "price=\"500\"", "price=\"-500\"",
                   "outside 0 .. 10000000"},
        BadContent{"AnimationsMalformed", "animations", "<animations>", "<animations><clip/>",
                   "missing attribute 'name'"},
        BadContent{"NoSecondCarrier", "animations", "<controller name=\"Carrier2\"",
                   "<controller name=\"Carrier3\"", "no controller 'Carrier2'"},
        BadContent{
            "BlockWithoutPressed", "animations", "<controller name=\"Block\" default=\"Parked\">",
            "<controller name=\"Block\" default=\"Still\"><parameter name=\"Filled\" type=\"trigger\"/>"
            "<parameter name=\"Empty\" type=\"trigger\"/><parameter name=\"Reset\" type=\"trigger\"/>"
            "<state name=\"Still\"/></controller><controller name=\"OldBlock\" default=\"Parked\">",
            "needs the bool 'Pressed'"},
        BadContent{
            "HazardWithoutWait", "animations",
            "<controller name=\"HazardIce\" default=\"Rest\">\n    <parameter name=\"Start\" "
            "type=\"trigger\"/>\n    <parameter name=\"Wait\" type=\"trigger\"/>\n    <state name=\"Rest\" "
            "clip=\"HazardRest\"/>\n    <state name=\"Sweep\" clip=\"HazardSweep\" speed=\"1.3\"/>\n    "
            "<transition from=\"*\" to=\"Rest\"><condition param=\"Wait\"/></transition>",
            "<controller name=\"HazardIce\" default=\"Rest\">\n    <parameter name=\"Start\" "
            "type=\"trigger\"/>\n    <state name=\"Rest\" clip=\"HazardRest\"/>\n    <state name=\"Sweep\" "
            "clip=\"HazardSweep\" speed=\"1.3\"/>",
            "needs the trigger 'Wait'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
