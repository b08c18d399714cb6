#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "content/ContentData.h"

namespace engine {
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

// Puts the shapes content describes into the scene: one object per piece, placed and coloured.
class MeshPieces {
public:
    // A new object under parent, placed as the look says, drawn in colour.
    static engine::SceneObject& create(engine::Scene& scene, const std::string& name,
                                       engine::SceneObject& parent, const MeshLook& look, glm::vec4 color);
    // The look's renderer on an existing object (its placement untouched).
    static engine::MeshRenderer& draw(engine::SceneObject& object, const MeshLook& look, glm::vec4 color);
};

}  // namespace holdfast
