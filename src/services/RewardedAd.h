#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/services/AdvertisingClient.h"

namespace engine {
class Button;
}

namespace holdfast {

struct Menu;

// An advertisement the player chooses to watch for a reward, on the button that offers it: free
// coins in the shop's pop-up, or the retry after a game over. What a finished one grants is the
// menu's reward token ("FreeCoins", "Revive"); a player who switched the ads off with a coin pack
// gets the reward at once. It hears the advertising client for as long as it exists.
struct RewardedAd : engine::ComponentOf<RewardedAd>, engine::AdvertisingClient::Listener {
    static constexpr const char* TypeName = "RewardedAd";
    static constexpr const char* FreeCoinsReward = "FreeCoins";
    static constexpr const char* ReviveReward = "Revive";

    engine::Button* myButton = nullptr;  // the button on the same object, found when it starts
    std::string myPlacementId = "rewardedVideo";

    // The advertising client of the menu's scene has an advertisement ready for its default
    // placement; false without a menu or a client.
    static bool IsReady();

    // Finds the button, makes it clickable only while the video is ready, and starts listening.
    void Start() override;
    // The button's click: shows the video, or grants the reward at once when the ads are off.
    void ShowRewardedVideo();

    // The client's callbacks. Only a finished show grants anything; the reward token decides what,
    // whichever placement finished.
    void OnReady(const std::string& placementId) override;
    void OnError(const std::string& message) override;
    void OnStarted(const std::string& placementId) override;
    void OnFinished(const std::string& placementId, engine::AdvertisingClient::ShowResult result) override;

    void remap(const engine::CloneMap& map) override;
    const engine::OperationTable& operations() const override;

private:
    static Menu& menu();
    engine::AdvertisingClient* client() const;
    void grantFreeCoins(Menu& shown) const;
};

}  // namespace holdfast
