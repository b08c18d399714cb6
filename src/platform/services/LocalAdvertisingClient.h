#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdvertisingClient.h"

namespace engine {

class AdsSetting;
class EventLog;

// The advertising client without a network, on game time. It initialises one second after it is
// asked to; every placement is ready one second after that. A shown advertisement is a full-screen
// overlay counting down five seconds and then ends Finished; its close button ends it Skipped.
// Under automation the AdsSetting decides: ready as above, skip (a shown ad ends Skipped at the next
// update), fail (ends Failed at the next update), never (nothing is ever ready).
// A placement is known from the first time the game names it; listeners hear OnReady once for each
// known ready placement, also when they are added later.
// Outside effects go to the event log: "ad" (event initialised, ready, started or finished, with the
// placement and the result) and "banner" (event show or hide).
class LocalAdvertisingClient : public AdvertisingClient {
public:
    static constexpr double InitialiseSeconds = 1.0;  // from initialise() to initialised
    static constexpr double PlacementSeconds = 1.0;   // from initialised to every placement ready
    static constexpr double CountdownSeconds = 5.0;   // of a shown advertisement
    static constexpr const char* DefaultPlacementId = "video";

    // gameTime gives the game seconds; events and setting may be null (no log, always "ready").
    explicit LocalAdvertisingClient(std::function<double()> gameTime, EventLog* events = nullptr,
                                    const AdsSetting* setting = nullptr);

    void initialise(const std::string& gameId, bool testMode) override;
    bool isInitialised() const override;
    void setMetaData(const MetaData& record) override;
    bool isReady(const std::string& placementId) const override;
    using AdvertisingClient::isReady;
    void show(const std::string& placementId) override;
    using AdvertisingClient::show;
    bool isShowing() const override { return showing_.has_value(); }
    std::string defaultPlacement() const override { return defaultPlacement_; }
    void setDefaultPlacement(std::string placementId) { defaultPlacement_ = std::move(placementId); }
    void addListener(Listener& listener, std::weak_ptr<void> lifetime) override;
    void removeListener(const Listener& listener) override;
    void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void showBanner(const std::string& placementId) override;
    void hideBanner() override;
    void update() override;

    // What the game told the client, for the overlay, automation and tests.
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // Every record handed, oldest first.
    const std::vector<MetaData>& metaDataRecords() const { return records_; }
    // The values of one category over every record handed; null if none was.
    const MetaData* metaData(std::string_view category) const;

    // The advertisement on screen: its placement and the seconds its countdown has left.
    struct ShownAd {
        std::string placement;
        double secondsLeft = 0.0;
    };
    std::optional<ShownAd> shownAd() const;
    // The overlay's close button: the advertisement ends Skipped at the next update.
    void closeShownAd();

    bool isBannerShowing() const { return bannerShowing_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

private:
    struct ListenerEntry {
        Listener* listener;
        std::weak_ptr<void> lifetime;
        std::set<std::string> toldReady;  // placements this listener has heard OnReady for
    };
    struct Showing {
        std::string placement;
        double startedAt = 0.0;
        bool startTold = false;
        bool closed = false;
    };
    struct FailedShow {
        std::string placement;
        std::string message;
    };

    double now() const;
    // Game time has come to the moment, give or take the rounding of summed frame deltas.
    bool reached(double moment) const;
    bool placementsReady() const;
    void announceReadiness();
    void settleBanner();
    static void deliver(ListenerEntry& entry, const std::function<void(Listener&)>& hook,
                        std::string_view name);
    void tellListeners(const std::function<void(Listener&)>& hook, std::string_view name);
    void tellReady();
    void tellFailedShows();
    void advanceShowing();
    void finishShowing(ShowResult result);
    void emitAd(const std::string& event, const std::string& placement,
                std::optional<ShowResult> result = std::nullopt);

    std::function<double()> gameTime_;
    EventLog* events_;
    const AdsSetting* setting_;

    bool initialiseAsked_ = false;
    bool initialisedTold_ = false;
    double initialisedAt_ = 0.0;
    std::string gameId_;
    bool testMode_ = false;
    std::string defaultPlacement_ = DefaultPlacementId;

    std::vector<MetaData> records_;
    std::map<std::string, MetaData, std::less<>> merged_;

    mutable std::set<std::string> placements_;  // every placement the game has named
    std::set<std::string> readyLogged_;
    std::vector<ListenerEntry> listeners_;
    std::optional<Showing> showing_;
    std::vector<FailedShow> failedShows_;

    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::optional<std::string> bannerPlacement_;  // asked for and not hidden since
    bool bannerShowing_ = false;
};

}  // namespace engine
