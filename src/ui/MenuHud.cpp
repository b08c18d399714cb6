// The in-game display and the counting of coins: what the run controller pushes during a run, the
// game-over count of resources into coins, and the counting of coins into the balance.
#include "audio/Sound.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "playfield/Generation.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"
#include "vocabulary/GameEvent.h"

namespace holdfast {

namespace {

constexpr float ConvertDelaySeconds = 0.5f;
constexpr std::int32_t CoinSteps = 10;    // equal increments before the remainder
constexpr float CoinStepSeconds = 0.01f;  // the i-th increment waits (i + 1) times this
// The warning's text; each event's follows it, in the order of GameEvent (611 the fast sickle).
constexpr int EventWarningText = 610;

// The run controller names events as the code does; the player reads them in their own language.
std::string eventCaption(const std::string& name) {
    if (name == EventWarning) return Translate::GetText(EventWarningText);
    for (const GameEvent event :
         {GameEvent::WeaponSpeed, GameEvent::TimerSpeed, GameEvent::Invincible, GameEvent::Extraction})
        if (name == toString(event)) return Translate::GetText(EventWarningText + static_cast<int>(event));
    return name;  // the cleared label
}

}  // namespace

void Menu::UpdateGameUI(int score, int resource, float clockFill, Duration Extract, Duration Weapon,
                        bool shield) {
    showRun(score, resource, clockFill, Extract, Weapon, shield);
    showBoosterStock(Params::profile);
}

void Menu::Event(const std::string& currentEvent, Duration timer) {
    showEvent(eventCaption(currentEvent), timer);
}

engine::Routine Menu::Convert(int resource) {
    float money = 0.0f;
    co_await engine::WaitForSeconds{ConvertDelaySeconds};
    showBest(Params::profile.BestScore().at(static_cast<std::size_t>(currentTheme)));
    while (const std::optional<CoinPayout::Step> step = CoinPayout::convertStep(resource)) {
        Sound::PlaySound1(std::string("UIOK"));
        resource -= step->chunk;
        money += currentArea().Multiplier * step->coinsPerMultiplier;
        showCount(CoinPayout::shownCoins(money), resource);
        co_await engine::WaitForSeconds{step->wait};
    }
}

engine::Routine Menu::AddCoins(std::uint32_t coins) {
    showCoinChange("+ " + std::to_string(coins), coinGainColour);
    std::uint32_t step = coins / CoinSteps;
    for (std::int32_t i = 0; i < CoinSteps; ++i) {
        if (step > coins) step = coins;
        Params::profile.Money = CoinPayout::addCoins(Params::profile.Money, step);
        coins -= step;
        UpdateMenu();
        co_await engine::WaitForSeconds{static_cast<float>(i + 1) * CoinStepSeconds};
    }
    Params::profile.Money = CoinPayout::addCoins(Params::profile.Money, coins);
    UpdateMenu();
}

engine::Argument Menu::coinsArgument(std::uint32_t coins) {
    return static_cast<int>(coins);
}

}  // namespace holdfast
