/*
 * Checks that opening a link and vibrating each leave one entry in the event log and also reach
 * the hook a window backend overrides.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/system/EventLog.h"

namespace {
using namespace engine;

// A window backend's shape: it reaches the system, the game's event trail stays the same.
class RecordingApplication : public Application {
public:
    using Application::Application;
    std::vector<std::string> reached;

protected:
    // Overriding the hooks keeps the test from opening a real browser and records what would have
    // been handed over.
    void openInBrowser(const std::string& url) override { reached.push_back("browser " + url); }
    void pulseVibrator() override { reached.push_back("vibrator"); }
};

TEST(ApplicationTest, OutsideEffectsAreLoggedAndHandedToTheSystem) {
    // Declared first because the application keeps working with its address.
    EventLog events;
    RecordingApplication application(&events);
    application.OpenURL("https://example.org/privacy");
    application.Vibrate();
    EXPECT_EQ(application.reached,
              (std::vector<std::string>{"browser https://example.org/privacy", "vibrator"}));
    // Two calls, two entries, in call order.
    ASSERT_EQ(events.entries().size(), 2u);
    EXPECT_EQ(events.entries()[0].at("type"), "url");
    EXPECT_EQ(events.entries()[0].at("url"), "https://example.org/privacy");
    EXPECT_EQ(events.entries()[1].at("type"), "vibrate");
}

}  // namespace
