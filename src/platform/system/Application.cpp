/*
 * Writes each outside effect to the event log, if there is one, before calling the overridable
 * hook that performs it.
 */
#include "platform/system/Application.h"

#include <nlohmann/json.hpp>

#include "platform/system/EventLog.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
    if (events_) events_->emit("url", {{"url", url}});
    openInBrowser(url);
}

void Application::Vibrate() {
    if (events_) events_->emit("vibrate");
    pulseVibrator();
}

}  // namespace engine
