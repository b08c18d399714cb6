/*
 * Builds the whole game scene from the content files and checks that the result has the objects,
 * components, triggers and names that the track, the run controller and the menu rely on. Expected
 * values are mostly read from the same content, so retuning a world does not break a test. Other
 * tests replace one content file with an edited copy before the build: a mistake must stop the
 * build with a ContentError naming it, and a valid change must show up on the built screens.
 * Anything that alters the profile or the resources has to come before the build.
 */
#include "content/GameScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/ContentData.h"
#include "content/ContentXml.h"
#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "playfield/Generation.h"
#include "playfield/ResourceHolder.h"
#include "playfield/ShieldBreak.h"
#include "playfield/Weapon.h"
#include "ui/Menu.h"

namespace contenttest {
namespace {

using holdfast::Block;
using holdfast::Generation;
using holdfast::ThemeEnum;

// The name alone is not enough: a parameter of the right name but another type, such as a bool,
// also gives false.
bool hasTrigger(const engine::Animator& animator, const std::string& name) {
    const auto index = animator.controller()->findParameter(name);
    return index && animator.controller()->parameters()[*index].type ==
                        engine::AnimatorController::ParameterType::Trigger;
}

// The shape the track relies on for a block object: tagged, hit by the finger, its own state machine.
void expectBlockObject(const engine::SceneObject& object, int ressource) {
    // Adds the object's name to every failure below, as this helper runs for the start block and
    // for each template of a world.
    SCOPED_TRACE(object.name);
    EXPECT_EQ(object.tag, "Block");
    // Fatal checks need a function returning void, and they leave only this helper; the calling
    // test carries on.
    ASSERT_NE(object.GetComponent<engine::BoxCollider>(), nullptr);
    const auto* animator = object.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* trigger : {"Filled", "Empty", "Reset"})
        EXPECT_TRUE(hasTrigger(*animator, trigger)) << trigger;
    // Checked apart from the triggers above because it is a bool that stays set while the finger
    // is down, so hasTrigger would reject it.
    EXPECT_TRUE(animator->controller()->findParameter("Pressed"));
    const auto* block = object.GetComponent<Block>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Ressource, ressource);
    EXPECT_NE(object.GetComponentInChildren<engine::MeshRenderer>(true), nullptr);
}

// The parameter is the world under test, so every world gets a newly built scene of its own.
class WorldShapeTest : public SceneFixture, public ::testing::WithParamInterface<ThemeEnum> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        build();
        begin();
    }
};

TEST_P(WorldShapeTest, TheAreaHasEveryPieceTheTrackReliesOnWithItsWorldsTuning) {
    // The content is loaded a second time, independently of the scene, to give the values that the
    // built area is compared with.
    const engine::Resources assets(HOLDFAST_ASSET_DIR);
    const holdfast::ContentData content = holdfast::ContentData::load(assets);
    const holdfast::WorldTuning& tuning = content.world(GetParam());
    const Generation& built = area(GetParam());

    EXPECT_EQ(built.Theme, GetParam());
    EXPECT_EQ(built.Price, tuning.price);
    EXPECT_EQ(built.Multiplier, tuning.multiplier);
    EXPECT_EQ(built.lightColor, tuning.lightColor);
    ASSERT_NE(built.POSTFX_profile, nullptr);
    // Compares the grading values, not the pointers, so the area may hold a copy of its own.
    EXPECT_EQ(*built.POSTFX_profile, tuning.grading);

    // Both carriers need the full set of triggers, since blocks travel on either of them.
    for (engine::SceneObject* carrier : {built.Carrier1, built.Carrier2}) {
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(carrier->GetComponent<holdfast::Carrier>(), nullptr);
        const auto* animator = carrier->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* trigger : {"Appear", "Main", "Disappear", "Reset"})
            EXPECT_TRUE(hasTrigger(*animator, trigger));
    }
    EXPECT_TRUE(built.Carrier2->GetComponent<holdfast::Carrier>()->isReset) << "free for a run's first block";
    ASSERT_NE(built.BackupBlocks, nullptr);

    ASSERT_NE(built.StartBlockGO, nullptr);
    // StartBlockGO is only the root. The object that carries the collider, the animator and the
    // Block component is its first child.
    ASSERT_GE(built.StartBlockGO->childCount(), 1u);
    expectBlockObject(built.StartBlockGO->GetChild(0), tuning.startBlock.ressource);

    // The sizes must match before the loop, because one index is used for both lists. It also
    // fixes the order: template i comes from the i-th block of the content.
    ASSERT_EQ(built.Blocks.size(), tuning.blocks.size());
    for (std::size_t i = 0; i < built.Blocks.size(); ++i) {
        const engine::SceneObject& root = *built.Blocks[i];
        // These entries are templates rather than blocks in play, and they have the same
        // root-and-child shape as the start block.
        EXPECT_TRUE(root.isTemplate());
        ASSERT_GE(root.childCount(), 1u);
        expectBlockObject(root.GetChild(0), tuning.blocks[i].ressource);
        EXPECT_EQ(root.GetChild(0).GetComponent<Block>()->Timer, tuning.blocks[i].timer);
    }

    // Weapon is the hazard's animator here. The holdfast::Weapon component is a different thing
    // that sits on the same object, which is why it is fetched separately.
    ASSERT_NE(built.Weapon, nullptr);
    const engine::SceneObject& hazard = built.Weapon->object();
    EXPECT_EQ(hazard.tag, "Weapon");
    EXPECT_NE(hazard.GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(hazard.GetComponent<holdfast::Weapon>(), nullptr);
    // Only the number of sounds is compared, not which clips they are.
    EXPECT_EQ(hazard.GetComponent<holdfast::Weapon>()->SweepSounds.size(), tuning.hazard.sweepSounds.size());
    EXPECT_TRUE(hasTrigger(*built.Weapon, "Start") && hasTrigger(*built.Weapon, "Wait"));
    EXPECT_NE(hazard.GetComponentInChildren<holdfast::ShieldBreak>(true), nullptr);
    EXPECT_NE(hazard.GetComponentInChildren<engine::MeshRenderer>(true), nullptr);

    ASSERT_NE(built.backgroundMover, nullptr);
    EXPECT_NE(built.backgroundMover->GetComponent<holdfast::Carrier>(), nullptr);
    EXPECT_TRUE(hasTrigger(*built.backgroundMover->GetComponent<engine::Animator>(), "Move"));

    // The menu holds one anchor for each world, indexed by the enum value, but the anchor itself
    // must sit inside that world's area.
    const engine::SceneObject* hint = menu().FingerTutorial.at(static_cast<std::size_t>(GetParam()));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isDescendantOf(built.object()));
}

// The world's own name becomes the suffix of the test name, so a failure shows at once which world
// is wrong.
INSTANTIATE_TEST_SUITE_P(Worlds, WorldShapeTest,
                         ::testing::Values(ThemeEnum::Valley, ThemeEnum::Desert, ThemeEnum::Castle,
                                           ThemeEnum::Forest, ThemeEnum::Ice),
                         [](const auto& info) { return std::string(holdfast::toString(info.param)); });

// Unlike WorldShapeTest, this fixture does not build in SetUp, because some tests must change the
// profile or a content file first.
class GameSceneTest : public SceneFixture {};

// Desert's blade is steel of its own, darker than the pale sand behind it; a world that names no
// piece keeps the playfield's colours.
TEST_F(GameSceneTest, AWorldColoursTheBladePiecesItNamesAndLeavesTheRest) {
    build();
    begin();
    const engine::Resources assets(HOLDFAST_ASSET_DIR);
    const holdfast::ContentData content = holdfast::ContentData::load(assets);
    // Throws when a piece is missing, because a fatal check cannot be used in a function that
    // returns a value.
    const auto colourOf = [](ThemeEnum world, const std::string& piece) {
        engine::SceneObject* found = area(world).Weapon->object().Find("Blade/" + piece);
        if (found == nullptr) throw std::runtime_error("the blade has no " + piece);
        return found->RequireComponent<engine::MeshRenderer>().color;
    };
    // Exactly one piece is expected, as the comparison below takes the first entry and treats
    // every other piece as unnamed.
    ASSERT_EQ(content.world(ThemeEnum::Desert).hazard.pieceColors.size(), 1u);
    const auto& [name, desertColour] = content.world(ThemeEnum::Desert).hazard.pieceColors.front();
    EXPECT_EQ(colourOf(ThemeEnum::Desert, name), desertColour);
    // Valley stands for a world that names no piece, so all its colours must be the playfield's.
    // In Desert the same holds for all but the named piece, whose colour has to differ from the
    // default, or the test could not tell an override from none.
    for (const holdfast::MeshLook& piece : content.playfield.hazard.pieces) {
        EXPECT_EQ(colourOf(ThemeEnum::Valley, piece.name), piece.color) << piece.name;
        if (piece.name != name)
            EXPECT_EQ(colourOf(ThemeEnum::Desert, piece.name), piece.color) << piece.name;
        else
            EXPECT_NE(desertColour, piece.color);
    }
}

TEST_F(GameSceneTest, TheInGameDisplayWidgetsAreNamedAfterTheMenuFieldsThatHoldThem) {
    build();
    begin();
    const holdfast::Menu& shown = menu();
    ASSERT_NE(shown.GameUI, nullptr);
    EXPECT_EQ(shown.GameUI->name, "GameUI");
    // The pointers are held as the common base class, so labels, buttons and other widgets fit
    // into one list.
    const std::vector<std::pair<const engine::Component*, const char*>> fields{
        {shown.Score, "Score"},
        {shown._Resources, "_Resources"},
        {shown.Clock, "Clock"},
        {shown.EventName, "EventName"},
        {shown.EventTimer, "EventTimer"},
        {shown.btnExtract, "btnExtract"},
        {shown.txtExtract, "txtExtract"},
        {shown.timeExtract, "timeExtract"},
        {shown.btnShield, "btnShield"},
        {shown.txtShield, "txtShield"},
        {shown.btnWpnSlow, "btnWpnSlow"},
        {shown.txtWpnSlow, "txtWpnSlow"},
        {shown.timeWpnSlow, "timeWpnSlow"}};
    for (const auto& [widget, name] : fields) {
        // Fatal, because the next lines go through the pointer; the name in the message tells
        // which field was left empty.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->object().name, name);
        EXPECT_TRUE(widget->object().isDescendantOf(*shown.GameUI)) << name;
    }
    EXPECT_EQ(shown.Themes.size(), static_cast<std::size_t>(holdfast::NumberOfThemes));
    EXPECT_EQ(shown.FingerTutorial.size(), static_cast<std::size_t>(holdfast::NumberOfThemes));
    EXPECT_NE(shown.DirectionnalLight, nullptr);
    EXPECT_NE(shown.POSTFX, nullptr);
}

TEST_F(GameSceneTest, TheRunControllerHasItsCameraPicturesAndFourPopUpsOfTheShapeExtractionUses) {
    build();
    begin();
    ASSERT_NE(game().Cam, nullptr);
    EXPECT_EQ(game().resources.size(), 4u);
    ASSERT_EQ(game().resourceHolder.size(), 4u);
    // Collects the names so that the size check after the loop can prove that all four differ; a
    // repeated name would leave fewer than 4.
    std::set<std::string> names;
    for (const engine::SceneObject* popup : game().resourceHolder) {
        ASSERT_NE(popup, nullptr);
        names.insert(popup->name);
        EXPECT_NE(popup->GetComponent<holdfast::ResourceHolder>(), nullptr);
        ASSERT_NE(popup->GetComponent<engine::Animator>(), nullptr);
        EXPECT_TRUE(hasTrigger(*popup->GetComponent<engine::Animator>(), "Go"));
        ASSERT_GE(popup->childCount(), 1u);
        // Extraction works on the first child, which must carry the picture, have a label on or
        // below it, and start out inactive.
        const engine::SceneObject& icon = popup->GetChild(0);
        EXPECT_NE(icon.GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(icon.GetComponentInChildren<engine::Label>(true), nullptr);
        EXPECT_FALSE(icon.activeSelf());
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_NE(game().Background, nullptr);
}

TEST_F(GameSceneTest, TheBoosterButtonsSpendTheirBoosterThroughTheRunController) {
    returningPlayerOn(ThemeEnum::Valley);
    holdfast::Params::profile.ExtractionBoost = 1;
    holdfast::Params::profile.Shield = 1;
    holdfast::Params::profile.WeaponSlower = 1;
    build();
    begin();
    // Outside a run they spend nothing; once a run is under way each spends its booster.
    menu().btnShield->performClick();
    EXPECT_FALSE(game().shield);
    EXPECT_EQ(holdfast::Params::profile.Shield, 1u);
    // Starts the run directly, without a touch on the start block, so that only the buttons are
    // under test.
    game().GameStart();
    menu().btnExtract->performClick();
    menu().btnShield->performClick();
    menu().btnWpnSlow->performClick();
    // A timed booster is checked by the time it grants, while the shield is a plain flag.
    EXPECT_EQ(game().ExtractBoost, holdfast::Duration::fromSeconds(30));
    EXPECT_TRUE(game().shield);
    EXPECT_EQ(game().WeaponSlow, holdfast::Duration::fromSeconds(30));
    // One of each was owned, so the sum falls from 3 to 0 once all three clicks have been paid
    // for.
    EXPECT_EQ(holdfast::Params::profile.ExtractionBoost + holdfast::Params::profile.Shield +
                  holdfast::Params::profile.WeaponSlower,
              0u);
}

// A display look in hud.xml that the display does not have, or a piece of the display without one,
// is a mistake the scene refuses to build with.
struct HudMistake {
    // Also the suffix of the test's name, so it must be unique within its list and hold only
    // letters, digits and underscores.
    const char* name;
    friend void PrintTo(const HudMistake& c, std::ostream* out) { *out << c.name; }
    const char* find;
    // An empty string deletes the text that was found, as RowWithoutSpacing does with an
    // attribute.
    const char* replace;
    const char* says;
};

class HudMistakeTest : public SceneFixture, public ::testing::WithParamInterface<HudMistake> {};

TEST_P(HudMistakeTest, StopsTheBuildNamingTheWidget) {
    std::ifstream in(std::string(HOLDFAST_SOURCE_DIR) + "/assets/content/hud.xml");
    // Stream buffer iterators keep every blank and line break, which the search needs. The extra
    // parentheses stop the line from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(GetParam().find);
    // If the shipped file has been reworded, the case stops here and does not go on to build an
    // unaltered scene.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    // The added text takes the place of the shipped file and has to be there before the build
    // reads it.
    resources.addText("content/hud", text);
    try {
        // The refusal must come from the build itself; the scene is never begun.
        build();
        FAIL() << "built";
    } catch (const holdfast::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
    }
}

// The closing quote in the search text of Missing keeps it from matching ScoreCaption. Its new
// name is unknown to the display too, yet the message expected is the one about the widget that is
// gone.
INSTANTIATE_TEST_SUITE_P(
    Widgets, HudMistakeTest,
    ::testing::Values(
        HudMistake{"Unknown", "<widget name=\"ScoreCaption\"",
                   "<widget name=\"Scorecard\" anchor=\"0.5 1\" position=\"0 0\" size=\"10 10\"/>"
                   "<widget name=\"ScoreCaption\"",
                   "widget 'Scorecard' is not part of the display"},
        HudMistake{"Missing", "name=\"Score\"", "name=\"ScoreCaptionAgain\"", "no <widget name=\"Score\">"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the same kind of case as HudMistakeTest, but its edits go into screens.xml, so the two
// lists need separate fixtures.
class ScreensMistakeTest : public SceneFixture, public ::testing::WithParamInterface<HudMistake> {};

TEST_P(ScreensMistakeTest, StopsTheBuildNamingTheWidget) {
    std::ifstream in(std::string(HOLDFAST_SOURCE_DIR) + "/assets/content/screens.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(GetParam().find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    // Replaces the screens only; the display and the other content stay as shipped, so the error
    // can come only from this edit.
    resources.addText("content/screens", text);
    try {
        build();
        FAIL() << "built";
    } catch (const holdfast::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
    }
}

// Renaming a widget makes one name disappear and another appear, and these cases expect the
// message about the missing one. The shop's buttons count from 0, so BtnCoins4 is the last of the
// five.
INSTANTIATE_TEST_SUITE_P(Widgets, ScreensMistakeTest,
                         ::testing::Values(HudMistake{"Unknown", "<widget name=\"Agree\"",
                                                      "<widget name=\"Agreed\" anchor=\"0.5 1\" position=\"0 "
                                                      "0\" size=\"10 10\"/><widget name=\"Agree\"",
                                                      "widget 'Agreed' is not part of the screens"},
                                           HudMistake{"Missing", "name=\"Decline\"", "name=\"Declined\"",
                                                      "no <widget name=\"Decline\">"},
                                           HudMistake{"MissingInTheShop", "name=\"BtnCoins4\"",
                                                      "name=\"BtnCoins5\"",
                                                      "no <widget name=\"BtnCoins4\">"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second list for the same test, kept apart by its own prefix. ChannelOutOfRange sets green's
// neighbour, blue, to 1.5 where 1 is the most, and ThreeChannels drops the alpha.
// RetryStepLongerThanTheOffer shortens the offer to 0.02 seconds while the step stays at 0.05, so
// not even one step would fit. MissingTimings must repeat the whole element exactly as the file
// has it, or its text is not found.
INSTANTIATE_TEST_SUITE_P(
    ColoursRowsAndTimings, ScreensMistakeTest,
    ::testing::Values(
        HudMistake{"MissingColour", "name=\"VideoRed\"", "name=\"VideoBlue\"",
                   "no <colour name=\"VideoRed\">"},
        HudMistake{"ChannelOutOfRange", "value=\"0.85 0.15 0.15 1\"", "value=\"0.85 0.15 1.5 1\"",
                   "is not a colour"},
        HudMistake{"ThreeChannels", "value=\"0.85 0.15 0.15 1\"", "value=\"0.85 0.15 0.15\"",
                   "is not a colour"},
        HudMistake{"MissingRow", "<row name=\"BtnFinger\"", "<row name=\"BtnFingers\"",
                   "no <row name=\"BtnFinger\">"},
        HudMistake{"RowWithoutSpacing", "spacing=\"230\"", "", "missing attribute 'spacing'"},
        HudMistake{"MissingTimings",
                   "<timings retryOfferSeconds=\"5\" retryStepSeconds=\"0.05\" loadingSteps=\"20\" "
                   "loadingStepSeconds=\"0.01\"/>",
                   "", "missing element <timings>"},
        HudMistake{"NoLoadingSteps", "loadingSteps=\"20\"", "loadingSteps=\"0\"", "outside 1 .. 100"},
        HudMistake{"GarbledRetryOffer", "retryOfferSeconds=\"5\"", "retryOfferSeconds=\"five\"",
                   "is not a finite number"},
        HudMistake{"RetryStepLongerThanTheOffer", "retryOfferSeconds=\"5\"", "retryOfferSeconds=\"0.02\"",
                   "longer than the whole offer"}),
    [](const auto& info) { return std::string(info.param.name); });

// One change to a content file and what it must change on the built screens.
struct ScreensData {
    const char* name;
    friend void PrintTo(const ScreensData& c, std::ostream* out) { *out << c.name; }
    const char* file;
    const char* find;
    const char* replace;
    // A plain function pointer, so the lambdas given for it cannot capture anything and have to
    // reach the built game through the scene or Menu::Instance.
    void (*check)(const engine::Scene& scene);
};

// Throws for an unknown name, because a function that returns a reference cannot use a fatal
// check. GoogleTest reports the exception as a failure of the case that asked.
const engine::RectTransform& placeOf(const engine::Scene& scene, const std::string& name) {
    const engine::SceneObject* found = engine::UiLookup::find(scene, name);
    if (found == nullptr) throw std::runtime_error("no UI object " + name);
    return *found->GetComponent<engine::RectTransform>();
}

class ScreensDataTest : public SceneFixture, public ::testing::WithParamInterface<ScreensData> {};

TEST_P(ScreensDataTest, TheScreensTakeItFromTheContentFiles) {
    // Each case names its own file, so one test covers both the screens and the economy.
    const std::string path = std::string(HOLDFAST_SOURCE_DIR) + "/assets/content/" + GetParam().file + ".xml";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(GetParam().find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    resources.addText(std::string("content/") + GetParam().file, text);
    build();
    begin();
    // Runs after the scene has begun, so a value overwritten during the start would be noticed
    // too.
    GetParam().check(*scene);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensDataTest,
    ::testing::Values(
        ScreensData{"ButtonFace", "screens", "value=\"0.2 0.45 0.85 1\"", "value=\"#336699\"",
                    [](const engine::Scene& scene) {
                        const auto* face = placeOf(scene, "BtnShop").object().GetComponent<engine::Image>();
                        // Each channel is its byte divided by 255: 0x33 is 51 and gives 0.2, 0x66
                        // gives 0.4 and 0x99 gives 0.6. A colour without alpha digits comes out
                        // opaque. The shipped value is written as four numbers, so this also shows
                        // that both notations are accepted here.
                        EXPECT_EQ(face->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
                    }},
        ScreensData{"FingerRowSpacing", "screens", "spacing=\"230\"", "spacing=\"300\"",
                    [](const engine::Scene& scene) {
                        // The spacing is the distance between the positions of neighbouring
                        // buttons, so the difference must be exactly the new 300.
                        EXPECT_EQ(placeOf(scene, "BtnFinger1").anchoredPosition.x -
                                      placeOf(scene, "BtnFinger0").anchoredPosition.x,
                                  300.0f);
                        // The height must stay as it was, since the spacing acts only along the
                        // row.
                        EXPECT_EQ(placeOf(scene, "BtnFinger0").anchoredPosition.y, 290.0f);
                    }},
        ScreensData{"CoinChangePlace", "screens", "position=\"140 -250\"", "position=\"200 -300\"",
                    [](const engine::Scene& scene) {
                        EXPECT_EQ(placeOf(scene, "AddMoney").anchoredPosition, glm::vec2(200.0f, -300.0f));
                    }},
        ScreensData{"Timings", "screens",
                    "retryOfferSeconds=\"5\" retryStepSeconds=\"0.05\" loadingSteps=\"20\"",
                    "retryOfferSeconds=\"2.5\" retryStepSeconds=\"0.1\" loadingSteps=\"4\"",
                    [](const engine::Scene&) {
                        const holdfast::MenuTimings& timings = holdfast::Menu::Instance->timings;
                        // The file gives seconds: 2.5 becomes 2500 milliseconds, and the step of
                        // 0.1 becomes 100.
                        EXPECT_EQ(timings.retryOffer, holdfast::Duration::fromMilliseconds(2500));
                        EXPECT_EQ(timings.retryStep, holdfast::Duration::fromMilliseconds(100));
                        // The step is kept a second time as a plain number of seconds, and both
                        // forms must follow the file.
                        EXPECT_EQ(timings.retryStepSeconds, 0.1f);
                        EXPECT_EQ(timings.loadingSteps, 4);
                    }},
        ScreensData{
            "RunsPerInterstitial", "economy", "everyRuns=\"3\"", "everyRuns=\"5\"",
            [](const engine::Scene&) { EXPECT_EQ(holdfast::Menu::Instance->runsPerInterstitial, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, AHazardSoundThatIsNotAmongTheClipsStopsTheBuild) {
    std::ifstream in(std::string(HOLDFAST_SOURCE_DIR) + "/assets/content/Forest.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The attribute has to match the file exactly. If it is not found, the replace below gets a
    // position past the end and throws std::out_of_range, which fails the test before anything is
    // built.
    const std::string sounds = "sweepSounds=\"sweep1 sweep2 sweep3\"";
    // The first sound stays valid and only the second is unknown, so the build has to check every
    // name in the list and not just the first.
    text.replace(text.find(sounds), sounds.size(), "sweepSounds=\"sweep1 whoosh\"");
    resources.addText("content/Forest", text);
    try {
        build();
        FAIL() << "built";
    } catch (const holdfast::ContentError& error) {
        // The message must quote the unknown sound itself, so that the mistake can be found among
        // several names.
        EXPECT_NE(std::string(error.what()).find("sweep sound 'whoosh'"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace contenttest
