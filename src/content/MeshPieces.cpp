/*
 * Turns a look described by content into a scene object with a mesh renderer: create makes and
 * places the object, then passes it to draw, which can also dress an object placed elsewhere.
 */
#include "content/MeshPieces.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace holdfast {

engine::SceneObject& MeshPieces::create(engine::Scene& scene, const std::string& name,
                                        engine::SceneObject& parent, const MeshLook& look, glm::vec4 color) {
    engine::SceneObject& object = scene.CreateObject(name, &parent);
    object.localPosition = look.position;
    // The look's angles are in degrees and glm takes radians, so 90 becomes about 1.571 before the
    // quaternion is built.
    object.localRotation = glm::quat(glm::radians(look.rotation));
    object.localScale = look.scale;
    draw(object, look, color);
    return object;
}

engine::MeshRenderer& MeshPieces::draw(engine::SceneObject& object, const MeshLook& look, glm::vec4 color) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.shape = look.shape;
    renderer.model = look.model;
    renderer.cornerRadius = look.cornerRadius;
    renderer.emissive = look.emissive;
    renderer.color = color;
    return renderer;
}

}  // namespace holdfast
