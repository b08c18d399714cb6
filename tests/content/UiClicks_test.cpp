#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/SceneFixture.h"
#include "persistence/Params.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace contenttest {
namespace {

using holdfast::Params;

// Every widget a finger can press in the built scene: its buttons and toggles, shown or not.
std::vector<engine::Selectable*> pressables(engine::Scene& scene) {
    std::vector<engine::Selectable*> found;
    for (const auto& object : scene.objects()) {
        if (object->isDestroyed()) continue;
        if (auto* button = object->GetComponent<engine::Button>()) found.push_back(button);
        if (auto* toggle = object->GetComponent<engine::Toggle>()) found.push_back(toggle);
    }
    return found;
}

class UiClickTest : public SceneFixture {};

TEST_F(UiClickTest, EveryButtonAndToggleOfTheSceneAnswersAPressWithOneClick) {
    returningPlayerOn(holdfast::ThemeEnum::Valley);
    build();
    begin();
    const std::vector<engine::Selectable*> widgets = pressables(*scene);
    ASSERT_GT(widgets.size(), 30u);
    for (engine::Selectable* widget : widgets) {
        // The sound switch is silent when it turns effects off, so every press starts with them on.
        if (!Params::sound) Params::Instance->ChangeSound(true);
        const auto before = sounds().size();
        widget->performClick();
        const auto after = sounds();
        const auto clicks = std::count(after.begin() + static_cast<std::ptrdiff_t>(before), after.end(),
                                       std::string("UICLICK"));
        EXPECT_EQ(clicks, Params::sound ? 1 : 0) << widget->object().name;
    }
}

}  // namespace
}  // namespace contenttest
