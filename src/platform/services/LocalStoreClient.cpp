/*
 * Keeps at most one purchase open and splits it in two steps: purchase() records the request and
 * perhaps its answer, and update() tells the callback. While the open purchase has no answer it
 * waits for confirm() or cancel(); requests made meanwhile queue up as refused. Callbacks run only
 * from update(), so a caller does not hear the result inside its own purchase() call.
 */
#include "platform/services/LocalStoreClient.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/services/StoreSetting.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"

namespace engine {

namespace {
StoreSetting::Mode modeOf(const StoreSetting* setting) {
    return setting != nullptr ? setting->mode() : StoreSetting::Mode::Ask;
}
}  // namespace

LocalStoreClient::LocalStoreClient(EventLog* events, const StoreSetting* setting)
    : events_(events), setting_(setting) {}

void LocalStoreClient::purchase(const std::string& productId, std::weak_ptr<void> lifetime, Completion done) {
    Open asked{productId, std::move(lifetime), std::move(done), std::nullopt, false};
    // A refused request writes a log line but no "asked" or "finished" event, and leaves the open
    // purchase untouched.
    if (open_) {
        Log::line("store: '" + productId + "' asked for while '" + open_->product + "' is still open");
        asked.answer = Result::Failed;
        refused_.push_back(std::move(asked));
        return;
    }
    switch (modeOf(setting_)) {
        case StoreSetting::Mode::Ask:
            asked.asking = true;
            break;
        case StoreSetting::Mode::Approve:
            asked.answer = Result::Purchased;
            break;
        case StoreSetting::Mode::Cancel:
            asked.answer = Result::Cancelled;
            break;
        case StoreSetting::Mode::Fail:
            asked.answer = Result::Failed;
            break;
    }
    emit("asked", productId, std::nullopt);
    open_ = std::move(asked);
}

std::optional<std::string> LocalStoreClient::sheetProduct() const {
    // After a button is pressed the sheet is still reported until update() closes the purchase.
    if (!open_ || !open_->asking) return std::nullopt;
    return open_->product;
}

void LocalStoreClient::confirm() {
    // The first button wins: confirm() and then cancel() before the next update() still ends
    // Purchased.
    if (open_ && open_->asking && !open_->answer) open_->answer = Result::Purchased;
}

void LocalStoreClient::cancel() {
    if (open_ && open_->asking && !open_->answer) open_->answer = Result::Cancelled;
}

void LocalStoreClient::update() {
    // The queue is emptied before the callbacks run, so a purchase() refused from inside one joins
    // the new queue instead of changing the vector being looped over.
    std::vector<Open> refused = std::exchange(refused_, {});
    for (Open& purchase : refused) tell(purchase, Result::Failed);
    if (!open_ || !open_->answer) return;
    // Closed before it is told: a listener may ask for the next purchase at once.
    Open answered = std::move(*open_);
    // Moving the value out leaves the optional engaged; without the reset isPurchasing() would
    // stay true.
    open_.reset();
    emit("finished", answered.product, answered.answer);
    tell(answered, *answered.answer);
}

void LocalStoreClient::tell(Open& purchase, Result result) {
    // An empty weak_ptr also counts as expired, so its callback is dropped.
    if (!purchase.done || purchase.lifetime.expired()) return;
    // A throwing callback must not keep the remaining refused purchases from being told.
    try {
        purchase.done(result);
    } catch (const std::exception& fault) {
        Log::line("fault in store listener for '" + purchase.product + "': " + fault.what());
    }
}

void LocalStoreClient::emit(const std::string& event, const std::string& product,
                            std::optional<Result> result) const {
    if (!events_) return;
    nlohmann::json fields{{"event", event}, {"product", product}};
    if (result) fields["result"] = std::string(toString(*result));
    events_->emit("purchase", std::move(fields));
}

}  // namespace engine
