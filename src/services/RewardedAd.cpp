#include "services/RewardedAd.h"

#include <utility>

#include "audio/Sound.h"
#include "persistence/Params.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "platform/ui/Button.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"
#include "ui/Shop.h"

namespace holdfast {

using ShowResult = engine::AdvertisingClient::ShowResult;

namespace {

// A reward ends by closing the menu's pop-up, as its cancel button does.
void closeAdPopup(Menu& menu) {
    menu.BuyCancel();
}

}  // namespace

bool RewardedAd::IsReady() {
    if (Menu::Instance == nullptr) return false;
    const engine::AdvertisingClient* client = Menu::Instance->scene().services().advertising;
    return client != nullptr && client->isReady();
}

Menu& RewardedAd::menu() {
    if (Menu::Instance == nullptr) throw engine::Fault("no menu to grant the reward");
    return *Menu::Instance;
}

engine::AdvertisingClient* RewardedAd::client() const {
    return scene().services().advertising;
}

void RewardedAd::Start() {
    myButton = object().GetComponent<engine::Button>();
    engine::AdvertisingClient* advertising = client();
    if (myButton != nullptr) {
        myButton->interactable = advertising != nullptr && advertising->isReady(myPlacementId);
        myButton->onClick.add([self = engine::WeakRef<RewardedAd>(this)] {
            if (RewardedAd* ad = self.get()) ad->ShowRewardedVideo();
        });
    }
    // Held by this component's lifetime: once the pop-up destroys it, the client never calls it again.
    if (advertising != nullptr) advertising->addListener(*this, lifetime());
}

void RewardedAd::ShowRewardedVideo() {
    if (!Params::profile.hasAds) {
        OnFinished(myPlacementId, ShowResult::Finished);
        return;
    }
    if (engine::AdvertisingClient* advertising = client()) advertising->show(myPlacementId);
}

void RewardedAd::OnReady(const std::string& placementId) {
    if (placementId == myPlacementId && myButton != nullptr) myButton->interactable = true;
}

void RewardedAd::OnError(const std::string& message) {
    (void)message;
}

void RewardedAd::OnStarted(const std::string& placementId) {
    (void)placementId;
}

void RewardedAd::OnFinished(const std::string& placementId, ShowResult result) {
    (void)placementId;
    Menu& shown = menu();
    // The token is spent by the first handler that hears of the show: one revive and one coin grant
    // per advertisement, however many rewarded buttons listen or however often the client reports.
    const std::string pending = std::exchange(shown.reward, std::string());
    const bool finished = result == ShowResult::Finished;
    if (pending == FreeCoinsReward) {
        if (finished) {
            grantFreeCoins(shown);
        } else {
            closeAdPopup(shown);
        }
    } else if (pending == ReviveReward) {
        if (finished) {
            shown.Retry();
        } else {
            shown.ReturnToMenu();
        }
    } else {
        shown.reward = pending;  // not a reward of ours: left as it was
    }
}

void RewardedAd::grantFreeCoins(Menu& shown) const {
    const engine::Clock* clock = scene().services().clock;
    if (clock == nullptr) throw engine::Fault("no device clock to date the free coins");
    if (shown.Shop == nullptr) throw engine::Fault("no shop to say what the free coins grant");
    engine::Random draw;
    // Drawn from the shop's range, both ends included.
    const auto coins =
        static_cast<std::uint32_t>(draw.Range(shown.Shop->FreeCoinsLeast, shown.Shop->FreeCoinsMost + 1));
    Profile& profile = Params::profile;
    profile.MoneyBought = CoinPayout::addCoins(profile.MoneyBought, coins);
    profile.lastFreeCoins = clock->now();
    shown.StartCoroutine("AddCoins", Menu::coinsArgument(coins));
    closeAdPopup(shown);
    Sound::PlaySound1(std::string("win1"));
}

void RewardedAd::remap(const engine::CloneMap& map) {
    myButton = map.map(myButton);
}

const engine::OperationTable& RewardedAd::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<RewardedAd>().op("ShowRewardedVideo", &RewardedAd::ShowRewardedVideo);
    return table;
}

}  // namespace holdfast
