/*
 * Runs one block's life from filling to leaving, with flags that mirror what its animator is told.
 * Filling makes it pressable and starts its timer; it then leaves either because its resource
 * reaches zero, which counts as emptied, or because the time runs out, which doesn't. Touches are
 * counted in the profile and reported as achievement progress. Blocks are reused, so Reset must
 * undo everything before the next fill.
 */
#include "playfield/Block.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Random.h"
#include "services/GameServiceIds.h"
#include "services/PlayGamesScript.h"

namespace holdfast {

namespace {

struct TouchAchievement {
    std::string_view id;
    int divisor;  // progress is the blocks touched over all worlds divided by this
};

// Integer division drops the fraction: 250 touches report 250, 125, 62, 31, 16, 8 and 5. Each
// entry reaches 100 at the count in its id's name.
const std::array<TouchAchievement, 7>& touchAchievements() {
    static const std::array<TouchAchievement, 7> table{{
        {GameServiceIds::achievement_touch_100_blocks, 1},
        {GameServiceIds::achievement_touch_200_blocks, 2},
        {GameServiceIds::achievement_touch_400_blocks, 4},
        {GameServiceIds::achievement_touch_800_blocks, 8},
        {GameServiceIds::achievement_touch_1500_blocks, 15},
        {GameServiceIds::achievement_touch_3000_blocks, 30},
        {GameServiceIds::achievement_touch_5000_blocks, 50},
    }};
    return table;
}

MotorGame& runController() {
    if (!MotorGame::Instance) throw engine::Fault("no run controller");
    return *MotorGame::Instance;
}

// Returns a reference into the given list, so the caller's increment changes the profile itself. A
// list too short for the current world throws.
std::uint32_t& worldEntry(std::vector<std::uint32_t>& perWorld) {
    return perWorld.at(static_cast<std::size_t>(Params::profile.currentTheme()));
}

}  // namespace

// Over 1 to 100, five values give 4, fifteen give 3, twenty give 2 and sixty give 1, which
// averages 1.65.
int Block::extractFor(int x) {
    if (x <= 5) return 4;
    if (x <= 20) return 3;
    if (x <= 40) return 2;
    return 1;
}

engine::Animator& Block::stateMachine() const {
    if (!animator) throw engine::Fault("block '" + object().name + "' has no animator");
    return *animator;
}

void Block::OnCreate() {
    animator = object().GetComponent<engine::Animator>();
}

// A pool copy must drive its own state machine, not the template's.
void Block::remap(const engine::CloneMap& map) {
    animator = map.map(animator);
}

void Block::Start() {
    touched = false;
    currentRessource = Ressource;
}

void Block::FixedUpdate() {
    if (currentRessource == 0 && pressable) {
        // Cleared first so that one fill is counted as emptied only once, however many steps pass
        // with the resource at zero.
        pressable = false;
        Empty();
    }
}

// The resource is not refilled here; it comes from Start or Reset, so a reused block needs Reset
// before this.
void Block::Filled(bool main) {
    isMain = main;
    pressable = true;
    // Drops triggers left from earlier states so that only "Filled" is pending.
    ResetTrigger();
    stateMachine().SetTrigger("Filled");
    StartCoroutine("Wait");
}

void Block::OnPointerDown() {
    // Counts once per use of the block: touched stays set until Reset, so further presses report
    // nothing.
    if (!touched) {
        worldEntry(Params::profile.BlocksTouched()) += 1;
        touched = true;
        // Read after the increment above, so the progress includes this touch.
        const std::int32_t total = Params::profile.BlocksTouchedTotal();
        std::vector<engine::GameServicesClient::ProgressReport> reports;
        for (const TouchAchievement& achievement : touchAchievements())
            reports.push_back(
                {std::string(achievement.id), static_cast<double>(total / achievement.divisor)});
        PlayGamesScript::UnlockAchievements(reports);
    }
    MotorGame& game = runController();
    // Any press starts the run, even on a block that isn't pressable.
    if (!game.started) game.started = true;
    if (pressable) stateMachine().SetBool("Pressed", true);
}

void Block::OnPointerUp() {
    // A block that stopped being pressable while held keeps "Pressed" set until Reset clears it.
    if (pressable) stateMachine().SetBool("Pressed", false);
}

void Block::Extract() {
    if (currentRessource < 1) return;
    engine::Random random;  // a fresh generator for every extraction
    const int extract = extractFor(random.Range(1, 101));
    // The block doesn't lower its own resource here; the run controller gets the amount together
    // with the block.
    runController().Extract(extract, *this);
}

void Block::Empty() {
    worldEntry(Params::profile.BlocksEmptied()) += 1;
    ResetTrigger();
    stateMachine().SetTrigger("Empty");
    Disappear();
}

void Block::Disappear() {
    // isDisappearing stays set until Reset, so a block starts to leave only once per use.
    if (isDisappearing) return;
    startLeave();
}

void Block::startLeave() {
    pressable = false;
    isDisappearing = true;
    isMoving = true;
}

void Block::Disappeared() {
    ResetTrigger();
    isDisappeared = true;
}

void Block::Reset() {
    // A Wait left from the previous use would otherwise run on and make the reused block leave
    // early.
    StopAllCoroutines();
    touched = false;
    isDisappearing = false;
    isMain = false;
    isMoving = false;
    isDisappeared = false;
    pressable = false;
    currentRessource = Ressource;
    engine::Animator& machine = stateMachine();
    machine.SetBool("Pressed", false);
    // Has to come before the new trigger is set, because it clears "Reset" as well.
    ResetTrigger();
    machine.SetTrigger("Reset");
}

void Block::ResetTrigger() {
    engine::Animator& machine = stateMachine();
    machine.ResetTrigger("Filled");
    machine.ResetTrigger("Empty");
    machine.ResetTrigger("Reset");
}

engine::Routine Block::Wait() {
    // Blocks never time out during the first-run tutorial, nor when they have no time limit.
    if (Timer == 0.0f || Params::profile.first) co_return;
    co_await engine::WaitForSeconds{Timer};
    // The block may have been emptied during the wait and be leaving already.
    if (!isDisappearing) startLeave();  // a time-out is not an emptying: no count, no "Empty"
}

nlohmann::json Block::snapshot() const {
    return {
        {"object", object().name},
        {"isMain", isMain},
        {"isMoving", isMoving},
        {"isDisappeared", isDisappeared},
        {"pressable", pressable},
        {"Timer", Timer},
        {"Ressource", Ressource},
        {"currentRessource", currentRessource},
        {"isDisappearing", isDisappearing},
        {"touched", touched},
    };
}

const engine::OperationTable& Block::operations() const {
    static const engine::OperationTable table = [] {
        // "Wait" is registered under the same string that Filled passes to StartCoroutine.
        engine::OperationTable built = engine::OperationsOf<Block>()
                                           .op("OnPointerDown", &Block::OnPointerDown)
                                           .op("OnPointerUp", &Block::OnPointerUp)
                                           .op("Extract", &Block::Extract)
                                           .op("Empty", &Block::Empty)
                                           .op("Disappear", &Block::Disappear)
                                           .op("Disappeared", &Block::Disappeared)
                                           .op("Reset", &Block::Reset)
                                           .op("ResetTrigger", &Block::ResetTrigger)
                                           .routine("Wait", &Block::Wait);
        // Filled takes main, true when a binding gives none.
        built.addOperation("Filled", [](engine::Component& c, const engine::Argument& argument) {
            const bool main =
                std::holds_alternative<std::monostate>(argument) || engine::argumentAs<bool>(argument);
            static_cast<Block&>(c).Filled(main);
        });
        return built;
    }();
    return table;
}

}  // namespace holdfast
