/*
 * Turns a purchase result into the lowercase word the event log carries.
 */
#include "platform/services/StoreClient.h"

namespace engine {

std::string_view StoreClient::toString(Result result) {
    switch (result) {
        case Result::Purchased:
            return "purchased";
        case Result::Cancelled:
            return "cancelled";
        case Result::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum.
    return "failed";
}

}  // namespace engine
