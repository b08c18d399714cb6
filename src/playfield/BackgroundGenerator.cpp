#include "playfield/BackgroundGenerator.h"

#include "platform/SceneObject.h"

namespace holdfast {

void BackgroundGenerator::Start() {
    StartPos = object().localPosition;
}

bool BackgroundGenerator::HasBackground() const {
    return totalParts > 0;
}

void BackgroundGenerator::OnThemeChange(ThemeEnum newTheme) {
    calls.push_back("OnThemeChange " + std::string(toString(newTheme)));
    object().localPosition = StartPos;
    count = 0;
    Theme = newTheme;
    totalParts = templateCounts.at(static_cast<std::size_t>(newTheme));
}

void BackgroundGenerator::Next() {
    calls.push_back("Next");
    ++count;
}

void BackgroundGenerator::Reset() {
    calls.push_back("Reset");
    object().localPosition = StartPos;
    count = BackgroundsOnStart;
}

const engine::OperationTable& BackgroundGenerator::operations() const {
    static const engine::OperationTable table = [] {
        engine::OperationTable built = engine::OperationsOf<BackgroundGenerator>()
                                           .op("Next", &BackgroundGenerator::Next)
                                           .op("Reset", &BackgroundGenerator::Reset);
        // The world comes by number from a binding.
        built.addOperation("OnThemeChange", [](engine::Component& c, const engine::Argument& argument) {
            static_cast<BackgroundGenerator&>(c).OnThemeChange(
                static_cast<ThemeEnum>(engine::argumentAs<int>(argument)));
        });
        return built;
    }();
    return table;
}

}  // namespace holdfast
