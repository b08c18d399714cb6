#include "platform/sdl/BrowserFrame.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The loop's stack is set aside (Asyncify) while the promise waits, and taken up again after it.
EM_ASYNC_JS(void, waitForBrowser, (int paced), {
    await new Promise(function(resume) {
        if (paced) {
            requestAnimationFrame(function() { resume(); });
            return;
        }
        // A message comes back as soon as the browser has done its own work, with no timer's delay.
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
            resume();
        };
        channel.port2.postMessage(0);
    });
});

}  // namespace

namespace engine {

void BrowserFrame::handBack(bool paced) {
    waitForBrowser(paced ? 1 : 0);
}

}  // namespace engine
#endif
