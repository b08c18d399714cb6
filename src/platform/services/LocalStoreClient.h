#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/StoreClient.h"

namespace engine {

class EventLog;
class StoreSetting;

// The store without a network, in test mode: nothing is charged. A purchase opens the store's own
// purchase sheet (drawn by the game's content from sheetProduct()); the sheet's Confirm and Cancel
// answer it at the next update. Under automation the StoreSetting decides when the purchase is asked
// for: ask (the sheet waits for a button), approve, cancel (answered at the next update without
// the sheet), fail (the store refuses: Failed at the next update).
// Outside effects go to the event log: "purchase" (event asked or finished, the product, the result).
class LocalStoreClient : public StoreClient {
public:
    // events and setting may be null (no log; every purchase asks).
    explicit LocalStoreClient(EventLog* events = nullptr, const StoreSetting* setting = nullptr);

    void purchase(const std::string& productId, std::weak_ptr<void> lifetime, Completion done) override;
    bool isPurchasing() const override { return open_.has_value(); }
    void update() override;

    // The product the purchase sheet asks about while it is up; none while no sheet is shown.
    std::optional<std::string> sheetProduct() const;
    // The sheet's buttons: the open purchase ends Purchased or Cancelled at the next update.
    void confirm();
    void cancel();

private:
    struct Open {
        std::string product;
        std::weak_ptr<void> lifetime;
        Completion done;
        std::optional<Result> answer;  // decided, told at the next update
        bool asking = false;           // the sheet is up and waits for a button
    };

    static void tell(Open& purchase, Result result);
    void emit(const std::string& event, const std::string& product, std::optional<Result> result) const;

    EventLog* events_;
    const StoreSetting* setting_;
    std::optional<Open> open_;
    std::vector<Open> refused_;  // asked while another was open: told Failed at the next update
};

}  // namespace engine
