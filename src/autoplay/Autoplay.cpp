/*
 * Plays the game with one finger, one decision a frame, by reading the scene and pressing points
 * on screen. beforeFrame books what changed in the run and the purse, then either plays the next
 * step of a queued tap or lets decide hand the frame to the handler for what is on show. Menu
 * plans span many frames: shopping_ holds what is still to be bought, popup_ what the next popup
 * is about, and targetWorld_ the world it is heading for. tap starts a pause in pauseUntil_ that
 * the menu handlers wait out before acting again.
 */
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <random>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/automation/Automation.h"
#include "platform/headless/ScriptedPointer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLookup.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "services/RewardedAd.h"
#include "ui/Menu.h"
#include "ui/Shop.h"
#include "vocabulary/GameEvent.h"

namespace holdfast {

namespace {

// The in-game booster buttons, by booster id.
constexpr std::array<const char*, Shop::BoosterCount> BoosterButtons{"btnExtract", "btnShield", "btnWpnSlow"};
// A finished run's coins are counted in over about half a second after the return.
constexpr double CreditingSeconds = 1.0;
// A press on the start block that has not started a run by then is lifted and tried again.
constexpr double StartPatienceSeconds = 1.0;
// A finger down on no block for this long is lifted so that the next press counts.
constexpr int IdleFingerFrames = 4;
// The least time between two booster presses, and how clear of the blade the finger must be.
constexpr double BoosterPauseSeconds = 2.0;
// Added to the sight's lookahead, because a booster tap takes the finger off the block for several
// frames.
constexpr double BoosterClearSeconds = 0.4;
// What it buys first among kinds bought as often: the shield saves a run outright.
constexpr std::array<int, Shop::BoosterCount> ShoppingOrder{1, 0, 2};
// An event that ends sooner than this is not trusted to keep the finger safe.
constexpr Duration InvincibleMargin = Duration::fromMilliseconds(300);
// After free coins that did not come (the video was skipped or failed), the bot tries again only
// this much later.
constexpr double FreeCoinsPatienceSeconds = 600.0;
// A rewarded video that has not shown by then is not coming.
constexpr double RewardPatienceSeconds = 2.0;
// A sweep that stops threatening for this long is over.
constexpr double SweepOverSeconds = 0.3;

// Any id other than 0 and 1 reads the WeaponSlower count, so callers pass booster ids only.
std::uint32_t boosterStock(int id) {
    const Profile& profile = Params::profile;
    switch (id) {
        case 0:
            return profile.ExtractionBoost;
        case 1:
            return profile.Shield;
        default:
            return profile.WeaponSlower;
    }
}

}  // namespace

// The report and moneyBought_ start from the profile as it stands, so coins bought before the bot
// existed are not booked as a new grant.
Autoplay::Autoplay(engine::Scene& scene, engine::ScriptedPointer& pointer, std::uint64_t seed, Style style)
    : scene_(scene),
      hand_(pointer),
      hazard_(style.sight),
      random_(seed),
      style_(style),
      report_(Params::profile.Money),
      moneyBought_(Params::profile.MoneyBought) {
    stintLeft_ = random_.Range(style_.stintRunsMin, style_.stintRunsMax + 1);
}

std::uint64_t Autoplay::seedFor(std::optional<std::uint64_t> automationSeed) {
    // Any fixed odd constant keeps the bot's draws apart from the game's own sequence.
    constexpr std::uint64_t BotStream = 0x9E3779B97F4A7C15ull;
    // The same automation seed gives the same bot seed each time, and never the seed itself, since
    // the constant is not zero.
    return automationSeed ? *automationSeed ^ BotStream : std::random_device{}();
}

// Scene time, the base of all the bot's waits; only the free coins offer also asks the clock
// service.
double Autoplay::now() const {
    return scene_.time();
}

// Can be null. decide tests the menu and the run together before it calls their handlers, which
// then dereference both without asking again.
Menu* Autoplay::menu() const {
    return Menu::Instance;
}

MotorGame* Autoplay::game() const {
    return MotorGame::Instance;
}

Generation* Autoplay::shownArea() const {
    return WorldCarousel::areaOnShow();
}

// Misses are stored as null too, so each name is searched for once. The map's transparent
// comparison lets the lookup take the view without building a string.
engine::SceneObject* Autoplay::ui(std::string_view name) {
    const auto known = uiObjects_.find(name);
    if (known != uiObjects_.end()) return known->second;
    // UI objects live as long as the scene; one that is missing now is not in this build.
    return uiObjects_.emplace(std::string(name), engine::UiLookup::find(scene_, name)).first->second;
}

bool Autoplay::shown(std::string_view name) {
    const engine::SceneObject* object = ui(name);
    return object && object->activeInHierarchy();
}

// An object without a Button component counts as pressable while it is shown; only a Button can
// refuse.
bool Autoplay::pressable(std::string_view name) {
    if (!shown(name)) return false;
    const auto* button = ui(name)->GetComponent<engine::Button>();
    return !button || button->interactable;
}

std::optional<glm::vec2> Autoplay::pointOf(const std::string& name) const {
    const engine::Automation* automation = scene_.services().automation;
    return automation ? automation->targets.locate(name).point : std::nullopt;
}

// Only queues the tap: its first step plays in the next frame. When the object has no screen
// point, neither finger nor pause changes and false is returned, so a handler can try again.
bool Autoplay::tap(const std::string& name) {
    const auto point = engine::UiLookup::screenPointOf(scene_, name);
    if (!point) return false;
    hand_.tap(*point);
    pauseUntil_ = now() + style_.glanceSeconds;
    return true;
}

// The order matters: the cached block point belongs to the last frame and goes first, the
// bookkeeping runs even while a tap is playing so that no change of state is missed, and endFrame
// counts the finger as this frame left it.
void Autoplay::beforeFrame() {
    blockThisFrame_.reset();
    noteRunBoundaries();
    noteGrants();
    report_.setPlayedSeconds(now());
    // A tap made with the finger down fills the next three frames (release, press, release), and
    // decide is not asked again until the fourth.
    if (!hand_.step()) decide();
    hand_.endFrame();
}

// The order is the priority. Adverts and first-launch screens are answered even when there is no
// menu or run yet. isInGame stays set after a run stops, so past the playRun test it means game
// over. The popup goes before the shop because shop presses open it and the shop may still be
// active behind it.
void Autoplay::decide() {
    if (watchAdvertisement() || answerFirstLaunch()) return;
    const Menu* shownMenu = menu();
    const MotorGame* run = game();
    if (!shownMenu || !run) return;
    if (run->started && !run->stopped) return playRun();
    if (shownMenu->isInGame) return chooseAfterGameOver();
    if (shownMenu->BuyPopup && shownMenu->BuyPopup->activeInHierarchy()) return answerPopup();
    if (shownMenu->Shop && shownMenu->Shop->object().activeInHierarchy()) return shop();
    mainScreen();
}

void Autoplay::noteRunBoundaries() {
    const Menu* shownMenu = menu();
    const MotorGame* run = game();
    if (!shownMenu || !run) return;
    // Runs are told by the edges of isInGame against inRun_. A retry keeps isInGame set, so it
    // does not pass here again and the run's start time and retried_ survive it.
    if (!inRun_ && shownMenu->isInGame) {
        inRun_ = true;
        runWorld_ = Params::profile.currentTheme();
        runStart_ = now();
        retried_ = false;
        lapsing_ = false;
        gameOverSince_.reset();
    }
    if (inRun_ && run->stopped && shownMenu->isInGame) {
        // What the game-over screen shows; a retry and a second game over show the whole run.
        runScore_ = run->score;
        runCoins_ = shownMenu->MoneyToAdd;
    }
    // Score and coins are those last copied while the run stood stopped. Setting returnedAt_
    // starts the wait in settleAfterRun.
    if (inRun_ && !shownMenu->isInGame) {
        inRun_ = false;
        const FinishedRun finished{runWorld_, runScore_, runCoins_, now() - runStart_, retried_};
        report_.recordRun(finished.world, finished.score, finished.coins, finished.seconds);
        // The fraction is cut off: at a share of 0.25, a run of 50 coins adds 12.
        boosterAllowance_ += static_cast<std::uint64_t>(finished.coins * style_.boosterShare);
        if (onRunFinished) onRunFinished(finished);
        returnedAt_ = now();
        --stintLeft_;
    }
}

void Autoplay::noteGrants() {
    const std::uint32_t bought = Params::profile.MoneyBought;
    // Only a rise is booked: from 100 to 150 reports 50. A fall just becomes the new baseline,
    // which keeps the unsigned difference from wrapping.
    if (bought > moneyBought_) report_.recordGrant(bought - moneyBought_);
    moneyBought_ = bought;
}

// Called in the same frame that queues the tap, so the flag is up before the video can appear.
void Autoplay::askForReward() {
    awaitingReward_ = true;
    rewardSeen_ = false;
    rewardAskedAt_ = now();
}

// True while the overlay is up, which holds back all other decisions, even when nothing is
// pressed.
bool Autoplay::watchAdvertisement() {
    if (!shown("AdOverlay")) {
        // The video asked for has played (or never came).
        if (awaitingReward_ && (rewardSeen_ || now() > rewardAskedAt_ + RewardPatienceSeconds))
            awaitingReward_ = false;
        return false;
    }
    // Stays set once the overlay has gone, which is how the branch above tells a video that has
    // played from one still to come.
    rewardSeen_ = awaitingReward_;
    // A rewarded video is watched to its end; an interstitial is closed once the player finds the cross.
    if (!awaitingReward_ && now() >= pauseUntil_ && pressable("BtnAdClose")) tap("BtnAdClose");
    return true;
}

// True while one of these screens is up, also during the pause after a tap, so nothing behind it
// is pressed.
bool Autoplay::answerFirstLaunch() {
    if (shown("privacyPolicy")) {
        if (now() >= pauseUntil_) tap("Agree");
        return true;
    }
    if (shown("FingerColorChoice") && pressable("BtnFinger0")) {
        if (now() >= pauseUntil_) tap("BtnFinger0");
        return true;
    }
    return false;
}

// In a run.

std::optional<glm::vec2> Autoplay::targetBlock() const {
    // The outer optional says whether the lookup was made this frame, the inner one whether it
    // found a block, so a miss is not looked up twice either.
    if (!blockThisFrame_) blockThisFrame_ = pointOf("block");
    return *blockThisFrame_;
}

bool Autoplay::threatAt(glm::vec2 point, double extraSeconds) const {
    return fearsHazard_ && seesThreat(point, extraSeconds);
}

bool Autoplay::seesThreat(glm::vec2 point, double extraSeconds) const {
    // Exact comparison is enough: playRun and keepFinger pass on the very same point, and a near
    // miss merely costs another test.
    for (const Sighting& seen : sightingsThisFrame_)
        if (seen.point == point && seen.extraSeconds == extraSeconds) return seen.threatened;
    const MotorGame* run = game();
    const engine::Input* input = scene_.services().input;
    // Without a run, a camera or input there is no ray to test, and that counts as no threat.
    const bool threatened =
        run && run->Cam && input &&
        hazard_.threatens(run->Cam->ScreenPointToRay(point, input->screenSize()), extraSeconds);
    sightingsThisFrame_.push_back({point, extraSeconds, threatened});
    return threatened;
}

void Autoplay::judgeLapse(bool threatened) {
    // A sweep is one stretch of threat; a lapse, drawn as it begins, lasts until it is over.
    const bool sweeping = threatened || now() < lastThreat_ + SweepOverSeconds;
    // Drawn only on the frame a sweep begins; a draw each frame would make the bot notice nearly
    // every sweep sooner or later. If the last threat was at 10.0 s, one at 10.2 s belongs to the
    // same sweep, while one at 10.4 s gets its own draw.
    if (sweeping && !sweeping_) lapsing_ = random_.Value() < style_.lapseChance;
    if (!sweeping) lapsing_ = false;
    if (threatened) lastThreat_ = now();
    sweeping_ = sweeping;
}

// Needs a run in progress. True means a tap was queued and the frame is spent.
bool Autoplay::useBooster() {
    const MotorGame& run = *game();
    if (now() < lastBooster_ + BoosterPauseSeconds) return false;
    std::optional<int> wanted;
    // The first case that holds wins, so a shield goes before the others. Each case also asks that
    // the same effect is not already running, so no stock is spent on top of it.
    if (boosterStock(1) > 0 && !run.shield && run.score >= style_.shieldFromScore)
        wanted = 1;
    else if (boosterStock(2) > 0 && run.WeaponSlow.ticks() == 0 &&
             run.WeaponCurrentSpeed >= style_.slowerFromSpeed)
        wanted = 2;
    else if (boosterStock(0) > 0 && run.ExtractBoost.ticks() == 0 &&
             run.currentEvent == GameEvent::Extraction)
        wanted = 0;
    if (!wanted) return false;
    const std::string button = BoosterButtons[static_cast<std::size_t>(*wanted)];
    const auto point = engine::UiLookup::screenPointOf(scene_, button);
    if (!point || !pressable(button)) return false;
    // The button's press also reaches into the playfield: the blade must be clear of both points.
    if (threatAt(*point, BoosterClearSeconds) || threatAt(hand_.position(), BoosterClearSeconds))
        return false;
    // Goes straight to the hand, so no menu pause is set; once the tap is over keepFinger puts the
    // finger back on the block.
    hand_.tap(*point);
    lastBooster_ = now();
    return true;
}

void Autoplay::keepFinger() {
    const MotorGame& run = *game();
    const Generation* area = shownArea();
    const Block* current = area ? area->currentBlock.get() : nullptr;
    const auto target = targetBlock();
    // Compares the block last hit with the area's current one; they differ once the game has moved
    // on to the next block while the finger still rests on the old one.
    const bool holdingCurrent = run.hasHit && current && run.lastBlockHit.get() == current;
    if (hand_.down()) {
        ++framesDown_;
        // The threat is tested before anything else, so even a well-placed finger is lifted.
        if (threatAt(hand_.position())) return hand_.lift();
        if (holdingCurrent) {
            // Repeated every frame, so the finger slides along with the block.
            if (target) hand_.hold(*target);
            return;
        }
        // Still on the block that is leaving, or on nothing: lift once the next block is ready, so
        // that the press on it counts.
        const bool stuck = !run.hasHit && framesDown_ > IdleFingerFrames;
        if (target && (run.hasHit || stuck)) hand_.lift();
        return;
    }
    framesDown_ = 0;
    // A lift counts 1 at the end of its own frame and 2 at the end of the next, so the finger
    // comes down in the third frame at the earliest, and only if the block's point is clear.
    if (target && hand_.framesUp() >= AutoplayHand::LiftFrames && !threatAt(*target)) hand_.hold(*target);
}

void Autoplay::playRun() {
    const Generation* area = shownArea();
    // Comes before any judgement, as the threat tests work from the sights recorded here. Passing
    // null when there is no weapon makes the watch forget them.
    hazard_.observe(now(), area && area->Weapon ? &area->Weapon->object() : nullptr);
    sightingsThisFrame_.clear();  // judged against the sight just taken
    const MotorGame& run = *game();
    const auto target = targetBlock();
    // Uses seesThreat, not threatAt: a lapse mutes threatAt, so the sweep would seem to end while
    // the blade was still there. With the finger up, the point it would go down on is judged
    // instead.
    judgeLapse(seesThreat(hand_.down() ? hand_.position() : target.value_or(hand_.position())));
    // Nothing to fear while invincible; nothing noticed in a lapse: the finger just stays on the blocks.
    const bool invincible = run.currentEvent == GameEvent::Invincible && run._EventTimer > InvincibleMargin;
    fearsHazard_ = !invincible && !lapsing_;
    // sweeping_ follows what is seen, not what is feared, so no booster is pressed in a sweep even
    // during a lapse or while invincible.
    if (hand_.down() && !sweeping_ && useBooster()) return;
    keepFinger();
}

void Autoplay::chooseAfterGameOver() {
    const Menu& shownMenu = *menu();
    if (!shownMenu.GameOverUI || !shownMenu.GameOverUI->activeInHierarchy()) return;
    // The look at the screen is timed from the first frame it is active, not from the moment the
    // run stopped.
    if (!gameOverSince_) gameOverSince_ = now();
    if (now() < *gameOverSince_ + style_.gameOverSeconds || now() < pauseUntil_) return;
    // retried_ allows one retry per run, whatever the game still offers.
    const bool offered = !retried_ && pressable("GameOverRetry") && game()->canRetry;
    if (offered && random_.Value() < style_.retryChance) {
        retried_ = true;
        askForReward();
        report_.recordRetry(runWorld_);
        // The run goes on under the same inRun_, so the timer must be cleared here for a second
        // game over to get its full look.
        gameOverSince_.reset();
        tap("GameOverRetry");
        return;
    }
    tap("GameOverReturn");
}

// Between runs.

void Autoplay::answerPopup() {
    if (now() < pauseUntil_) return;
    // Taken and cleared at once, so each plan answers one popup. A popup the bot did not ask for,
    // or one still open after its answer, finds Kind::None and is cancelled.
    const Purchase wanted = popup_;
    popup_ = {};
    const bool confirmable = pressable("BtnBuyConfirm");
    const Profile& profile = Params::profile;
    switch (wanted.kind) {
        case Purchase::Kind::Booster: {
            const std::uint32_t price = menu()->Shop ? menu()->Shop->BonusPrice : 0;
            if (confirmable && profile.Money >= price) {
                const std::uint64_t spare = spareCoins();
                // Only the part of the price that spare coins do not cover comes out of the
                // allowance: with 120 spare and a price of 200, that is 80. The min stops the
                // unsigned allowance at zero.
                if (spare < price)
                    boosterAllowance_ -= std::min<std::uint64_t>(boosterAllowance_, price - spare);
                report_.recordBooster(wanted.id, price);
                tap("BtnBuyConfirm");
                return;
            }
            break;
        }
        case Purchase::Kind::World: {
            const Generation* area = shownArea();
            // With no area on show the price is -1, which fails the test below and cancels the
            // popup.
            const auto price = area ? static_cast<std::int64_t>(area->Price) : -1;
            if (confirmable && price >= 0 && profile.Money >= price) {
                report_.recordUnlock(wanted.id, static_cast<std::uint32_t>(price));
                tap("BtnBuyConfirm");
                return;
            }
            break;
        }
        case Purchase::Kind::FreeCoins:
            // Noted even when the popup cannot be confirmed, so a refused offer is also left alone
            // for the patience time.
            freeCoinsTried_ = now();
            if (confirmable) {
                askForReward();
                tap("BtnBuyConfirm");
                return;
            }
            break;
        case Purchase::Kind::None:
            break;
    }
    tap("BtnBuyCancel");
}

void Autoplay::shop() {
    if (now() < pauseUntil_) return;
    if (hand_.down()) return hand_.lift();
    // Entries leave the list before they are tried, so one that cannot be pressed is dropped and
    // the loop ends. At most one is tapped per call; the rest wait until decide comes back here
    // after the popup.
    while (!shopping_.empty()) {
        const Purchase next = shopping_.front();
        shopping_.erase(shopping_.begin());
        if (next.kind == Purchase::Kind::FreeCoins && pressable("FreeCoinsButton")) {
            popup_ = next;
            tap("FreeCoinsButton");
            return;
        }
        const std::string button = "BtnBonus" + std::to_string(next.id);
        const std::uint32_t price = menu()->Shop->BonusPrice;
        // The kind is checked because a free coins entry whose button was not pressable falls
        // through to here with id 0, which would name a booster's button.
        if (next.kind == Purchase::Kind::Booster && Params::profile.Money >= price && pressable(button)) {
            popup_ = next;
            tap(button);
            return;
        }
    }
    tap("BtnShopReturn");
}

void Autoplay::mainScreen() {
    if (now() < pauseUntil_) return;
    // The finger stays down on the start block while the run is awaited. Once a run has started,
    // decide no longer comes here, so running out of patience means the press did not take.
    if (pressedStartAt_) {
        if (now() < *pressedStartAt_ + StartPatienceSeconds) return;
        pressedStartAt_.reset();
    }
    if (hand_.down()) return hand_.lift();
    // Each step returns true when it has used the frame or must wait. Worlds come before shopping,
    // so a world it can afford is not put off by spending on boosters.
    if (settleAfterRun() || pursueWorld() || planShopping()) return;
    startRun();
}

bool Autoplay::settleAfterRun() {
    if (!returnedAt_) return false;
    if (now() < *returnedAt_ + CreditingSeconds) return true;
    // Cleared before the callback, so onSettled is called once per finished run.
    returnedAt_.reset();
    if (onSettled) onSettled();
    return false;
}

bool Autoplay::freeCoinsOffered() const {
    const engine::Clock* clock = scene_.services().clock;
    // freeCoinsTried_ starts far in the past, so the first offer is not held back by the patience
    // time.
    return now() >= freeCoinsTried_ + FreeCoinsPatienceSeconds && clock &&
           Shop::freeCoinsAvailable(Params::profile.lastFreeCoins, clock->now()) && RewardedAd::IsReady();
}

std::uint32_t Autoplay::savingTarget() const {
    // With no way to reach or unlock another world there is nothing to save for, and all coins are
    // free for boosters.
    if (carouselMissing_ || unlockMissing_) return 0;
    const Menu& shownMenu = *menu();
    std::optional<std::int32_t> cheapest;
    for (std::size_t world = 0; world < shownMenu.Themes.size(); ++world) {
        if (Params::profile.hasTheme().at(world) || !shownMenu.Themes[world]) continue;
        const std::int32_t price = shownMenu.Themes[world]->Price;
        if (!cheapest || price < *cheapest) cheapest = price;
    }
    // A cheapest locked world at 1000 with a share of 0.5 keeps back 500; with every world owned
    // nothing is kept.
    return cheapest ? static_cast<std::uint32_t>(std::max(0.0, *cheapest * style_.savingShare)) : 0;
}

std::uint64_t Autoplay::spareCoins() const {
    const std::uint64_t money = Params::profile.Money;
    const std::uint64_t kept = savingTarget();
    // With 1000 kept back, a balance of 1200 leaves 200 and one of 300 leaves 0 instead of
    // wrapping.
    return money > kept ? money - kept : 0;
}

bool Autoplay::planShopping() {
    if (!pressable("BtnShop") || !menu()->Shop) return false;
    shopping_.clear();
    if (freeCoinsOffered()) shopping_.push_back({Purchase::Kind::FreeCoins, 0});
    const std::uint32_t price = menu()->Shop->BonusPrice;
    // Coins beyond what it keeps for the next world, and the allowance out of what it keeps.
    std::uint64_t budget = std::min<std::uint64_t>(Params::profile.Money, spareCoins() + boosterAllowance_);
    // The kind bought least so far comes first, so that every booster gets its turn.
    std::array<int, Shop::BoosterCount> order = ShoppingOrder;
    // The sort is stable, so kinds bought equally often stay in ShoppingOrder.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return report_.boostersBought(a) < report_.boostersBought(b); });
    for (const int id : order) {
        // Fills each kind up to the wanted stock while the budget lasts. With a budget of 500, a
        // price of 200, empty stocks and one of each wanted, the first two kinds in order are
        // listed and the third is not.
        for (std::uint32_t stock = boosterStock(id); stock < style_.boostersWanted; ++stock) {
            if (budget < price) break;
            budget -= price;
            shopping_.push_back({Purchase::Kind::Booster, id});
        }
    }
    if (shopping_.empty()) return false;
    return tap("BtnShop");
}

std::optional<int> Autoplay::cheapestAffordableLockedWorld() const {
    const Menu& shownMenu = *menu();
    std::optional<int> best;
    for (std::size_t world = 0; world < shownMenu.Themes.size(); ++world) {
        const Generation* area = shownMenu.Themes[world];
        if (!area || Params::profile.hasTheme().at(world) ||
            area->Price > static_cast<std::int64_t>(Params::profile.Money))
            continue;
        // Strictly cheaper, so of two worlds at the same price the lower index is kept.
        if (!best || area->Price < shownMenu.Themes[static_cast<std::size_t>(*best)]->Price)
            best = static_cast<int>(world);
    }
    return best;
}

void Autoplay::chooseNextWorld() {
    const auto affordable = unlockMissing_ ? std::nullopt : cheapestAffordableLockedWorld();
    // An affordable world goes before the stint, however many runs are left in it.
    if (affordable) {
        targetWorld_ = affordable;
        return;
    }
    const bool shownOwned = Params::profile.hasTheme().at(static_cast<std::size_t>(menu()->currentTheme));
    // The stint only holds in a world that is owned; a locked one on show has to be left, as
    // startRun refuses to play there.
    if (stintLeft_ > 0 && shownOwned) return;
    std::vector<int> owned;
    for (int world = 0; world < NumberOfThemes; ++world)
        if (Params::profile.hasTheme().at(static_cast<std::size_t>(world)) && world != menu()->currentTheme)
            owned.push_back(world);
    // Drawn even when no other world is owned; the bot then stays for another stint.
    stintLeft_ = random_.Range(style_.stintRunsMin, style_.stintRunsMax + 1);
    if (!owned.empty())
        targetWorld_ = owned[static_cast<std::size_t>(random_.Next(static_cast<int>(owned.size())))];
}

// True while the bot is under way to a world, which holds back shopping and the next run; false
// once there is nothing left to pursue.
bool Autoplay::pursueWorld() {
    if (carouselMissing_) return false;
    Menu& shownMenu = *menu();
    if (themeBeforeTap_) {
        // The last arrow press should have shown another world by now.
        carouselMissing_ = shownMenu.currentTheme == *themeBeforeTap_;
        themeBeforeTap_.reset();
        if (carouselMissing_) {
            targetWorld_.reset();
            return false;
        }
    }
    if (!targetWorld_) chooseNextWorld();
    if (!targetWorld_) return false;
    if (shownMenu.currentTheme != *targetWorld_) {
        // The shorter way round the carousel.
        const int forward = (*targetWorld_ - shownMenu.currentTheme + NumberOfThemes) % NumberOfThemes;
        const char* arrow = forward <= NumberOfThemes / 2 ? "BtnNextTheme" : "BtnPreviousTheme";
        // Returning true here waits for the loading or the arrow and keeps the target.
        if (shownMenu.isLoading || !pressable(arrow)) return true;
        themeBeforeTap_ = shownMenu.currentTheme;
        return tap(arrow);
    }
    const auto world = static_cast<std::size_t>(*targetWorld_);
    if (!Params::profile.hasTheme().at(world)) {
        if (pressable("BtnUnlock")) {
            popup_ = {Purchase::Kind::World, *targetWorld_};
            // Dropped whether or not the purchase goes through; the next choice starts from what
            // is owned by then.
            targetWorld_.reset();
            return tap("BtnUnlock");
        }
        // From now on no locked world is chosen and savingTarget keeps nothing back.
        unlockMissing_ = true;
    }
    targetWorld_.reset();
    return false;
}

bool Autoplay::startRun() {
    const Generation* area = shownArea();
    const MotorGame* run = game();
    if (!area || !run || run->started || menu()->isLoading || run->pointerTimeout) return false;
    if (!Params::profile.hasTheme().at(static_cast<std::size_t>(menu()->currentTheme))) return false;
    const Block* current = area->currentBlock.get();
    const auto point = pointOf("start-block");
    // Only the area's start block, ready to be pressed, can begin a run; otherwise the bot looks
    // again next frame.
    if (!point || !current || current != area->StartBlock || !current->pressable) return false;
    if (hand_.framesUp() < AutoplayHand::LiftFrames) return false;
    // Held, not tapped: the finger stays down into the run, where keepFinger takes over.
    hand_.hold(*point);
    pressedStartAt_ = now();
    return true;
}

}  // namespace holdfast
