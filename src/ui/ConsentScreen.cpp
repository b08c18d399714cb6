/*
 * Switches the consent panel on and off and gives both buttons the same callback, which therefore
 * cannot tell which answer was given.
 */
#include "ui/ConsentScreen.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void ConsentScreen::ask(const std::function<void()>& answered) const {
    need(privacyPolicy, "privacyPolicy").SetActive(true);
    need(Agree, "Agree").onClick.add(answered);
    need(Decline, "Decline").onClick.add(answered);
}

void ConsentScreen::closeConsent() const {
    need(privacyPolicy, "privacyPolicy").SetActive(false);
}

}  // namespace holdfast
