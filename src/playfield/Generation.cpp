/*
 * Drives the block track of one world in fixed steps, paced by the latches of the current block.
 * isMoving sends that block off and the next one in, isDisappeared parks the old block and makes
 * the next one current, and isMain asks for a new block on the other carrier. The two carriers
 * take turns, each with its own list of pooled copies. OnThemeSelect builds the pool and fills the
 * start block before a run can begin, GameOver halts the track, and Reset lays it out again.
 */
#include "playfield/Generation.h"

#include <nlohmann/json.hpp>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "ui/Menu.h"
#include "vocabulary/GameEvent.h"

namespace holdfast {

std::int32_t Generation::nbPos = 7;
Generation* Generation::Instance = nullptr;

namespace {

MotorGame& generationRunController() {
    if (!MotorGame::Instance) throw engine::Fault("no run controller");
    return *MotorGame::Instance;
}

BackgroundGenerator& background() {
    BackgroundGenerator* generator = generationRunController().Background;
    if (!generator) throw engine::Fault("the run controller holds no background generator");
    return *generator;
}

engine::SceneObject& require(engine::SceneObject* object, const char* what) {
    if (!object) throw engine::Fault(std::string("area has no ") + what);
    return *object;
}

engine::Animator& animatorOf(engine::SceneObject* object, const char* what) {
    return require(object, what).RequireComponent<engine::Animator>();
}

engine::Animator& hazard(engine::Animator* weapon) {
    if (!weapon) throw engine::Fault("area has no hazard");
    return *weapon;
}

Block& require(Block* block, const char* what) {
    if (!block) throw engine::Fault(std::string("area has no ") + what);
    return *block;
}

// A missing profile becomes JSON null, so the snapshot keeps its key either way.
nlohmann::json gradingOf(const engine::PostProcessProfile* profile) {
    if (!profile) return nullptr;
    return {{"exposure", profile->exposure},
            {"contrast", profile->contrast},
            {"saturation", profile->saturation},
            {"tint", {profile->tint.r, profile->tint.g, profile->tint.b}},
            {"vignette", profile->vignette}};
}

// The block of an instance root: its first child carries it.
Block& blockInside(engine::SceneObject& root) {
    return root.GetChild(0).RequireComponent<Block>();
}

engine::SceneObject& rootOf(const Block& block) {
    engine::SceneObject* root = block.object().parent();
    if (!root) throw engine::Fault("block '" + block.object().name + "' has no instance root");
    return *root;
}

}  // namespace

void Generation::resetStatics() {
    nbPos = 7;
    Instance = nullptr;
}

// Without flags this is the square of the speed: 1.0 gives 1.0 and 2.0 gives 4.0. Each flag shifts
// one factor by 0.25, so at 1.0 slowed gives 0.75, the event gives 1.25, and both together give
// 0.75 * 1.25 = 0.9375 rather than cancelling out.
float Generation::weaponSpeedFactor(float weaponCurrentSpeed, bool weaponSlowed, bool weaponSpeedEvent) {
    const float pace = weaponSlowed ? weaponCurrentSpeed - 0.25f : weaponCurrentSpeed;
    const float boost = weaponSpeedEvent ? weaponCurrentSpeed + 0.25f : weaponCurrentSpeed;
    return pace * boost;
}

// The area created last becomes Instance. The lists only get room here; their copies come with
// buildPool.
void Generation::OnCreate() {
    isWeaponLaunched = false;
    Instance = this;
    for (auto& list : BlockInstances) {
        list.clear();
        list.reserve(Blocks.size());
    }
}

void Generation::FixedUpdate() {
    // Armed by GameOver: let a block step under way finish while the track is frozen.
    if (Block* current = currentBlock.get(); onGameOverMain && current && current->isMain) {
        onGameOverMain = false;
        current->isMain = false;
        PlaceNext();
    }
    // Reads currentBlock again rather than reusing the pointer above. Both checks stand before the
    // paused test, so they also work while the track is halted, and each flag lets one step
    // through.
    if (Block* current = currentBlock.get(); onGameOverDisappear && current && current->isDisappeared) {
        onGameOverDisappear = false;
        current->isDisappeared = false;
        SwapBlocks();
    }
    if (!isStarted || paused) {
        startOrResume();
        return;
    }
    runStep();
}

// A start and a resume never share a step. If Reset has run on a paused track, the first step with
// the game started only clears paused, and a later one finds isStarted false and begins the run.
void Generation::startOrResume() {
    MotorGame& game = generationRunController();
    if (isCurrentArea && game.started && !paused) {
        isStarted = true;
        game.GameStart();
        PlaceNext();
    } else if (game.started && paused) {
        paused = false;  // a retry: the blocks move again from the next step
    }
}

void Generation::runStep() {
    MotorGame& game = generationRunController();
    // Written anew in each running step, so a slowdown or a speed event takes effect at the next
    // step and ends the same way.
    hazard(Weapon).speed = weaponSpeedFactor(game.WeaponCurrentSpeed, game.IsWeaponSlowed(),
                                             game.currentEvent == GameEvent::WeaponSpeed);
    // The latches below are still handled in the step that sees the stop. From then on, while
    // paused lasts, FixedUpdate no longer gets here and isMoving waits.
    if (game.stopped) {
        paused = true;
        GameOver();
    }
    if (Block& current = require(currentBlock.get(), "current block"); current.isMoving) {
        current.isMoving = false;
        MoveBlocks();
    }
    // The current block is fetched afresh for each latch because SwapBlocks replaces it. If the
    // incoming block has already raised isMain, that latch waits on it until the swap and is then
    // handled in this same step.
    if (Block& current = require(currentBlock.get(), "current block"); current.isDisappeared) {
        current.isDisappeared = false;
        SwapBlocks();
    }
    if (Block& current = require(currentBlock.get(), "current block"); current.isMain) {
        current.isMain = false;
        PlaceNext();
    }
}

// Flips isSecondary before the routine starts, since GetBlock picks its list by the new value.
// From false, as after Reset, the first call uses Carrier2 with list 1, the second Carrier1 with
// list 0, and so on.
void Generation::PlaceNext() {
    const bool wasSecondary = isSecondary;
    isSecondary = !isSecondary;
    StartCoroutine("WaitForReset", wasSecondary ? Carrier1 : Carrier2);
}

// Waits until the carrier's "Reset" animation has ended, so a new block never joins one that is
// still leaving. The local position is set after the parent because it is measured from the
// carrier.
engine::Routine Generation::WaitForReset(engine::SceneObject* Carrier) {
    holdfast::Carrier& carrier = require(Carrier, "carrier").RequireComponent<holdfast::Carrier>();
    while (!carrier.isReset) co_await engine::NextFrame{};
    engine::SceneObject& root = require(GetBlock(), "block in the pool");
    nextBlock = &blockInside(root);
    root.SetParent(Carrier, true);
    root.localPosition = glm::vec3(static_cast<float>(PosGenX()), 0.0f, 0.0f);
    Carrier->RequireComponent<engine::Animator>().SetTrigger("Appear");
    // Uses up the latch: the next wait on this carrier lasts until its "Reset" animation has ended
    // again.
    carrier.isReset = false;
}

// The draw picks a template and isSecondary picks which of its two copies to use, so the same
// template can be on both carriers at once. The pool must have been built, otherwise at() throws.
engine::SceneObject* Generation::GetBlock() {
    const int i = rand.Next(static_cast<int>(Blocks.size()));
    return BlockInstances[isSecondary ? 1 : 0].at(static_cast<std::size_t>(i));
}

// Steps of 25 around the centre: with nbPos 7, k = 0 gives -75, k = 3 gives 0 and k = 6 gives 75.
// An odd nbPos keeps the range even on both sides; 4 would give -25 to 50.
int Generation::PosGenX() {
    const int k = rand.Next(nbPos);
    return (k - (nbPos - 1) / 2) * 25;
}

// Returns whatever holds the instance root, so the answer is a carrier only while the block is on
// the track. For a parked pool block it would be the parking place.
engine::SceneObject& Generation::carrierOf(const Block& block) const {
    engine::SceneObject* carrier = rootOf(block).parent();
    if (!carrier) throw engine::Fault("block '" + block.object().name + "' is on no carrier");
    return *carrier;
}

// Needs a next block already on its carrier, as WaitForReset leaves it. Both carriers are
// triggered together, so one block goes while the other comes in.
void Generation::MoveBlocks() {
    carrierOf(require(currentBlock.get(), "current block"))
        .RequireComponent<engine::Animator>()
        .SetTrigger("Disappear");
    carrierOf(require(nextBlock.get(), "next block")).RequireComponent<engine::Animator>().SetTrigger("Main");
    if (Params::profile.first) {
        if (!Menu::Instance) throw engine::Fault("no menu for the tutorial");
        Menu::Instance->TutoNext();
    }
    MoveBackground();
    generationRunController().Event();
    // Checked after TutoNext: the step that ends the tutorial already launches the hazard.
    if (isStarted && !paused && !isWeaponLaunched && !Params::profile.first) {
        // Set when the launch is armed, not when it happens, so blocks that leave within the 1.5 s
        // do not arm a second one. GameOver clears it for the next run.
        isWeaponLaunched = true;
        Invoke("LaunchWeapon", 1.5f);
    }
}

void Generation::LaunchWeapon() {
    // A run that has ended launches nothing, whatever was armed during it.
    if (!generationRunController().isRunning()) return;
    hazard(Weapon).SetTrigger("Start");
}

void Generation::SwapBlocks() {
    Block& old = require(currentBlock.get(), "current block");
    // Taken before ResetBlock, which moves the root off the carrier. The carrier's "Reset" is
    // triggered last, so it is empty by the time it reports itself free.
    engine::SceneObject& oldCarrier = carrierOf(old);
    ResetBlock(&old);
    currentBlock = nextBlock;
    oldCarrier.RequireComponent<engine::Animator>().SetTrigger("Reset");
}

// The start block belongs to the area and returns to it; pooled copies go back to the parking
// place.
void Generation::ResetBlock(Block* block) {
    Block& parked = require(block, "block to park");
    if (&parked == StartBlock)
        parkStartBlock();
    else
        parkPoolBlock(parked);
}

// What the block shows depends on isStarted, so a caller that changes that flag has to mind
// whether it does so before or after this call.
void Generation::parkStartBlock() {
    engine::SceneObject& root = rootOf(*StartBlock);
    root.SetParent(&object(), true);
    root.setPosition(glm::vec3(0.0f));
    StartBlock->Reset();
    // Recycled during a run the start block stays hidden until the track is reset.
    StartBlock->object().SetActive(!isStarted);
    if (!isStarted) animatorOf(&StartBlock->object(), "start block animator").SetTrigger("Filled");
}

void Generation::parkPoolBlock(Block& block) {
    engine::SceneObject& root = rootOf(block);
    root.SetParent(&require(BackupBlocks, "parking place"), true);
    root.localPosition = glm::vec3(0.0f);
    block.Reset();
}

// Takes back a launch still waiting and sends the hazard to "Wait". The two flags let FixedUpdate
// finish one pending isMain and one pending isDisappeared after the halt.
void Generation::GameOver() {
    CancelInvoke("LaunchWeapon");
    hazard(Weapon).SetTrigger("Wait");
    isWeaponLaunched = false;
    onGameOverMain = true;
    onGameOverDisappear = true;
}

engine::Routine Generation::Reset() {
    blockCount = 0;
    settleBackground();
    BackgroundGenerator& chain = background();
    if (chain.HasBackground()) chain.Reset();
    Block& start = require(StartBlock, "start block");
    ResetBlock(&start);
    // isStarted may still be true here, in which case ResetBlock has just hidden the start block.
    start.object().SetActive(true);
    for (engine::SceneObject* carrier : {Carrier1, Carrier2}) {
        engine::SceneObject& held = require(carrier, "carrier");
        if (held.childCount() > 0) ResetBlock(&blockInside(held.GetChild(0)));
    }
    animatorOf(Carrier1, "carrier").SetTrigger("Main");
    animatorOf(Carrier2, "carrier").SetTrigger("Reset");
    isStarted = false;
    // Makes the next PlaceNext choose Carrier2, as Carrier1 is about to hold the start block.
    isSecondary = false;
    co_await engine::WaitForSeconds{0.5f};
    fillStartBlockOnCarrier1();
}

// Passes false because startOrResume places the first next block itself; a raised isMain would
// make runStep place another.
void Generation::fillStartBlockOnCarrier1() {
    Block& start = require(StartBlock, "start block");
    currentBlock = &start;
    rootOf(start).SetParent(&require(Carrier1, "carrier"), true);
    start.Filled(false);
}

// Selects this world. The background chain is moved here and given the theme even for a locked
// world, but only an owned one gets isCurrentArea, without which startOrResume begins no run.
void Generation::OnThemeSelect(bool hasTheme) {
    StartBlock = require(StartBlockGO, "start block root").GetComponentInChildren<Block>();
    Block& start = require(StartBlock, "active start block");
    BackgroundGenerator& chain = background();
    chain.object().SetParent(&object(), true);
    chain.OnThemeChange(Theme);
    if (!hasTheme) {
        // A locked world is shown without a pool and cannot be played.
        animatorOf(&start.object(), "start block animator").SetTrigger("Reset");
        return;
    }
    isCurrentArea = true;
    buildPool();
    start.object().SetActive(true);
    StartBlockGO->setPosition(glm::vec3(0.0f));
    fillStartBlockOnCarrier1();
}

// Makes one copy of each template per list, in the order of Blocks, so an index drawn in GetBlock
// fits both lists. It appends, so destroyPool has to come between two builds.
void Generation::buildPool() {
    engine::SceneObject& parking = require(BackupBlocks, "parking place");
    for (engine::SceneObject* block : Blocks) {
        const engine::SceneObject& original = require(block, "block template");
        BlockInstances[0].push_back(&scene().Instantiate(original, &parking));
        BlockInstances[1].push_back(&scene().Instantiate(original, &parking));
    }
}

// The start block root goes back under the area, since it may still hang on a carrier.
void Generation::OnThemeDeselect() {
    settleBackground();
    destroyPool();
    require(StartBlockGO, "start block root").SetParent(&object(), true);
}

// Reaches the copies through the lists, so those on a carrier go as well as the parked ones.
// Clearing drops the pointers to them.
void Generation::destroyPool() {
    for (auto& list : BlockInstances) {
        for (engine::SceneObject* copy : list) scene().Destroy(*copy);
        list.clear();
    }
}

// A half-tile move still under way (a run that ended within its 0.4 s, a world left during it) is
// called off: the chain goes back under the area as it was before the move and the mover stands
// still at home, so the chain is laid out afresh on its slots and no late end of the move follows.
void Generation::settleBackground() {
    engine::SceneObject& mover = require(backgroundMover, "background mover");
    engine::Animator& moving = mover.RequireComponent<engine::Animator>();
    // A trigger that is set but not yet taken could otherwise start the move again after the jump
    // to the default state.
    moving.ResetTrigger("Move");
    // The mover's default state is where it rests.
    if (const auto& machine = moving.controller())
        moving.Play(machine->states().at(machine->defaultState()).name);
    engine::SceneObject& chain = background().object();
    if (chain.parent() == &mover) chain.SetParent(&object(), false);
    mover.setPosition(glm::vec3(0.0f));
}

// The chain rides on the mover until Carrier::BackgroundMoved or settleBackground takes it back.
// Without a background nothing moves and blockCount stays as it is.
void Generation::MoveBackground() {
    BackgroundGenerator& chain = background();
    if (!chain.HasBackground()) return;
    engine::SceneObject& mover = require(backgroundMover, "background mover");
    chain.object().SetParent(&mover, true);
    mover.RequireComponent<engine::Animator>().SetTrigger("Move");
    blockCount += 1;
    // Two moves make up one tile, so the chain advances on the second, fourth and sixth block, not
    // on the first, third or fifth.
    if (blockCount % 2 == 0) chain.Next();
}

// Absent blocks, profile or hazard show as null, and the pool only as its two list sizes. After a
// swap currentBlock and nextBlock show the same block until WaitForReset has placed a new one.
nlohmann::json Generation::snapshot() const {
    auto blockState = [](const Block* block) -> nlohmann::json {
        return block ? block->snapshot() : nlohmann::json(nullptr);
    };
    return {
        {"object", object().name},
        {"Theme", std::string(toString(Theme))},
        {"Price", Price},
        {"Multiplier", Multiplier},
        {"lightColor", {lightColor.r, lightColor.g, lightColor.b, lightColor.a}},
        {"lightRotation", {lightRotation.w, lightRotation.x, lightRotation.y, lightRotation.z}},
        {"POSTFX_profile", gradingOf(POSTFX_profile.get())},
        {"isCurrentArea", isCurrentArea},
        {"isWeaponLaunched", isWeaponLaunched},
        {"isStarted", isStarted},
        {"paused", paused},
        {"nbPos", nbPos},
        {"StartBlock", blockState(StartBlock)},
        {"blockCount", blockCount},
        {"currentBlock", blockState(currentBlock.get())},
        {"nextBlock", blockState(nextBlock.get())},
        {"BlockInstances", {BlockInstances[0].size(), BlockInstances[1].size()}},
        {"isSecondary", isSecondary},
        {"onGameOverMain", onGameOverMain},
        {"onGameOverDisappear", onGameOverDisappear},
        {"weaponSpeed", Weapon ? nlohmann::json(Weapon->speed) : nlohmann::json(nullptr)},
    };
}

const engine::OperationTable& Generation::operations() const {
    // Built on the first call and then shared by all areas. "WaitForReset" and "LaunchWeapon" are
    // also written as strings in PlaceNext, MoveBlocks and GameOver, so a rename has to cover both
    // places.
    static const engine::OperationTable table = [] {
        engine::OperationTable built = engine::OperationsOf<Generation>()
                                           .op("PlaceNext", &Generation::PlaceNext)
                                           .op("GetBlock", &Generation::GetBlock)
                                           .op("PosGenX", &Generation::PosGenX)
                                           .op("MoveBlocks", &Generation::MoveBlocks)
                                           .op("LaunchWeapon", &Generation::LaunchWeapon)
                                           .op("SwapBlocks", &Generation::SwapBlocks)
                                           .op("GameOver", &Generation::GameOver)
                                           .op("OnThemeSelect", &Generation::OnThemeSelect)
                                           .op("OnThemeDeselect", &Generation::OnThemeDeselect)
                                           .op("MoveBackground", &Generation::MoveBackground)
                                           .routine("WaitForReset", &Generation::WaitForReset)
                                           .routine("Reset", &Generation::Reset);
        // ResetBlock is reached by name with the block object.
        built.addOperation("ResetBlock", [](engine::Component& c, const engine::Argument& argument) {
            // The argument is the object that carries the Block component, not its instance root.
            engine::SceneObject* target = engine::argumentAs<engine::SceneObject*>(argument);
            if (!target) throw engine::Fault("ResetBlock needs a block object");
            static_cast<Generation&>(c).ResetBlock(&target->RequireComponent<Block>());
        });
        return built;
    }();
    return table;
}

}  // namespace holdfast
