/*
 * Keeps an object's place in the scene tree: its parent and children, activation, local placement
 * and components. An object counts as active only if it and its ancestors all are, so SetActive
 * and SetParent note that state before a change and hand it to changeActivation, which calls the
 * components only when it flipped. World placement is not stored but worked out from the local
 * values up the parent chain on each request.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), scene_(&scene), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    changeActivation(wasActive);
}

void SceneObject::changeActivation(bool wasActive) {
    const bool isActive = activeInHierarchy();
    // Switching on a child of an inactive parent changes nothing effective, so it ends here.
    // Templates, and scenes that have not begun, get no callbacks.
    if (wasActive == isActive || isTemplate_ || !scene_->begun()) return;
    // Walk the subtree whose effective activation flipped: children that are inactive themselves stay put.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        for (auto& component : object->components_) {
            Component* c = component.get();
            if (!isActive) {
                c->StopAllCoroutines();
                scene_->guarded(c, "OnDeactivate", [c] { c->OnDeactivate(); });
            } else if (c->created_) {
                // Reached only by components already marked as created; the others are passed
                // over.
                scene_->guarded(c, "OnActivate", [c] { c->OnActivate(); });
            }
        }
        for (SceneObject* child : object->children_)
            if (child->active_) stack.push_back(child);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parent chain endless.
    if (parent && (parent == this || parent->isDescendantOf(*this)))
        throw Fault("object '" + name + "' cannot become a child of its own descendant");
    // World values depend on the parent chain, so they are read before the links change.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPlacement) {
        // These setters convert through the new parent, so they must follow the relinking.
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divided axis by axis: a world scale of 2 under a parent scale of 4 becomes a local 0.5.
        localScale = worldScale / parentScale;
    }
    // Comes last, so that callbacks see the new parent and placement.
    changeActivation(wasActive);
}

SceneObject& SceneObject::GetChild(std::size_t index) const {
    if (index >= children_.size())
        throw Fault("object '" + name + "' has no child " + std::to_string(index) + " (it has " +
                    std::to_string(children_.size()) + ")");
    return *children_[index];
}

// SetParent removes the child from children_, which is what ends the loop. Each child becomes a
// root and keeps its world placement.
void SceneObject::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// Follows the path one level of children per part: "Arm/Hand" takes the child Arm, then its child
// Hand. Gives null when a part has no match, this object for an empty path, and the first child in
// order when names repeat. Inactive children are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_)
            if (child->name == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Translation times rotation times scale, so a point is scaled first, then rotated, then moved.
glm::mat4 SceneObject::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 SceneObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 SceneObject::position() const {
    return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void SceneObject::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void SceneObject::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate below a rotated
// object whose parent is scaled unevenly.
glm::vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move, which leaves the pointer null; the component itself stays where it
    // is.
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->registerComponent(ref);
}

void SceneObject::SendMessage(std::string_view operation, const Argument& argument) {
    // Indexed, with the size read anew each time, because an operation may add components and make
    // the vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->hasOperation(operation)) continue;
        scene_->guarded(c, operation, [&] { c->call(operation, argument); });
    }
}

}  // namespace engine
