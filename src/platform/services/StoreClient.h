#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The platform's in-app store: purchases with real money. A purchase is asked for by product id and
// answered once, later, from update(): the store shows its own confirmation, never the game.
class StoreClient {
public:
    enum class Result { Purchased, Cancelled, Failed };
    using Completion = std::function<void(Result)>;

    virtual ~StoreClient() = default;

    // Asks to buy one product. `done` hears the result once, from a later update(), unless
    // `lifetime` has expired by then. While a purchase is open another one fails at once.
    virtual void purchase(const std::string& productId, std::weak_ptr<void> lifetime, Completion done) = 0;
    // A purchase is open: asked for and not answered yet.
    virtual bool isPurchasing() const = 0;
    // Called once a frame by the platform: answers what is due.
    virtual void update() = 0;

    static std::string_view toString(Result result);
};

}  // namespace engine
