#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The advertising service as the game sees it: initialised once with the game's identifier, told
// the player's consent through metadata records, asked whether a placement is ready, told to show
// one, and asked for a banner. It answers through listeners, which it holds weakly: a listener whose
// lifetime token has expired gets no callback. Every call and callback happens on the main thread.
// The local client stands in for a network one; either plugs in through engine::Services.
class AdvertisingClient {
public:
    // How a shown advertisement ended.
    enum class ShowResult { Failed, Skipped, Finished };
    enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

    // A record of text values under one category ("gdpr", "privacy"); the client keeps what it is
    // handed, so the game may change and hand the same record again.
    class MetaData {
    public:
        explicit MetaData(std::string category) : category_(std::move(category)) {}

        const std::string& category() const { return category_; }
        void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
        // The value under key; empty if none was set.
        std::string Get(const std::string& key) const {
            const auto it = values_.find(key);
            return it == values_.end() ? std::string() : it->second;
        }
        const std::map<std::string, std::string>& values() const { return values_; }

    private:
        std::string category_;
        std::map<std::string, std::string> values_;
    };

    // What a listener hears. Each hook is called from update(), between frames.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The placement can be shown now.
        virtual void OnReady(const std::string& placementId) { (void)placementId; }
        // Something went wrong; the message is for the debug log.
        virtual void OnError(const std::string& message) { (void)message; }
        // The placement went on screen.
        virtual void OnStarted(const std::string& placementId) { (void)placementId; }
        // The placement left the screen, or could not be shown (Failed).
        virtual void OnFinished(const std::string& placementId, ShowResult result) {
            (void)placementId;
            (void)result;
        }
    };

    virtual ~AdvertisingClient() = default;

    // Starts the client once; later calls are ignored.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialised() const = 0;

    // Hands a metadata record to the client, which keeps a copy.
    virtual void setMetaData(const MetaData& record) = 0;

    // Whether the placement has an advertisement to show now.
    virtual bool isReady(const std::string& placementId) const = 0;
    bool isReady() const { return isReady(defaultPlacement()); }
    // Puts the placement on screen; one that is not ready ends Failed at once.
    virtual void show(const std::string& placementId) = 0;
    void show() { show(defaultPlacement()); }
    // An advertisement is on screen.
    virtual bool isShowing() const = 0;
    // The placement that isReady() and show() without an id mean.
    virtual std::string defaultPlacement() const = 0;

    // Adds a listener for as long as its lifetime token lives; adding it again changes nothing.
    virtual void addListener(Listener& listener, std::weak_ptr<void> lifetime) = 0;
    virtual void removeListener(const Listener& listener) = 0;

    virtual void setBannerPosition(BannerPosition position) = 0;
    // Shows the placement's banner as soon as it is ready; hiding keeps it for the next show.
    virtual void showBanner(const std::string& placementId) = 0;
    virtual void hideBanner() = 0;

    // Delivers the callbacks that are due; the platform calls it once a frame after the scene's frame.
    virtual void update() = 0;

    static std::string_view toString(ShowResult result);
    static std::string_view toString(BannerPosition position);
};

}  // namespace engine
