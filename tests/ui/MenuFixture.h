#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/ui/Label.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "support/PlayfieldFixture.h"
#include "ui/Menu.h"

namespace menutest {

// The game scene of PlayfieldFixture, whose menu has every screen of the real scene, with the local
// advertising client (initialised at once, so placements are ready after two seconds unless the
// setting says never) and the shown world owned. Tests change the profile, then call startMenu().
class MenuFixture : public gametest::PlayfieldFixture {
protected:
    static constexpr double AdsReadySeconds = 2.1;

    MenuFixture() : PlayfieldFixture(withAdvertising()) {}
    void SetUp() override {
        PlayfieldFixture::SetUp();
        ads.initialise("menu-tests", true);
    }

    std::vector<std::string> bannerEvents() const {
        std::vector<std::string> seen;
        for (const auto& entry : eventsOf("banner")) seen.push_back(entry.at("event"));
        return seen;
    }

    // Scene start with the Valley area selected, as the carousel does.
    void startMenu() { startSelected(); }

    // A touch of the start block and the fixed steps until the area has started the run.
    void touchToStart() {
        startBlock->OnPointerDown();
        for (int step = 0; step < 10 && !menu->isInGame; ++step) steps(1);
        ASSERT_TRUE(menu->isInGame) << "the touch started no run";
    }
    // A run started by a touch of the start block, ended at once with these figures.
    void playRun(std::int64_t score, int resource) {
        touchToStart();
        game->score = score;
        game->ResourceCollected = resource;
        game->GameOver();
    }

    // The debug lines that start with the text.
    int linesStartingWith(const std::string& start) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.starts_with(start);
        }));
    }
    int interstitialsAsked() const { return linesStartingWith("InterstitialAdsScript.ShowInterstitialAd"); }
    int profileSaves() const { return linesStartingWith("profile not saved"); }

    std::vector<std::string> achievementIds() const {
        std::vector<std::string> ids;
        for (const auto& entry : eventsOf("achievement")) ids.push_back(entry.at("id"));
        return ids;
    }

    holdfast::Profile& profile() const { return holdfast::Params::profile; }

    // The host's client delivers its callbacks and settles its banner once a frame, after the scene's.
    engine::AdsSetting& adsSetting = host.automation().ads;
    engine::LocalAdvertisingClient& ads = *host.advertising();

private:
    static engine::HeadlessHost::Setup withAdvertising() {
        engine::HeadlessHost::Setup setup = quietDevice();
        setup.advertising = true;
        return setup;
    }
};

}  // namespace menutest
