// The overlay panels of the main screen (shop, options, credits), the game service's leaderboard
// and the two web pages.
#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "services/GameServiceIds.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"

namespace holdfast {

namespace {

void click() {
    Sound::PlaySound1(std::string("UICLICK"));
}

}  // namespace

void Menu::OpenShop() {
    SetDeadZone(true);
    click();
    PointerTimeout();
    showShop(true);
    UpdateMenu();
}

void Menu::CloseShop() {
    SetDeadZone(false);
    click();
    runController().pointerTimeout = false;
    showShop(false);
    UpdateMenu();
}

void Menu::OpenOptions() {
    SetDeadZone(true);
    click();
    showOptions(true, Params::profile.hasAcceptedPrivacyPolicy);
    PointerTimeout();
}

void Menu::CloseOptions() {
    SetDeadZone(false);
    click();
    showOptions(false, Params::profile.hasAcceptedPrivacyPolicy);
    runController().pointerTimeout = false;
}

void Menu::PointerTimeout() {
    MotorGame& game = runController();
    // Without its routine, lifting the finger no longer lifts the block: only closing a panel does.
    game.StopCoroutine("PointerTimeout");
    game.pointerTimeout = true;
}

void Menu::Credits() {
    SetDeadZone(true);
    click();
    showCredits(true);
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_read_me_please);
    StartCoroutine("ReturnOnClick");
}

engine::Routine Menu::ReturnOnClick() {
    // The click that opened the credits arrived on release: the next press closes them.
    while (!input().pointerHeld()) co_await engine::NextFrame{};
    showCredits(false);
    SetDeadZone(false);
}

void Menu::Leaderboard() {
    click();
    PlayGamesScript::ShowLeaderboardUI();
}

void Menu::PrivacyPolicy() {
    click();
    openPage(privacyPolicyPage_, "privacy-policy");
}

void Menu::Eula() {
    click();
    openPage(licenceTermsPage_, "licence-terms");
}

void Menu::openPage(const std::string& address, const char* page) const {
    if (address.empty()) {
        engine::Log::line(std::string("no address configured for the ") + page + " page");
        return;
    }
    need(scene().services().application, "application").OpenURL(address);
}

}  // namespace holdfast
