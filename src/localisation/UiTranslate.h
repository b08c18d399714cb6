#pragma once

#include <cstdint>
#include <optional>

#include "platform/scene/Component.h"

namespace holdfast {

// Shows the localised text of a fixed id on the label (Label or Text) of its own object.
// The text is set when the scene starts and again whenever the table has been reloaded since,
// so a label never keeps a text of an older table.
struct UiTranslate : engine::ComponentOf<UiTranslate> {
    static constexpr const char* TypeName = "UiTranslate";

    std::int32_t id = 0;  // the text id, set in the scene

    // Sets the label on this object to Translate::GetText(id); a fault if the object has none.
    void TextUpdate();

    void Start() override;
    // Catches up with a reload of the table.
    void Update() override;
    const engine::OperationTable& operations() const override;

private:
    std::optional<std::uint64_t> shownRevision_;  // the table revision last shown
};

}  // namespace holdfast
