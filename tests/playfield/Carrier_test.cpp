/*
 * Drives carriers, the background mover, a popup, the hazard and a shield effect by sending them
 * messages by name, then checks what changed on the blocks, the chain or the list of played
 * sounds. Two parameterised suites vary what Carrier2 holds and who reports that a block has left.
 * Whatever a test adds to the scene goes in before startSelected, and the messages come after it.
 * Faults are observed through logLines, so tests compare its length before and after a message.
 */
#include "playfield/Carrier.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/SceneObject.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "playfield/ResourceHolder.h"
#include "playfield/ShieldBreak.h"
#include "playfield/Weapon.h"
#include "support/PlayfieldFixture.h"
#include "ui/Menu.h"

namespace {

using holdfast::Block;
using holdfast::Carrier;
using holdfast::Params;

class CarrierTest : public gametest::PlayfieldFixture {
protected:
    Carrier& carrierOn(engine::SceneObject& object) { return object.RequireComponent<Carrier>(); }
};

// RootWithoutBlock is the edge case between the other two: the carrier has a child, yet there is
// no block below it, so code that checks only for a child would go wrong here.
enum class Load { Nothing, RootWithoutBlock, Block };

struct CarrierLoadCase {
    const char* name;
    Load load;
};

void PrintTo(const CarrierLoadCase& c, std::ostream* out) {
    *out << c.name;
}

class CarrierLoadTest : public CarrierTest, public ::testing::WithParamInterface<CarrierLoadCase> {
protected:
    // Carrier2 with what the case puts on it; the block, if any.
    Block* load() {
        if (GetParam().load == Load::Nothing) return nullptr;
        engine::SceneObject& root = scene->CreateObject("Root", carrier2);
        if (GetParam().load == Load::RootWithoutBlock) return nullptr;
        // The block hangs two levels below the carrier, Carrier2 then Root then block, so a
        // message handler has to look past the direct child to find it.
        engine::SceneObject& object = scene->Instantiate(templates[0]->GetChild(0), &root);
        return &object.RequireComponent<Block>();
    }
};

TEST_P(CarrierLoadTest, FilledAndDisappearedReachOnlyACarriedBlock) {
    Block* block = load();
    startSelected();
    // Counted after startSelected, so lines logged while the scene starts are not taken for faults
    // of the two messages.
    const std::size_t faults = logLines.size();

    carrier2->SendMessage("Filled");
    carrier2->SendMessage("Disappeared");
    EXPECT_EQ(logLines.size(), faults) << logLines.back();
    // In the two cases without a block the unchanged log is the whole check.
    if (block) {
        EXPECT_TRUE(block->isMain);
        EXPECT_TRUE(block->pressable);
        EXPECT_TRUE(block->isDisappeared);
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, CarrierLoadTest,
                         ::testing::Values(CarrierLoadCase{"empty", Load::Nothing},
                                           CarrierLoadCase{"rootOnly", Load::RootWithoutBlock},
                                           CarrierLoadCase{"withBlock", Load::Block}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Reporter { Block, Carrier, Both };

struct GoneCase {
    const char* name;
    Reporter reporter;
};

void PrintTo(const GoneCase& c, std::ostream* out) {
    *out << c.name;
}

class CarrierGoneTest : public CarrierTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(CarrierGoneTest, TheBlockAndItsCarrierReportTheEndOfTheLeaveAlike) {
    startSelected();
    startBlock->Filled(false);
    startBlock->Disappear();
    // The two conditions overlap on Both: Block passes the first, Carrier the second, and Both
    // passes each of them, so the second report then reaches a block that has already left.
    if (GetParam().reporter != Reporter::Carrier) startBlock->object().SendMessage("Disappeared");
    if (GetParam().reporter != Reporter::Block) carrier1->SendMessage("Disappeared");
    EXPECT_TRUE(startBlock->isDisappeared);
    EXPECT_FALSE(animatorOf(startBlock->object()).isTriggerSet("Filled"));
}

INSTANTIATE_TEST_SUITE_P(Reporters, CarrierGoneTest,
                         ::testing::Values(GoneCase{"block", Reporter::Block},
                                           GoneCase{"carrier", Reporter::Carrier},
                                           GoneCase{"both", Reporter::Both}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrierTest, ResetFreesTheCarrier) {
    startSelected();
    // Without this check the test would also pass if the flag had been true from the start.
    ASSERT_FALSE(carrierOn(*carrier1).isReset);
    carrier1->SendMessage("Reset");
    EXPECT_TRUE(carrierOn(*carrier1).isReset);
}

TEST_F(CarrierTest, BackgroundMovedHandsTheChainToTheShownWorldsAreaAndSendsTheMoverHome) {
    engine::SceneObject& desert = scene->CreateObject("DesertArea");
    // The index has to match the currentTheme(1) set below, since that is how the desert becomes
    // the shown world.
    menu->Themes[1] = &desert.AddComponent<holdfast::Generation>();
    startSelected();
    Params::profile.currentTheme(1);
    engine::SceneObject& chainRoot = chain->object();
    mover->localPosition = {0.0f, 0.0f, -4.0f};
    chainRoot.SetParent(mover, true);
    // Taken while the chain still hangs on the mover at z -4. The mover ends at 0, so a chain
    // still attached during that move would be shifted by 4 and fail the comparison.
    const glm::vec3 placed = chainRoot.position();

    mover->SendMessage("BackgroundMoved");
    EXPECT_EQ(chainRoot.parent(), &desert);
    EXPECT_EQ(chainRoot.position(), placed);
    EXPECT_EQ(mover->position(), glm::vec3(0.0f));
}

TEST_F(CarrierTest, ResourceHolderHidesOnlyThePopupsImage) {
    engine::SceneObject& popup = *popups[0];
    popup.AddComponent<holdfast::ResourceHolder>();
    startSelected();
    engine::SceneObject& image = popup.GetChild(0);
    // Switched on first, so that finding it inactive later proves the message hid it.
    image.SetActive(true);

    popup.SendMessage("Disappear");
    EXPECT_FALSE(image.activeSelf());
    EXPECT_TRUE(popup.activeSelf());
}

TEST_F(CarrierTest, EachSweepSoundIsChosenWithTheSameChance) {
    auto& weapon = hazardObject->RequireComponent<holdfast::Weapon>();
    weapon.SweepSounds = {engine::AudioClip::silent("swoosh1", 0.1),
                          engine::AudioClip::silent("swoosh2", 0.1),
                          engine::AudioClip::silent("swoosh3", 0.1)};
    startSelected();
    // With 6000 sweeps about 2000 plays per sound are expected. The tolerance of 0.02 is 120
    // plays, so counts from 1880 to 2120 pass.
    constexpr int sweeps = 6000;
    for (int i = 0; i < sweeps; ++i) hazardObject->SendMessage("PlaySound");

    std::map<std::string, int> played;
    for (const std::string& name : sounds()) ++played[name];
    // A sound that was never chosen has no entry in the map and the loop below would skip it, so
    // the number of entries is checked first.
    ASSERT_EQ(played.size(), 3u);
    for (const auto& [name, count] : played) EXPECT_NEAR(count / double(sweeps), 1.0 / 3.0, 0.02) << name;
}

TEST_F(CarrierTest, AHazardWithoutSweepSoundsIsAFaultAndPlaysNothing) {
    hazardObject->RequireComponent<holdfast::Weapon>().SweepSounds.clear();
    startSelected();
    const std::size_t lines = logLines.size();
    // The fault has to show up as exactly one new log line, which is why the message is sent
    // through guarded.
    scene->guarded(nullptr, "sweep", [&] { hazardObject->SendMessage("PlaySound"); });
    EXPECT_EQ(logLines.size(), lines + 1);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(CarrierTest, TheShieldBreakPlaysMetal) {
    engine::SceneObject& effect = scene->CreateObject("ShieldBreak");
    effect.AddComponent<holdfast::ShieldBreak>();
    startSelected();
    effect.SendMessage("PlaySound");
    EXPECT_EQ(sounds(), std::vector<std::string>{"metal"});
}

}  // namespace
