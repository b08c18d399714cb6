#pragma once

#include <filesystem>
#include <string>

#include "platform/system/Application.h"

namespace engine {

class SdlHaptics;

// The application on a real device: web pages open in the system's browser, vibration pulses go to
// the haptic device (none: nothing), and the device language and data folder come from SDL.
class SdlApplication : public Application {
public:
    SdlApplication(EventLog* events, SdlHaptics* haptics) : Application(events), haptics_(haptics) {}
    // The vibrator, once SDL's haptics have started; null for none.
    void setHaptics(SdlHaptics* haptics) { haptics_ = haptics; }

    // Two-letter code of the first language the user prefers (SDL_PREFERRED_LOCALES overrides the
    // system's); empty when unknown.
    static std::string preferredLanguage();
    // The code of a locale's language part ("pt" for "pt_BR"), lower case; empty when it is not two
    // or three letters.
    static std::string languageCode(const char* language);
    // SDL's folder for the game's files (created if needed); empty when SDL has none.
    static std::filesystem::path prefFolder(const std::string& organisation, const std::string& application);
    // Tells the player why the game cannot start, in a window of the system's own; on stderr alone
    // when no window can be shown.
    static void showError(const std::string& title, const std::string& text);

protected:
    void openInBrowser(const std::string& url) override;
    void pulseVibrator() override;

private:
    SdlHaptics* haptics_;
};

}  // namespace engine
