/*
 * Plays the part of an advertising service using only the game clock, with no real ad loaded.
 * Requests such as show() and showBanner() change state and write to the event log at once, while
 * update(), meant to run every frame, compares the clock with the stored moments and tells the
 * listeners. placements_ collects the names the game mentions, and readiness is announced for
 * those alone. Hooks may call back into the client, so state is changed before they run and the
 * listener list is pruned only at the end of update().
 */
#include "platform/services/LocalAdvertisingClient.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/services/AdsSetting.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"

namespace engine {

namespace {
// Game time is a sum of float deltas; a hair of slack keeps "at least" comparisons exact in intent.
constexpr double AdTimeSlack = 1e-7;

AdsSetting::Mode modeOf(const AdsSetting* setting) {
    return setting != nullptr ? setting->mode() : AdsSetting::Mode::Ready;
}
}  // namespace

LocalAdvertisingClient::LocalAdvertisingClient(std::function<double()> gameTime, EventLog* events,
                                               const AdsSetting* setting)
    : gameTime_(std::move(gameTime)), events_(events), setting_(setting) {}

double LocalAdvertisingClient::now() const {
    return gameTime_ ? gameTime_() : 0.0;
}

bool LocalAdvertisingClient::reached(double moment) const {
    // A clock at 4.99999995 reaches the moment 5.0, since adding 1e-7 gives 5.00000005.
    return now() + AdTimeSlack >= moment;
}

void LocalAdvertisingClient::initialise(const std::string& gameId, bool testMode) {
    // Later calls must not push the moment of readiness back or change the game id.
    if (initialiseAsked_) return;
    initialiseAsked_ = true;
    initialisedAt_ = now() + InitialiseSeconds;
    gameId_ = gameId;
    testMode_ = testMode;
}

bool LocalAdvertisingClient::isInitialised() const {
    return initialiseAsked_ && reached(initialisedAt_);
}

bool LocalAdvertisingClient::placementsReady() const {
    return initialiseAsked_ && reached(initialisedAt_ + PlacementSeconds) &&
           modeOf(setting_) != AdsSetting::Mode::Never;
}

void LocalAdvertisingClient::setMetaData(const MetaData& record) {
    records_.push_back(record);
    MetaData& merged = merged_.try_emplace(record.category(), record.category()).first->second;
    for (const auto& [key, value] : record.values()) merged.Set(key, value);
}

const AdvertisingClient::MetaData* LocalAdvertisingClient::metaData(std::string_view category) const {
    const auto it = merged_.find(category);
    return it == merged_.end() ? nullptr : &it->second;
}

bool LocalAdvertisingClient::isReady(const std::string& placementId) const {
    // Asking is enough to have update() announce this placement once it is ready, so even this
    // const method adds it.
    placements_.insert(placementId);
    return placementsReady();
}

void LocalAdvertisingClient::show(const std::string& placementId) {
    placements_.insert(placementId);
    if (showing_) {
        // The empty placement tells tellFailedShows() to send OnError alone: an OnFinished here
        // could be taken for the end of the ad on screen.
        failedShows_.push_back(
            {"", "cannot show '" + placementId + "': '" + showing_->placement + "' is still on screen"});
        return;
    }
    if (!placementsReady()) {
        failedShows_.push_back({placementId, "placement '" + placementId + "' is not ready"});
        emitAd("finished", placementId, ShowResult::Failed);
        return;
    }
    showing_ = Showing{placementId, now()};
    emitAd("started", placementId);
}

std::optional<LocalAdvertisingClient::ShownAd> LocalAdvertisingClient::shownAd() const {
    if (!showing_) return std::nullopt;
    const double left = showing_->startedAt + CountdownSeconds - now();
    return ShownAd{showing_->placement, std::clamp(left, 0.0, CountdownSeconds)};
}

void LocalAdvertisingClient::closeShownAd() {
    // Only marked; advanceShowing() later ends the ad as skipped and tells the listeners.
    if (showing_) showing_->closed = true;
}

void LocalAdvertisingClient::addListener(Listener& listener, std::weak_ptr<void> lifetime) {
    // A removed listener's entry holds null and does not match, so adding it again makes a new
    // entry that hears of ready placements afresh.
    const bool known = std::any_of(listeners_.begin(), listeners_.end(),
                                   [&](const ListenerEntry& entry) { return entry.listener == &listener; });
    if (!known) listeners_.push_back({&listener, std::move(lifetime), {}});
}

void LocalAdvertisingClient::removeListener(const Listener& listener) {
    // Only marked here: removal may happen inside a callback, while the list is being walked.
    for (ListenerEntry& entry : listeners_)
        if (entry.listener == &listener) entry.listener = nullptr;
}

void LocalAdvertisingClient::showBanner(const std::string& placementId) {
    placements_.insert(placementId);
    if (bannerShowing_ && bannerPlacement_ == placementId) return;
    // hideBanner() clears bannerPlacement_, so it has to run before the new one is stored.
    if (bannerShowing_) hideBanner();
    bannerPlacement_ = placementId;
    settleBanner();
}

void LocalAdvertisingClient::hideBanner() {
    // Also drops a banner that was asked for but is still waiting for readiness.
    bannerPlacement_.reset();
    if (!bannerShowing_) return;
    bannerShowing_ = false;
    if (events_) events_->emit("banner", {{"event", "hide"}});
}

void LocalAdvertisingClient::settleBanner() {
    if (bannerShowing_ || !bannerPlacement_ || !placementsReady()) return;
    bannerShowing_ = true;
    if (events_)
        events_->emit("banner", {{"event", "show"},
                                 {"placement", *bannerPlacement_},
                                 {"position", std::string(toString(bannerPosition_))}});
}

void LocalAdvertisingClient::update() {
    announceReadiness();
    settleBanner();
    tellReady();
    tellFailedShows();
    advanceShowing();
    // Entries are erased last, when the loops above are done, because those go by index.
    std::erase_if(listeners_, [](const ListenerEntry& entry) {
        return entry.listener == nullptr || entry.lifetime.expired();
    });
}

void LocalAdvertisingClient::announceReadiness() {
    if (!initialisedTold_ && isInitialised()) {
        initialisedTold_ = true;
        if (events_)
            events_->emit("ad", {{"event", "initialised"}, {"gameId", gameId_}, {"testMode", testMode_}});
    }
    // Asked every frame: once every placement named so far is logged, there is nothing to look up.
    if (readyLogged_.size() == placements_.size() || !placementsReady()) return;
    // readyLogged_ takes its names from placements_ alone, so equal sizes mean equal sets.
    for (const std::string& placement : placements_)
        if (readyLogged_.insert(placement).second) emitAd("ready", placement);
}

void LocalAdvertisingClient::deliver(ListenerEntry& entry, const std::function<void(Listener&)>& hook,
                                     std::string_view name) {
    // A listener added with an empty lifetime counts as expired and is never called.
    if (entry.listener == nullptr || entry.lifetime.expired()) return;
    try {
        // entry must not be used after the hook, as a hook that adds a listener may move the
        // entries.
        hook(*entry.listener);
    } catch (const std::exception& fault) {
        Log::line("fault in advertising listener " + std::string(name) + ": " + fault.what());
    }
}

void LocalAdvertisingClient::tellListeners(const std::function<void(Listener&)>& hook,
                                           std::string_view name) {
    // By index: a hook may add listeners, which hear from the next update on.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) deliver(listeners_[i], hook, name);
}

void LocalAdvertisingClient::tellReady() {
    // Each listener hears of placements named so far only: one that heard as many has heard them all.
    const auto heardAll = [this](const ListenerEntry& entry) {
        return entry.toldReady.size() == placements_.size();
    };
    if (std::all_of(listeners_.begin(), listeners_.end(), heardAll) || !placementsReady()) return;
    for (const std::string& placement : placements_) {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Marked before the call, so a listener that throws is not told a second time.
            if (!listeners_[i].toldReady.insert(placement).second) continue;
            deliver(
                listeners_[i], [&](Listener& listener) { listener.OnReady(placement); }, "OnReady");
        }
    }
}

void LocalAdvertisingClient::tellFailedShows() {
    // Taken out first, so a show() that fails inside a hook is queued for the next update instead
    // of changing the list being walked.
    const std::vector<FailedShow> failed = std::exchange(failedShows_, {});
    for (const FailedShow& show : failed) {
        tellListeners([&](Listener& listener) { listener.OnError(show.message); }, "OnError");
        if (show.placement.empty()) continue;
        tellListeners([&](Listener& listener) { listener.OnFinished(show.placement, ShowResult::Failed); },
                      "OnFinished");
    }
}

void LocalAdvertisingClient::advanceShowing() {
    if (!showing_) return;
    if (!showing_->startTold) {
        showing_->startTold = true;
        // A copy, because a hook that calls update() can end the showing this name belongs to; the
        // check after the hooks is there for the same reason.
        const std::string placement = showing_->placement;
        tellListeners([&](Listener& listener) { listener.OnStarted(placement); }, "OnStarted");
        if (!showing_) return;
    }
    const AdsSetting::Mode mode = modeOf(setting_);
    // Closing is looked at before the Fail setting, so a closed ad counts as skipped even then.
    // OnStarted has been sent by now, so it comes before OnFinished even when both happen in one
    // update.
    if (showing_->closed || mode == AdsSetting::Mode::Skip) return finishShowing(ShowResult::Skipped);
    if (mode == AdsSetting::Mode::Fail) return finishShowing(ShowResult::Failed);
    if (reached(showing_->startedAt + CountdownSeconds)) finishShowing(ShowResult::Finished);
}

void LocalAdvertisingClient::finishShowing(ShowResult result) {
    const std::string placement = showing_->placement;
    // Cleared before the hooks run, so that OnFinished can show the next ad at once; the name is
    // copied out first because this destroys it.
    showing_.reset();
    emitAd("finished", placement, result);
    tellListeners([&](Listener& listener) { listener.OnFinished(placement, result); }, "OnFinished");
}

void LocalAdvertisingClient::emitAd(const std::string& event, const std::string& placement,
                                    std::optional<ShowResult> result) {
    if (!events_) return;
    nlohmann::json fields{{"event", event}, {"placement", placement}};
    if (result) fields["result"] = std::string(toString(*result));
    events_->emit("ad", std::move(fields));
}

}  // namespace engine
