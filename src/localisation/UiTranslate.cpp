/*
 * Keeps a label in step with the shared language table by comparing revision numbers: Start fills
 * it once, and Update refills it only when Translate's revision differs from the one recorded.
 */
#include "localisation/UiTranslate.h"

#include "localisation/Translate.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace holdfast {

void UiTranslate::TextUpdate() {
    // Recorded first: a label that cannot be filled faults once per table, not once per frame.
    shownRevision_ = Translate::revision();
    std::string text = Translate::GetText(id);
    // An object with both components gets the text on its Label only.
    if (auto* label = object().GetComponent<engine::Label>())
        label->text = std::move(text);
    else if (auto* plain = object().GetComponent<engine::Text>())
        plain->text = std::move(text);
    else
        throw engine::Fault("object '" + object().name + "' has no Label or Text for text " +
                            std::to_string(id));
}

void UiTranslate::Start() {
    TextUpdate();
}

void UiTranslate::Update() {
    // Before the first fill the recorded revision is empty, which compares unequal to any number.
    if (shownRevision_ != Translate::revision()) TextUpdate();
}

const engine::OperationTable& UiTranslate::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<UiTranslate>().op("TextUpdate", &UiTranslate::TextUpdate);
    return table;
}

}  // namespace holdfast
