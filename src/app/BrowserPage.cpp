#include "app/BrowserPage.h"

#include <nlohmann/json.hpp>
#include <string>

#include "automation/Snapshot.h"
#include "persistence/Params.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/sdl/BrowserStorage.h"

EM_JS(void, tellPageSaveDurable, (), {
    if (Module.onSaveDurable) Module.onSaveDurable();
});
#endif

namespace holdfast {

namespace {
const engine::Scene* shownScene = nullptr;
}

void BrowserPage::show(const engine::Scene* scene) {
    shownScene = scene;
}

void BrowserPage::keepSaves() {
#ifdef __EMSCRIPTEN__
    Params::useStorageSync(engine::BrowserStorage::ofPage());
    Params::whenSaveDurable([](const std::string&) { tellPageSaveDurable(); });
#endif
}

#ifdef __EMSCRIPTEN__
// The page calls this while the game waits for the browser between frames; the text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* holdfast_snapshot() {
    static std::string text;
    text = "null";
    if (!shownScene) return text.c_str();
    try {
        text = Snapshot::of(*shownScene).dump();
    } catch (const nlohmann::json::exception&) {
        text = "null";  // a name that is not UTF-8: the driver asks again next frame
    }
    return text.c_str();
}

// The page calls this when a sync of the profile's folder ends while no frame runs (the page is
// hidden): the saves it finished are reported, and one waiting for it is written and synced in turn.
extern "C" EMSCRIPTEN_KEEPALIVE void holdfast_settle_saves() {
    Params::deliverSaves();
}
#endif

}  // namespace holdfast
