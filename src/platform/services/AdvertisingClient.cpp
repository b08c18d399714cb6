/*
 * Turns show results and banner positions into fixed text; the views point at string literals, so
 * they stay valid for the whole run.
 */
#include "platform/services/AdvertisingClient.h"

namespace engine {

std::string_view AdvertisingClient::toString(ShowResult result) {
    // Without a default label, a compiler that checks enum switches can point out an enumerator
    // added later but not handled here.
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "failed";
}

std::string_view AdvertisingClient::toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopCenter:
            return "TopCenter";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Center:
            return "Center";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomCenter:
            return "BottomCenter";
        case BannerPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "BottomCenter";
}

}  // namespace engine
