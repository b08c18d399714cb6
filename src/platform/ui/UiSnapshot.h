#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Scene;

// The automation's "ui" section: every named object with a RectTransform in a canvas (active or not;
// the first of a name in draw order) → "active" (in the hierarchy) and, where they apply, "text" (a
// label's text as written, markup included, or a plain text's), "color" (#RRGGBB of its image, else its
// label's face colour, else its text's colour), "interactable" (button or toggle), "fill" (image fill
// amount) and "on" (toggle).
nlohmann::json uiSnapshot(const Scene& scene);

}  // namespace engine
