#pragma once

#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace enginetest {

// A started scene with a pointer, an event system and helpers to build widgets and move the pointer.
// Widgets are placed by centre and size in canvas units from their parent's lower-left corner.
class UiTestScene {
public:
    UiTestScene() {
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        events = &scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        scene.begin();
    }
    ~UiTestScene() { engine::Log::setSink(previousSink_); }

    engine::Canvas& canvas(const std::string& name, int sortOrder = 0) {
        auto& canvas = scene.CreateObject(name).AddComponent<engine::Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }
    engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent, glm::vec2 center,
                                glm::vec2 size) {
        engine::SceneObject& object = scene.CreateObject(name, &parent);
        auto& layout = object.AddComponent<engine::RectTransform>();
        layout.anchorMin = layout.anchorMax = glm::vec2(0.0f);
        layout.anchoredPosition = center;
        layout.sizeDelta = size;
        return object;
    }
    engine::Image& image(const std::string& name, engine::SceneObject& parent, glm::vec2 center,
                         glm::vec2 size) {
        return widget(name, parent, center, size).AddComponent<engine::Image>();
    }
    // A button with an image that records its clicks by name.
    engine::Button& button(const std::string& name, engine::SceneObject& parent, glm::vec2 center,
                           glm::vec2 size = {200.0f, 100.0f}) {
        engine::SceneObject& object = image(name, parent, center, size).object();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.add([this, name] { clicks.push_back(name); });
        return button;
    }

    // One frame with the pointer held or not at a screen point.
    void pointer(bool held, glm::vec2 at) {
        engine::ScriptedPointer& finger = host.pointer();
        finger.press(at);
        if (!held) finger.release();
        host.frame();
    }
    void tap(glm::vec2 at) {
        pointer(true, at);
        pointer(false, at);
    }

    engine::HeadlessHost host{bare()};
    engine::Services& services = host.services();
    engine::Input& input = host.input();
    engine::Scene& scene = host.scene();
    engine::EventSystem* events = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> logLines;

private:
    // No advertising, store or game services: widgets need only the pointer.
    static engine::HeadlessHost::Setup bare() {
        engine::HeadlessHost::Setup setup;
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }

    engine::Log::Sink previousSink_;
};

}  // namespace enginetest
