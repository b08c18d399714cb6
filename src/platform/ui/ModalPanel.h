#pragma once

#include "platform/scene/Component.h"

namespace engine {

class Scene;

// Marks a UI object as modal: while it is active, a press anywhere on the screen goes to it or to
// what is drawn over it, never to the widgets drawn beneath it, and the playfield's finger ray takes
// no press at all. Full-screen overlays and the panels that must be answered first carry one.
class ModalPanel : public ComponentOf<ModalPanel> {
public:
    static constexpr const char* TypeName = "ModalPanel";

    unsigned frameHooks() const override { return 0; }
    bool isModal() const override { return true; }

    // Whether any modal panel is on screen: the playfield is covered while one is.
    static bool anyShown(const Scene& scene);
};

}  // namespace engine
