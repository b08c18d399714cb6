#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the local advertising client answers, set by automation (--ads, the script's "ads" line) and
// read by the client whenever it decides: ready (placements ready after initialisation; a shown ad
// finishes after its countdown), skip (a shown ad ends Skipped), fail (ends Failed), never (nothing is
// ever ready).
class AdsSetting {
public:
    enum class Mode { Ready, Never, Fail, Skip };

    // The mode by its automation name ("ready", "never", "fail", "skip"); none for anything else.
    static std::optional<Mode> parse(std::string_view name);
    static std::string_view name(Mode mode);

    Mode mode() const { return mode_; }
    void set(Mode mode) { mode_ = mode; }

private:
    Mode mode_ = Mode::Ready;
};

}  // namespace engine
