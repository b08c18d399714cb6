/*
 * Forwards storage syncs to the page's JavaScript object, which holds their state; this side only
 * passes request numbers. A caller takes the storage from ofPage, requests a sync, then polls its
 * outcome or waits on the number.
 */
#include "platform/sdl/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The page's side is Module.profileStorage (web/page/page.js); its requests are numbered from 1.
EM_JS(int, pageKeepsFolder, (), { return Module.profileStorage ? 1 : 0; });
EM_JS(double, askPageToSync, (), { return Module.profileStorage.request(); });
// 0: running, 1: stored, 2: failed.
EM_JS(int, pageSyncOutcome, (double request), { return Module.profileStorage.outcome(request); });
EM_ASYNC_JS(void, waitForPageSync, (double request), { await Module.profileStorage.settled(request); });

}  // namespace

namespace engine {

BrowserStorage* BrowserStorage::ofPage() {
    static BrowserStorage storage;
    // Null must be respected: the other calls use Module.profileStorage without checking that it
    // exists.
    return pageKeepsFolder() != 0 ? &storage : nullptr;
}

std::uint64_t BrowserStorage::request() {
    // The number crosses as a double, exact up to 2^53.
    return static_cast<std::uint64_t>(askPageToSync());
}

StorageSync::Outcome BrowserStorage::outcome(std::uint64_t request) const {
    switch (pageSyncOutcome(static_cast<double>(request))) {
        case 1:
            return Outcome::Stored;
        case 2:
            return Outcome::Failed;
        default:
            return Outcome::Running;
    }
}

void BrowserStorage::wait(std::uint64_t request) {
    waitForPageSync(static_cast<double>(request));
}

}  // namespace engine
#endif
