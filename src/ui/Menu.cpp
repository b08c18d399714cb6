#include "ui/Menu.h"

#include "core/NumberFormat.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/Animator.h"
#include "platform/Automation.h"
#include "platform/Button.h"
#include "platform/Fault.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "services/GameServiceIds.h"

namespace holdfast {

Menu* Menu::Instance = nullptr;

namespace {

// A widget the scene must supply; a missing one is a programming fault.
template <class Widget>
Widget& need(Widget* widget, const char* field) {
    if (widget == nullptr) throw engine::Fault(std::string("menu has no ") + field);
    return *widget;
}

MotorGame& runController() {
    if (MotorGame::Instance == nullptr) throw engine::Fault("no run controller");
    return *MotorGame::Instance;
}

// Operations whose screens are still to come say that they were called.
void noteCall(const std::string& call) {
    engine::Log::line("Menu." + call);
}

}  // namespace

void Menu::OnCreate() {
    if (engine::Automation* automation = scene().services().automation)
        automation->snapshot.add(
            "menu", [this] { return snapshot(); }, lifetime());
}

void Menu::Start() {
    animator = object().GetComponent<engine::Animator>();
    retryTime = Duration::fromSeconds(5);
    Instance = this;
    currentTheme = Params::profile.currentTheme();
    showStock();
}

engine::Animator& Menu::screens() const {
    return need(animator, "animator");
}

void Menu::showStock() const {
    need(txtExtract, "txtExtract").text = formatStock(Params::profile.ExtractionBoost);
    need(txtShield, "txtShield").text = formatStock(Params::profile.Shield);
    need(txtWpnSlow, "txtWpnSlow").text = formatStock(Params::profile.WeaponSlower);
}

void Menu::UpdateGameUI(int score, int resource, float clockFill, Duration Extract, Duration Weapon,
                        bool shield) {
    need(timeExtract, "timeExtract").text = formatBoosterTime(Extract);
    need(timeWpnSlow, "timeWpnSlow").text = formatBoosterTime(Weapon);
    need(btnShield, "btnShield").interactable = !shield;
    need(Score, "Score").text = std::to_string(score);
    need(_Resources, "_Resources").text = formatResources(resource);
    need(Clock, "Clock").fillAmount = clockFill;
    showStock();
}

void Menu::Event(const std::string& currentEvent, Duration timer) {
    need(EventName, "EventName").text = currentEvent;
    need(EventTimer, "EventTimer").text = formatEventTime(timer);
}

void Menu::OnGameStart() {
    runController().canRetry = true;
    noteCall("OnGameStart: banner hidden");  // the banner bridge comes with the advertising screens
    if (!Params::profile.first) screens().SetTrigger("Play");
    isInGame = true;
    gameCount += 1;
}

void Menu::OnGameEnd(int score, int resource) {
    noteCall("OnGameEnd(" + std::to_string(score) + ", " + std::to_string(resource) + ")");
}

void Menu::Retry() {
    screens().SetTrigger("Retry");
    runController().Retry();
}

void Menu::ReturnToMenu() {
    noteCall("ReturnToMenu()");
}

void Menu::UpdateMenu() {
    noteCall("UpdateMenu()");
}

void Menu::SetDeadZone(bool isOn) {
    need(DeadZone, "DeadZone").SetActive(isOn);
}

std::string Menu::GetLeaderboardId() const {
    switch (currentTheme) {
        case 0:
            return GameServiceIds::leaderboard_valley;
        case 1:
            return GameServiceIds::leaderboard_desert;
        case 2:
            return GameServiceIds::leaderboard_castle;
        case 3:
            return GameServiceIds::leaderboard_forest;
        case 4:
            return GameServiceIds::leaderboard_ice;
        default:
            return "";
    }
}

bool Menu::HasTheme() const {
    return Params::profile.hasTheme().at(static_cast<std::size_t>(currentTheme));
}

void Menu::TutoNext() {
    tutostate += 1;
    screens().SetTrigger("Next");
    if (tutostate == 2) {
        // The tutorial run becomes an ordinary run: the clock starts and the flag goes.
        runController().InvokeRepeating("ClockTicking", 0.5f, 0.1f);
        Params::profile.first = false;
    }
}

nlohmann::json Menu::snapshot() const {
    return {
        {"reward", reward},
        {"gameCount", gameCount},
        {"shouldAdShow", shouldAdShow},
        {"isInGame", isInGame},
        {"isLoading", isLoading},
        {"currentTheme", currentTheme},
        {"retryTime", retryTime.ticks()},
        {"retryTimeCurrent", retryTimeCurrent.ticks()},
        {"MoneyToAdd", MoneyToAdd},
        {"tutostate", tutostate},
    };
}

void Menu::resetStatics() {
    Instance = nullptr;
}

const engine::OperationTable& Menu::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Menu>()
                                                    .op("OnGameStart", &Menu::OnGameStart)
                                                    .op("Retry", &Menu::Retry)
                                                    .op("ReturnToMenu", &Menu::ReturnToMenu)
                                                    .op("UpdateMenu", &Menu::UpdateMenu)
                                                    .op("SetDeadZone", &Menu::SetDeadZone)
                                                    .op("TutoNext", &Menu::TutoNext);
    return table;
}

}  // namespace holdfast
