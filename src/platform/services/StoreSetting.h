#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the local store client answers a purchase, set by automation (--store, the script's "store"
// line) and read whenever a purchase is asked for: ask (the purchase sheet waits for the player's
// Confirm or Cancel), approve (confirmed at once), cancel (cancelled at once), fail (the store
// refuses it).
class StoreSetting {
public:
    enum class Mode { Ask, Approve, Cancel, Fail };

    // The mode by its automation name ("ask", "approve", "cancel", "fail"); none for anything else.
    static std::optional<Mode> parse(std::string_view name);
    static std::string_view name(Mode mode);

    Mode mode() const { return mode_; }
    void set(Mode mode) { mode_ = mode; }

private:
    Mode mode_ = Mode::Ask;
};

}  // namespace engine
