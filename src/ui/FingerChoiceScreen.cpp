/*
 * Switches the finger-colour choice on or off through its scene object's active state.
 */
#include "ui/FingerChoiceScreen.h"

#include "platform/scene/SceneObject.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void FingerChoiceScreen::showFingerChoice(bool shown) const {
    need(FingerColorChoice, "FingerColorChoice").SetActive(shown);
}

}  // namespace holdfast
