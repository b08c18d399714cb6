/*
 * Converts tile edge values to names and back through two tables, switches a tile's lead strips
 * and reports the tile as JSON. The name functions share two templates that use an enumerator's
 * number as table index, so tables and enums must change together.
 */
#include "playfield/BackgroundPart.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"

namespace holdfast {

namespace {

// The order must follow the enumerators' numbers. The tables differ: "Right" is index 3 for roads
// but 2 for water.
constexpr std::array<std::string_view, 4> RoadNames{"NoRoad", "Left", "Middle", "Right"};
constexpr std::array<std::string_view, 3> WaterNames{"NoWater", "Left", "Right"};

template <class Enum, std::size_t N>
std::string_view nameIn(const std::array<std::string_view, N>& names, Enum value) {
    // A negative value wraps to a huge index, so the single upper check catches it too and yields
    // "?".
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("?");
}

template <class Enum, std::size_t N>
std::optional<Enum> valueIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    // An unknown name, "?" included, gives no value rather than a default edge.
    return std::nullopt;
}

}  // namespace

void BackgroundPart::showLeads(bool isFirst, bool isLast) {
    // A tile without such a child is left as it is, so either strip is optional.
    if (engine::SceneObject* lead = object().Find(LeadInName)) lead->SetActive(isFirst);
    if (engine::SceneObject* lead = object().Find(LeadOutName)) lead->SetActive(isLast);
}

nlohmann::json BackgroundPart::snapshot() const {
    const glm::vec3 at = object().localPosition;
    return {{"name", object().name},
            {"isRotated", isRotated},
            {"RoadStart", std::string(nameOf(RoadStart))},
            {"WaterStart", std::string(nameOf(WaterStart))},
            {"RoadEnd", std::string(nameOf(RoadEnd))},
            {"WaterEnd", std::string(nameOf(WaterEnd))},
            {"localPosition", {at.x, at.y, at.z}}};
}

std::string_view BackgroundPart::nameOf(RoadStateEnum road) {
    return nameIn(RoadNames, road);
}

std::string_view BackgroundPart::nameOf(WaterStateEnum water) {
    return nameIn(WaterNames, water);
}

std::optional<RoadStateEnum> BackgroundPart::roadNamed(std::string_view name) {
    return valueIn<RoadStateEnum>(RoadNames, name);
}

std::optional<WaterStateEnum> BackgroundPart::waterNamed(std::string_view name) {
    return valueIn<WaterStateEnum>(WaterNames, name);
}

}  // namespace holdfast
