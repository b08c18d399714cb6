#pragma once

#include <functional>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace holdfast {

// The first launch's consent panel: the privacy question with its two answers.
struct ConsentScreen {
    engine::SceneObject* privacyPolicy = nullptr;
    engine::Button* Agree = nullptr;
    engine::Button* Decline = nullptr;

    // Shows the panel; either answer calls `answered` (recording it is the buttons' own binding).
    void ask(const std::function<void()>& answered) const;
    void closeConsent() const;
};

}  // namespace holdfast
