#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayHand.h"
#include "autoplay/AutoplayHazardWatch.h"
#include "autoplay/AutoplayReport.h"
#include "platform/system/Random.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class ScriptedPointer;
}  // namespace engine

namespace holdfast {

struct Generation;
struct Menu;
struct MotorGame;

// A bot that plays the game through the one pointer, as a decent player would: on a first launch it
// agrees to the consent and picks a finger; in a run it keeps the finger on the current block,
// lifts it when it judges the hazard is about to sweep over it and puts it back, and now and then
// spends a booster from the in-game buttons; at game over it sometimes takes the retry offer and
// otherwise returns to the main screen; there it buys boosters in the shop (from a share of each
// run's pay while it saves for a world, and from coins beyond the world's price), takes the free
// coins when they are offered, unlocks worlds it can afford and moves between the worlds it owns.
// Every press goes to a point on screen, as a finger's would; the scene is only read. Screens that
// are not in the build (a missing carousel or finger choice) are left out of its plans.
class Autoplay {
public:
    // How the bot plays.
    struct Style {
        AutoplayHazardWatch::Sight sight;
        double lapseChance = 0.08;     // a sweep it fails to notice at all
        double retryChance = 0.5;      // takes an offered retry
        double glanceSeconds = 0.35;   // pause after each press on a menu button
        double gameOverSeconds = 0.8;  // looks at the game-over screen before choosing
        int stintRunsMin = 3;          // runs in one world before it thinks of another
        int stintRunsMax = 8;
        std::uint32_t boostersWanted = 1;  // stock of each booster it keeps up
        double savingShare = 1.0;          // of the next world's price kept back from boosters
        double boosterShare = 0.25;        // of each run's pay it may spend on boosters while saving
        std::int64_t shieldFromScore = 15;
        float slowerFromSpeed = 0.95f;  // the hazard's base speed at which it slows it
    };

    // The scene must have begun; it and the pointer must outlive the bot.
    Autoplay(engine::Scene& scene, engine::ScriptedPointer& pointer, std::uint64_t seed, Style style);
    Autoplay(engine::Scene& scene, engine::ScriptedPointer& pointer, std::uint64_t seed)
        : Autoplay(scene, pointer, seed, Style{}) {}

    // The bot's own seed: from the automation seed when there is one (without taking a seed from
    // the game's sequence), else from the device.
    static std::uint64_t seedFor(std::optional<std::uint64_t> automationSeed);

    // Decides what the finger does in the coming frame; call once before each frame.
    void beforeFrame();

    const AutoplayReport& report() const { return report_; }

    // A run that has ended on the main screen, as the bot saw it.
    struct FinishedRun {
        int world;
        std::int64_t score;
        std::uint32_t coins;  // what the game-over screen said the run earned
        double seconds;       // game time from the first touch to the main screen
        bool retried;
    };
    // Called as each run ends, before its coins are counted in.
    std::function<void(const FinishedRun&)> onRunFinished;
    // Called on the main screen once a finished run's coins have all been counted in, before the
    // bot does anything else there.
    std::function<void()> onSettled;

private:
    struct Purchase {
        enum class Kind { None, Booster, World, FreeCoins } kind = Kind::None;
        int id = 0;  // booster id or world
    };

    double now() const;
    Menu* menu() const;
    MotorGame* game() const;
    Generation* shownArea() const;
    engine::SceneObject* ui(std::string_view name);
    bool shown(std::string_view name);
    bool pressable(std::string_view name);
    std::optional<glm::vec2> pointOf(const std::string& name) const;
    // Taps a UI object, then glances at the result before the next menu decision.
    bool tap(const std::string& name);
    void noteRunBoundaries();
    void noteGrants();

    // What the screen asks of the finger now.
    void decide();
    bool watchAdvertisement();
    // A rewarded video is on its way: it is watched, not closed.
    void askForReward();
    bool answerFirstLaunch();
    void playRun();
    void chooseAfterGameOver();
    void answerPopup();
    void shop();
    void mainScreen();

    // In a run.
    std::optional<glm::vec2> targetBlock() const;
    // The blade threatens the ray through a point, as far as the bot heeds it now.
    bool threatAt(glm::vec2 point, double extraSeconds = 0.0) const;
    // The same, whether heeded or not.
    bool seesThreat(glm::vec2 point, double extraSeconds = 0.0) const;
    void judgeLapse(bool threatened);
    bool useBooster();
    void keepFinger();

    // On the main screen.
    bool settleAfterRun();
    bool planShopping();
    bool pursueWorld();
    void chooseNextWorld();
    bool startRun();
    std::optional<int> cheapestAffordableLockedWorld() const;
    std::uint32_t savingTarget() const;
    // The balance beyond what it keeps back for the next world.
    std::uint64_t spareCoins() const;
    bool freeCoinsOffered() const;

    engine::Scene& scene_;
    AutoplayHand hand_;
    AutoplayHazardWatch hazard_;
    engine::Random random_;
    Style style_;
    AutoplayReport report_;
    std::map<std::string, engine::SceneObject*, std::less<>> uiObjects_;  // found, or null once missed

    double pauseUntil_ = 0.0;
    // The run as the bot follows it.
    bool inRun_ = false;
    int runWorld_ = 0;
    double runStart_ = 0.0;
    std::int64_t runScore_ = 0;
    std::uint32_t runCoins_ = 0;
    bool retried_ = false;
    std::optional<double> gameOverSince_;
    int framesDown_ = 0;
    bool sweeping_ = false;     // the blade threatens the finger, or did a moment ago
    double lastThreat_ = -1e9;  // when it last did
    bool lapsing_ = false;      // this sweep goes unnoticed
    bool fearsHazard_ = true;
    double lastBooster_ = -1e9;
    // Between runs.
    std::optional<double> returnedAt_;
    bool awaitingReward_ = false;
    bool rewardSeen_ = false;  // the video asked for is on screen
    double rewardAskedAt_ = 0.0;
    std::optional<double> pressedStartAt_;
    std::vector<Purchase> shopping_;
    // Coins of past runs' pay set aside for boosters: spent even while it saves for a world.
    std::uint64_t boosterAllowance_ = 0;
    Purchase popup_;
    double freeCoinsTried_ = -1e9;  // when the bot last asked for free coins
    bool carouselMissing_ = false;  // the arrows show no other world in this build
    bool unlockMissing_ = false;    // nor is there a button to unlock one
    std::optional<int> targetWorld_;
    std::optional<int> themeBeforeTap_;
    int stintLeft_ = 0;
    std::uint32_t moneyBought_ = 0;
    // The scene stands still while the bot decides a frame: what it reads of the run is read once.
    struct Sighting {
        glm::vec2 point;
        double extraSeconds;
        bool threatened;
    };
    mutable std::optional<std::optional<glm::vec2>> blockThisFrame_;
    mutable std::vector<Sighting> sightingsThisFrame_;
};

}  // namespace holdfast
