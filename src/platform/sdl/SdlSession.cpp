#include "platform/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/system/Log.h"

namespace engine {

std::unique_ptr<SdlSession> SdlSession::start(std::string* error) {
    // One pointer, fed by mouse and fingers separately: neither may pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The first click into an unfocused window is a press, as a tap would be.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    const bool haptics = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    const bool fonts = TTF_Init() == 0;
    if (!fonts) Log::line(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
    return std::unique_ptr<SdlSession>(new SdlSession(haptics, fonts));
}

SdlSession::~SdlSession() {
    if (fonts_) TTF_Quit();
    SDL_Quit();
}

}  // namespace engine
