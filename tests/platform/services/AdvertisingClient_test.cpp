/*
 * Drives the local advertising client with a hand-moved clock and checks what its listeners hear,
 * which state it reports and what it writes to the event log. The fixture owns the clock, the log,
 * the mode setting and the client; advanceTo moves the time and calls update after each step, and
 * the callbacks reach the recorders from there. Most tests initialise the client, wait two seconds
 * for a placement to become ready, then show it or listen for it. The mode cases run that same
 * path once for each automation mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/system/EventLog.h"

namespace {
using engine::AdsSetting;
using engine::AdvertisingClient;
using engine::LocalAdvertisingClient;
using Result = AdvertisingClient::ShowResult;

// A listener that writes down what it hears, with the game time it heard it at.
struct Recorder : AdvertisingClient::Listener {
    explicit Recorder(const double& clock) : clock(clock) {}
    void OnReady(const std::string& placementId) override { heard.push_back(at() + "ready " + placementId); }
    void OnError(const std::string&) override { heard.push_back(at() + "error"); }
    void OnStarted(const std::string& placementId) override {
        heard.push_back(at() + "started " + placementId);
    }
    void OnFinished(const std::string& placementId, Result result) override {
        heard.push_back(at() + "finished " + placementId + " " +
                        std::string(AdvertisingClient::toString(result)));
    }
    // Game time in whole tenths, rounded because the clock is a sum of 0.1 steps: 4.9999999
    // becomes 49.999999 + 0.5, cut to 50, where plain truncation would print 49.
    std::string at() const { return std::to_string(static_cast<int>(clock * 10.0 + 0.5)) + ": "; }

    // A reference to the fixture's clock, so an entry carries the time of the callback and not the
    // time the recorder was made.
    const double& clock;
    std::vector<std::string> heard;
    // Passed to addListener as the sign that this recorder still exists; it goes when the recorder
    // goes.
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

class AdvertisingClientTest : public ::testing::Test {
protected:
    // Game time moves in tenths of a second; the client answers after each step, as once a frame.
    void advanceTo(double seconds) {
        // Ten additions of 0.1 give slightly less than 1.0. Without the small slack,
        // advanceTo(1.0) would take an eleventh step and the stamps after it would be a tenth
        // late.
        while (now < seconds - 1e-9) {
            now += 0.1;
            client.update();
        }
    }
    Recorder& listener() {
        // Each recorder has its own heap allocation, so the returned reference and the one the
        // client holds stay valid when the vector grows.
        recorders.push_back(std::make_unique<Recorder>(now));
        client.addListener(*recorders.back(), recorders.back()->life);
        return *recorders.back();
    }
    std::vector<nlohmann::json> adEvents() const { return events.entriesOfType("ad"); }

    // The order of these members matters: the log and the client read the clock, and the client
    // holds pointers to the log and the setting, so those must be built before it and destroyed
    // after it.
    double now = 0.0;
    engine::EventLog events{[this] { return now; }};
    AdsSetting setting;
    LocalAdvertisingClient client{[this] { return now; }, &events, &setting};
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(AdvertisingClientTest, InitialisesAfterOneSecondAndIsReadyOneSecondLater) {
    Recorder& heard = listener();
    EXPECT_FALSE(client.isReady("rewardedVideo"));
    advanceTo(3.0);
    EXPECT_FALSE(client.isInitialised()) << "nothing happens before initialise";

    client.initialise("game-1", true);
    struct Step {
        double at;
        bool initialised;
        bool ready;
    };
    // initialise was called at 3.0, so the changes are due at 4.0 and 5.0. The checks at 3.9 and
    // 4.9 prove that neither comes a tick early.
    for (const Step& step :
         {Step{3.9, false, false}, Step{4.0, true, false}, Step{4.9, true, false}, Step{5.0, true, true}}) {
        advanceTo(step.at);
        EXPECT_EQ(client.isInitialised(), step.initialised) << step.at;
        EXPECT_EQ(client.isReady("rewardedVideo"), step.ready) << step.at;
        EXPECT_EQ(client.isReady(), step.ready) << "default placement at " << step.at;
    }
    advanceTo(6.0);
    // Each placement is announced once, although the clock runs on to 6.0. The loop also asks for
    // the default placement, which is heard of as "video".
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"50: ready rewardedVideo", "50: ready video"}));
    EXPECT_EQ(client.gameId(), "game-1");
    EXPECT_TRUE(client.testMode());
}

TEST_F(AdvertisingClientTest, KeepsEveryConsentRecordAndTheLatestValueOfEachCategory) {
    AdvertisingClient::MetaData gdpr("gdpr");
    AdvertisingClient::MetaData privacy("privacy");
    gdpr.Set("consent", "true");
    privacy.Set("consent", "true");
    client.setMetaData(gdpr);
    client.setMetaData(privacy);
    gdpr.Set("consent", "false");
    EXPECT_EQ(client.metaData("gdpr")->Get("consent"), "true") << "the client keeps its own copy";
    client.setMetaData(gdpr);

    // Three calls leave three records in call order, so the second gdpr record does not replace
    // the first; only the lookup by category moves on to the newest value. A category that was
    // never set gives null.
    const auto& records = client.metaDataRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].category(), "gdpr");
    EXPECT_EQ(records[1].category(), "privacy");
    EXPECT_EQ(client.metaData("gdpr")->Get("consent"), "false");
    EXPECT_EQ(client.metaData("privacy")->Get("consent"), "true");
    EXPECT_EQ(client.metaData("other"), nullptr);
}

// A component listening to the client, as the game's advertising bridges do; what it hears outlives it.
struct AdWatcher : engine::ComponentOf<AdWatcher>, AdvertisingClient::Listener {
    static constexpr const char* TypeName = "AdWatcher";
    void OnReady(const std::string& placementId) override { heard->push_back("ready " + placementId); }
    void OnFinished(const std::string& placementId, Result) override {
        heard->push_back("finished " + placementId);
    }
    // Must be set before the client can call back, because both callbacks write through it
    // unchecked.
    std::vector<std::string>* heard = nullptr;
};

TEST_F(AdvertisingClientTest, ADestroyedListenerHearsNothing) {
    engine::Services services;
    engine::Scene scene(services);
    std::vector<std::string> keptHeard, goneHeard;
    AdWatcher& kept = scene.CreateObject("Kept").AddComponent<AdWatcher>();
    AdWatcher& gone = scene.CreateObject("Gone").AddComponent<AdWatcher>();
    kept.heard = &keptHeard;
    gone.heard = &goneHeard;
    scene.begin();
    client.addListener(kept, kept.lifetime());
    client.addListener(gone, gone.lifetime());
    client.initialise("game", false);
    client.isReady("video");
    // The object goes after it has registered but before the clock moves, so even the ready notice
    // at 2.0 must pass it by.
    scene.Destroy(gone.object());
    scene.frame(0.0f);  // the object goes at the end of the frame

    advanceTo(2.0);
    client.show("video");
    advanceTo(8.0);
    EXPECT_TRUE(goneHeard.empty());
    // The start of the advertisement is missing from the list because AdWatcher does not override
    // OnStarted.
    EXPECT_EQ(keptHeard, (std::vector<std::string>{"ready video", "finished video"}));
}

TEST_F(AdvertisingClientTest, AListenerAddedLateHearsOfPlacementsAlreadyReady) {
    client.initialise("game", false);
    client.isReady("video");
    advanceTo(3.0);
    // The placement has been ready since 2.0, so this listener missed the first notice. The stamp
    // 31 shows that it is told by the next update and not from inside addListener.
    Recorder& late = listener();
    advanceTo(3.1);
    EXPECT_EQ(late.heard, (std::vector<std::string>{"31: ready video"}));
}

// How automation sets the client, and how one shown advertisement then ends.
struct ModeCase {
    const char* name;
    AdsSetting::Mode mode;
    bool ready;
    std::vector<std::string> heard;     // after show at 2.0
    // The test dereferences this without a check, so each case must fill it.
    std::optional<std::string> result;  // of the "ad" finished event
    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class AdvertisingModeTest : public AdvertisingClientTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AdvertisingModeTest, AShownAdvertisementEndsAsTheModeSays) {
    const ModeCase& c = GetParam();
    setting.set(c.mode);
    Recorder& heard = listener();
    client.initialise("game", false);
    client.isReady("rewardedVideo");
    advanceTo(2.0);
    EXPECT_EQ(client.isReady("rewardedVideo"), c.ready);
    // Drops the ready notice heard while waiting, so that the comparison covers only what follows
    // show.
    heard.heard.clear();

    client.show("rewardedVideo");
    advanceTo(10.0);

    EXPECT_EQ(heard.heard, c.heard);
    EXPECT_FALSE(client.isShowing());
    const auto ends = events.entriesOfType("ad");
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back()["event"], "finished");
    EXPECT_EQ(ends.back()["placement"], "rewardedVideo");
    EXPECT_EQ(ends.back()["result"], *c.result);
}

// The stamps are tenths of a second, and show is called at 2.0. An advertisement starts at the
// next update, 21, and runs until five seconds after show, 70; Skip and Fail end it in the update
// that starts it. Never has no ready placement, so an error replaces the start, yet a failed
// finish still follows, and a caller waiting for OnFinished is answered in all four modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdvertisingModeTest,
    ::testing::Values(ModeCase{"Ready",
                               AdsSetting::Mode::Ready,
                               true,
                               {"21: started rewardedVideo", "70: finished rewardedVideo finished"},
                               "finished"},
                      ModeCase{"Skip",
                               AdsSetting::Mode::Skip,
                               true,
                               {"21: started rewardedVideo", "21: finished rewardedVideo skipped"},
                               "skipped"},
                      ModeCase{"Fail",
                               AdsSetting::Mode::Fail,
                               true,
                               {"21: started rewardedVideo", "21: finished rewardedVideo failed"},
                               "failed"},
                      ModeCase{"Never",
                               AdsSetting::Mode::Never,
                               false,
                               {"21: error", "21: finished rewardedVideo failed"},
                               "failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisingClientTest, TheOverlayCountsDownAndItsCloseButtonSkips) {
    Recorder& heard = listener();
    client.initialise("game", false);
    advanceTo(2.0);
    client.show("video");
    advanceTo(3.5);
    ASSERT_TRUE(client.shownAd());
    EXPECT_EQ(client.shownAd()->placement, "video");
    // Five seconds in all, of which 1.5 have passed between 2.0 and 3.5. The comparison allows a
    // small error because the clock is a sum of tenths.
    EXPECT_NEAR(client.shownAd()->secondsLeft, 3.5, 1e-6);

    // The listener hears of the close at the next update, hence the stamp 36.
    client.closeShownAd();
    advanceTo(3.6);
    EXPECT_FALSE(client.shownAd());
    EXPECT_EQ(heard.heard.back(), "36: finished video skipped");
}

TEST_F(AdvertisingClientTest, BannerShowsOnceReadyAndHidesOnlyWhatIsShown) {
    client.setBannerPosition(AdvertisingClient::BannerPosition::BottomCenter);
    // No banner is shown yet, so this call must leave no entry in the log.
    client.hideBanner();
    client.initialise("game", false);
    // Asked for before the placement is ready: the request is held and carried out by 2.0 without
    // a second call.
    client.showBanner("banner");
    advanceTo(1.9);
    EXPECT_FALSE(client.isBannerShowing()) << "no banner before its placement is ready";
    advanceTo(2.0);
    EXPECT_TRUE(client.isBannerShowing());
    client.hideBanner();
    client.hideBanner();

    std::vector<std::string> seen;
    for (const auto& entry : events.entriesOfType("banner"))
        seen.push_back(entry["event"].get<std::string>());
    // Three hide calls were made, but only the one that met a visible banner is logged.
    EXPECT_EQ(seen, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(events.entriesOfType("banner").front()["position"], "BottomCenter");
}

}  // namespace
