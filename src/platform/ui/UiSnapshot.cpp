/*
 * Builds a JSON object keyed by object name from a draw-order walk over all canvases, inactive
 * objects included. Each entry gets a field only where the component behind it exists, so a reader
 * must allow for absent keys.
 */
#include "platform/ui/UiSnapshot.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/scene/Scene.h"
#include "platform/ui/ColorCode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// The float as the shortest decimal that reads back to it (0.05f is 0.05, not 0.0500000007).
double shortestDecimal(float value) {
    char digits[32];
    // Without a precision argument, to_chars writes the fewest digits that identify the float.
    // Reading them back as a double keeps the widened float's extra digits out of the JSON.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double decimal = value;
    std::from_chars(digits, written.ptr, decimal);
    return decimal;
}

nlohmann::json describeWidget(const SceneObject& object) {
    nlohmann::json entry{{"active", object.activeInHierarchy()}};
    const auto* image = object.GetComponent<Image>();
    const auto* label = object.GetComponent<Label>();
    const auto* text = object.GetComponent<Text>();
    if (label)
        entry["text"] = label->text;
    else if (text)
        entry["text"] = text->text;
    if (image)
        entry["color"] = ColorCode::format(image->color);
    else if (label)
        entry["color"] = ColorCode::format(label->faceColor);
    else if (text)
        entry["color"] = ColorCode::format(text->color);
    if (const auto* selectable = object.GetComponent<Selectable>())
        entry["interactable"] = selectable->interactable;
    if (image) entry["fill"] = shortestDecimal(image->fillAmount);
    if (const auto* toggle = object.GetComponent<Toggle>()) entry["on"] = toggle->isOn();
    return entry;
}

}  // namespace

nlohmann::json uiSnapshot(const Scene& scene) {
    // Starting from an object rather than a null value gives {} for a scene with nothing to list.
    nlohmann::json ui = nlohmann::json::object();
    UiLayout::visitInDrawOrder(scene, true, [&](SceneObject& object, const UiLayout::Placement&) {
        // An object without a RectTransform doesn't claim its name, so a later one of the same
        // name that has one is still listed.
        if (object.name.empty() || ui.contains(object.name) || !object.GetComponent<RectTransform>()) return;
        ui[object.name] = describeWidget(object);
    });
    return ui;
}

}  // namespace engine
