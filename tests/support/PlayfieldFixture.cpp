/*
 * Extends the game fixture with one world that can be played: a start block, two carriers, a
 * hazard, a background mover and block templates, with small state machines on short clips. Clips
 * end in events named after operations, so stepping time is what moves the playfield along.
 * GameFixture::SetUp() calls the buildWorlds() override here, so the playable area exists before
 * the run controller and the menu. Tests then use startSelected() and startRun(), step frames, and
 * look at the current and next blocks, the carriers and the recorded `transitions`.
 */
#include "support/PlayfieldFixture.h"

#include <algorithm>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/BackgroundPart.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "playfield/Generation.h"
#include "playfield/Weapon.h"

namespace gametest {

using holdfast::Block;
using Controller = std::shared_ptr<const engine::AnimatorController>;

namespace {

// The event sits at the clip's very end: a one-shot clip fires it on finishing, a looping one once
// per pass.
std::shared_ptr<engine::AnimationClip> clipFiring(const std::string& name, float length,
                                                  const std::string& event, bool loop = false) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    clip->addEvent(length, event);
    return clip;
}

// Parked until filled; while pressed it extracts once per ExtractSeconds.
const Controller& blockMachine() {
    static const Controller controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("FieldBlock");
        for (const char* trigger : {"Filled", "Empty", "Reset"}) built->addTrigger(trigger);
        built->addBool("Pressed");
        built->addState("Parked");
        built->addState("Active");
        // With a looping 0.1 s clip, one second of holding gives about ten "Extract" events.
        built->addState("Pressed", clipFiring("Extracting", 0.1f, "Extract", true));
        built->addState("Emptied");
        built->addTransition(engine::AnimatorController::AnyState, "Active", {{"Filled"}});
        built->addTransition(engine::AnimatorController::AnyState, "Emptied", {{"Empty"}});
        built->addTransition(engine::AnimatorController::AnyState, "Parked", {{"Reset"}});
        // "Pressed" can be entered only from "Active", so setting the flag on a parked or emptied
        // block extracts nothing until "Filled" has been triggered.
        built->addTransition("Active", "Pressed", {{"Pressed", true}});
        built->addTransition("Pressed", "Active", {{"Pressed", false}});
        return built;
    }();
    return controller;
}

// Each trigger plays its clip from any state; the clips end with the carrier's operations.
const Controller& carrierMachine() {
    static const Controller controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("Carrier");
        for (const char* trigger : {"Appear", "Main", "Disappear", "Reset"}) built->addTrigger(trigger);
        built->addState("Idle");
        built->addState("Appear", std::make_shared<engine::AnimationClip>("Appear", 0.1f, false));
        // "Filled" comes 0.2 s after this state is entered, and the two clips below report their
        // end in the same way. "Appear" above is a plain clip and fires nothing.
        built->addState("Main", clipFiring("Main", 0.2f, "Filled"));
        built->addState("Disappear", clipFiring("Disappear", 0.2f, "Disappeared"));
        built->addState("Reset", clipFiring("Reset", 0.2f, "Reset"));
        // Works because each state has the same name as its trigger; renaming one means renaming
        // the other.
        for (const char* trigger : {"Appear", "Main", "Disappear", "Reset"})
            built->addTransition(engine::AnimatorController::AnyState, trigger, {{trigger}});
        return built;
    }();
    return controller;
}

const Controller& hazardMachine() {
    static const Controller controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("Hazard");
        built->addTrigger("Start");
        built->addTrigger("Wait");
        built->addState("Rest");
        // Loops until "Wait" is triggered, with one "PlaySound" at the end of each one-second
        // pass.
        built->addState("Sweep", clipFiring("Sweep", 1.0f, "PlaySound", true));
        built->addTransition(engine::AnimatorController::AnyState, "Sweep", {{"Start"}});
        built->addTransition(engine::AnimatorController::AnyState, "Rest", {{"Wait"}});
        return built;
    }();
    return controller;
}

const Controller& moverMachine() {
    static const Controller controller = [] {
        auto built = std::make_shared<engine::AnimatorController>("Mover");
        built->addTrigger("Move");
        built->addState("Still");
        built->addState("Move", clipFiring("Move", 0.2f, "BackgroundMoved"));
        built->addTransition(engine::AnimatorController::AnyState, "Move", {{"Move"}});
        return built;
    }();
    return controller;
}

}  // namespace

std::vector<TemplateBlock> PlayfieldFixture::defaultTemplates() {
    return {{"Stone", 3, 0.0f}, {"Crate", 5, 0.0f}, {"Gem", 1, 0.0f}};
}

// Each entry is the object's name, a space and the state entered, such as "Carrier1 Main". The
// state left and the trigger are dropped.
void PlayfieldFixture::noteTransitions(engine::Animator& animator) {
    animator.onTransition = [this](const engine::Animator& who, std::string_view, std::string_view to,
                                   std::string_view) {
        transitions.push_back(who.object().name + " " + std::string(to));
    };
}

// Unlike addBlock(), this leaves currentRessource alone, and the block's machine starts in
// "Parked", so the block has to be filled before it can be extracted.
Block& PlayfieldFixture::addBlockObject(engine::SceneObject& root, const std::string& name, int ressource,
                                        float timer) {
    engine::SceneObject& object = scene->CreateObject(name, &root);
    object.tag = "Block";
    object.AddComponent<engine::BoxCollider>();
    noteTransitions(object.AddComponent<engine::Animator>(blockMachine()));
    Block& block = object.AddComponent<Block>();
    block.Ressource = ressource;
    block.Timer = timer;
    return block;
}

// `area` must already be set, as the template joins its Blocks. The template "Stone" holds a child
// named "StoneBlock".
engine::SceneObject& PlayfieldFixture::addTemplate(const TemplateBlock& shape) {
    engine::SceneObject& root = scene->CreateTemplate(shape.name);
    addBlockObject(root, shape.name + "Block", shape.ressource, shape.timer);
    templates.push_back(&root);
    area->Blocks.push_back(&root);
    return root;
}

void PlayfieldFixture::SetUp() {
    GameFixture::SetUp();
    holdfast::Params::profile.first = false;
    // The track does not depend on the clock; a long one keeps long tests from ending by time.
    game->TimerMax.at(0) = holdfast::Duration::fromSeconds(600);
}

// The playable area takes slot 0 and the loop starts at 1, which keeps each area at the index of
// its enum value.
void PlayfieldFixture::buildWorlds() {
    worlds.push_back(&buildValleyArea());
    for (int world = 1; world < holdfast::NumberOfThemes; ++world)
        worlds.push_back(&addQuietArea(static_cast<holdfast::ThemeEnum>(world)));
}

// Unlike the quiet areas, this one is left active and enabled, so its own hooks run. The templates
// come last because addTemplate() writes through `area`.
holdfast::Generation& PlayfieldFixture::buildValleyArea() {
    areaObject = &scene->CreateObject("ValleyArea");
    auto carrier = [&](const std::string& name) {
        engine::SceneObject& object = scene->CreateObject(name, areaObject);
        noteTransitions(object.AddComponent<engine::Animator>(carrierMachine()));
        object.AddComponent<holdfast::Carrier>();
        return &object;
    };
    carrier1 = carrier("Carrier1");
    carrier2 = carrier("Carrier2");
    carrier2->RequireComponent<holdfast::Carrier>().isReset = true;  // free for the first block
    backupBlocks = &scene->CreateObject("BackupBlocks", areaObject);
    startRoot = &scene->CreateObject("StartBlockGO", areaObject);
    startRoot->localPosition = {0.0f, 0.0f, 3.0f};
    startBlock = &addBlockObject(*startRoot, "StartBlock", 2, 0.0f);

    hazardObject = &scene->CreateObject("Hazard", areaObject);
    hazardObject->localPosition = {500.0f, 0.0f, 0.0f};  // far from every block the finger aims at
    hazard = &hazardObject->AddComponent<engine::Animator>(hazardMachine());
    noteTransitions(*hazard);
    hazardObject->AddComponent<holdfast::Weapon>().SweepSounds = {engine::AudioClip::silent("sweep1", 0.1)};

    mover = &scene->CreateObject("BackgroundMover", areaObject);
    noteTransitions(mover->AddComponent<engine::Animator>(moverMachine()));
    mover->AddComponent<holdfast::Carrier>();

    area = &areaObject->AddComponent<holdfast::Generation>();
    area->Theme = holdfast::ThemeEnum::Valley;
    area->StartBlockGO = startRoot;
    area->Weapon = hazard;
    area->backgroundMover = mover;
    area->Carrier1 = carrier1;
    area->Carrier2 = carrier2;
    area->BackupBlocks = backupBlocks;
    for (const TemplateBlock& shape : defaultTemplates()) addTemplate(shape);
    return *area;
}

// The tile joins the list that buildBackgroundChain() left empty for this world; at() throws if
// the world has no entry.
holdfast::BackgroundPart& PlayfieldFixture::addTile(holdfast::ThemeEnum world, const TemplateTile& tile) {
    engine::SceneObject& root = scene->CreateTemplate(tile.name);
    scene->CreateObject(tile.name + "Ground", &root);
    auto& part = root.AddComponent<holdfast::BackgroundPart>();
    part.isRotated = tile.rotated;
    part.RoadStart = tile.roadStart;
    part.WaterStart = tile.waterStart;
    part.RoadEnd = tile.roadEnd;
    part.WaterEnd = tile.waterEnd;
    bootObject->BackgroundParts.at(std::string(holdfast::toString(world))).push_back(&part);
    return part;
}

void PlayfieldFixture::select(bool owned) {
    area->OnThemeSelect(owned);
}

// Ownership is set before start(), because the first world is already shown during scene start.
void PlayfieldFixture::startSelected() {
    holdfast::Params::profile.hasTheme().at(static_cast<std::size_t>(holdfast::ThemeEnum::Valley)) = true;
    start();
}

void PlayfieldFixture::startRun() {
    startBlock->OnPointerDown();
    steps(1);
}

// Frames of the scene's fixed step, unlike wait() and hold(), which count frames of 1/60 s.
void PlayfieldFixture::steps(int count) {
    for (int i = 0; i < count; ++i) host.frame(engine::Scene::FixedStep);
}

// Covers three carrier clips in a row. The cast drops any fraction of a step, and the five extra
// steps make up for that and leave time for the placement. Throws if there is no current block.
void PlayfieldFixture::blockStep() {
    current().Disappear();
    // Disappear, Main and Reset clips, and the placement on the freed carrier.
    steps(static_cast<int>(3 * CarrierClipSeconds / engine::Scene::FixedStep) + 5);
}

// Throws instead of returning null, which ends the test with a clear message. The block is looked
// up on each call, so don't keep the reference across a block change.
Block& PlayfieldFixture::current() const {
    Block* block = area->currentBlock.get();
    if (!block) throw std::runtime_error("no current block");
    return *block;
}

Block& PlayfieldFixture::next() const {
    Block* block = area->nextBlock.get();
    if (!block) throw std::runtime_error("no next block");
    return *block;
}

engine::Animator& PlayfieldFixture::animatorOf(const engine::SceneObject& object) {
    return object.RequireComponent<engine::Animator>();
}

// Hands on the carrier's pointer as it is, without the null check that current() and next() make.
Block* PlayfieldFixture::carried(const engine::SceneObject& carrier) {
    return carrier.RequireComponent<holdfast::Carrier>().carriedBlock();
}

// Counts whole entries since the objects were built: "Carrier1 Main" matches, "Carrier1" alone
// gives 0. To judge a single phase, compare the counts before and after it.
int PlayfieldFixture::transitionsTo(const std::string& objectAndState) const {
    return static_cast<int>(std::count(transitions.begin(), transitions.end(), objectAndState));
}

}  // namespace gametest
