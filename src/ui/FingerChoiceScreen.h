#pragma once

namespace engine {
class SceneObject;
}

namespace holdfast {

// The first launch's finger-colour choice, shown once the consent is answered; its colour buttons
// start the guided run.
struct FingerChoiceScreen {
    engine::SceneObject* FingerColorChoice = nullptr;

    void showFingerChoice(bool shown) const;
};

}  // namespace holdfast
