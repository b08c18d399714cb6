#pragma once

#include <string_view>

namespace holdfast {

// The ten-second timed events of a run.
enum class GameEvent : int { None = 0, WeaponSpeed = 1, TimerSpeed = 2, Invincible = 3, Extraction = 4 };

// What the run controller announces one block step before an event starts.
inline constexpr std::string_view EventWarning = "Event approaching ...";

inline constexpr std::string_view toString(GameEvent event) {
    switch (event) {
        case GameEvent::WeaponSpeed:
            return "WeaponSpeed";
        case GameEvent::TimerSpeed:
            return "TimerSpeed";
        case GameEvent::Invincible:
            return "Invincible";
        case GameEvent::Extraction:
            return "Extraction";
        case GameEvent::None:
            break;
    }
    return "None";
}

}  // namespace holdfast
