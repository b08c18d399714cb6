/*
 * Answers the application's requests to the system through SDL. Lists and strings that SDL
 * allocates are copied and then freed here. SDL's failures come back as empty values or go to the
 * log, so callers must check for an empty language or folder.
 */
#include "platform/sdl/SdlApplication.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "platform/sdl/SdlHaptics.h"
#include "platform/system/Log.h"

namespace engine {

std::string SdlApplication::preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    // The list ends at an entry with a null language. Entries that languageCode() rejects are
    // passed over, so the first usable one wins.
    for (const SDL_Locale* locale = locales; locale->language && code.empty(); ++locale)
        code = languageCode(locale->language);
    SDL_free(locales);
    return code;
}

std::string SdlApplication::languageCode(const char* language) {
    if (!language) return {};
    const std::size_t length = std::strlen(language);
    if (length < 2 || length > 3) return {};
    std::string code;
    for (std::size_t i = 0; i < length; ++i) {
        // isalpha() and tolower() are undefined for negative values, which a plain char may hold.
        // "EN" gives "en", while "e1" gives an empty code.
        const auto letter = static_cast<unsigned char>(language[i]);
        if (!std::isalpha(letter)) return {};
        code += static_cast<char>(std::tolower(letter));
    }
    return code;
}

std::filesystem::path SdlApplication::prefFolder(const std::string& organisation,
                                                 const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

void SdlApplication::showError(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        Log::line(std::string("window: no message box (") + SDL_GetError() + ")");
}

void SdlApplication::openInBrowser(const std::string& url) {
    // On Linux SDL hands the address to xdg-open and cannot tell whether a browser showed it.
    const int result = SDL_OpenURL(url.c_str());
    Log::line("url: asked the system to open " + url +
              (result == 0 ? " (accepted)" : std::string(" (refused: ") + SDL_GetError() + ")"));
}

void SdlApplication::pulseVibrator() {
    // The haptics are not owned here and may be null. A refused pulse is ignored.
    if (haptics_) haptics_->pulse();
}

}  // namespace engine
