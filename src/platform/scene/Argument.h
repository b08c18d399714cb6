#pragma once

#include <string>
#include <variant>

namespace engine {

class SceneObject;

// The one optional argument a named operation, routine or binding carries.
using Argument = std::variant<std::monostate, bool, int, float, std::string, SceneObject*>;

// A short readable form for fault lines and automation output.
std::string describe(const Argument& argument);

}  // namespace engine
