#include "app/PageSnapshot.h"

#include <nlohmann/json.hpp>
#include <string>

#include "automation/Snapshot.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace holdfast {

namespace {
const engine::Scene* shownScene = nullptr;
}

void PageSnapshot::show(const engine::Scene* scene) {
    shownScene = scene;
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
#endif

}  // namespace holdfast
