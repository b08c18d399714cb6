/*
 * Keeps the object tree consistent: parent links, activation and world placement. Local values may
 * be written at any time without notice; placement() compares them with the copy it last used and
 * derives the world matrices again only when they or the parent's placement changed. Activation is
 * handled in two steps: refreshActivation first updates the stored flags through the subtree, then
 * changeActivation calls the hooks, so a hook sees flags that are already settled. Changes to
 * links and names also move the scene's hierarchy stamp, on which remembered lookups depend.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Compared bit for bit: a zero that changes sign is a change, a NaN written again is none. The
// differences are gathered without a branch: asked of every object up the chain for each lookup.
template <class Value>
std::uint32_t differingBits(const Value& a, const Value& b) {
    using Words = std::array<std::uint32_t, sizeof(Value) / sizeof(std::uint32_t)>;
    // Holds only for types whose size is a multiple of four bytes; for others the division would
    // round down and lose the tail.
    static_assert(sizeof(Words) == sizeof(Value));
    const Words left = std::bit_cast<Words>(a);
    const Words right = std::bit_cast<Words>(b);
    std::uint32_t differing = 0;
    // Equal words XOR to zero, so the result is zero only if every word matches; 0.0f against
    // -0.0f leaves the sign bit set.
    for (std::size_t i = 0; i < left.size(); ++i) differing |= left[i] ^ right[i];
    return differing;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), scene_(&scene), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::rename(std::string newName) {
    name = std::move(newName);
    // Path lookups match on names, so a rename has to move the stamp just as a new parent does.
    scene_->noteHierarchyChange();
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    // Read before the switch changes, because changeActivation compares the two states. Under an
    // inactive parent both are false, so active_ changes but no hook runs.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    refreshActivation();
    changeActivation(wasActive);
}

void SceneObject::refreshActivation() {
    // Uses the parent's stored flag, so a parent must be refreshed before its children, as the
    // recursion below does.
    const bool active = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // the subtree below is already in step
    activeInHierarchy_ = active;
    refreshComponentsRunning();
    if (active) scene_->noteStartChance();
    for (SceneObject* child : children_) child->refreshActivation();
}

void SceneObject::changeActivation(bool wasActive) {
    const bool isActive = activeInHierarchy();
    // Before begin no creation hook has run, and components of templates get no hooks, so in both
    // cases only the flags change.
    if (wasActive == isActive || isTemplate_ || !scene_->begun()) return;
    // Walk the subtree whose effective activation flipped: children that are inactive themselves stay put.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        for (auto& component : object->components_) {
            Component* c = component.get();
            if (!isActive) {
                // Routines end before the hook, so OnDeactivate does not find old ones still
                // pending.
                c->StopAllCoroutines();
                scene_->guarded(c, "OnDeactivate", [c] { c->OnDeactivate(); });
            } else if (c->created_) {
                scene_->guarded(c, "OnActivate", [c] { c->OnActivate(); });
            }
        }
        for (SceneObject* child : object->children_)
            if (child->active_) stack.push_back(child);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // Checked before anything is touched, so the throw leaves the tree as it was. A loop of
    // parents would also keep the walks up the chain from ending.
    if (parent && (parent == this || parent->isDescendantOf(*this)))
        throw Fault("object '" + name + "' cannot become a child of its own descendant");
    // Read before the links change, since these values come from the old parent's placement.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    scene_->noteHierarchyChange();
    refreshActivation();
    if (keepWorldPlacement) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // Scales divide axis by axis: a world scale of 6 under a parent scale of 2 gives a local
        // scale of 3.
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale = worldScale / parentScale;
    }
    // Comes last, so the hooks see the new parent and, if it was kept, the restored placement.
    changeActivation(wasActive);
}

SceneObject& SceneObject::GetChild(std::size_t index) const {
    if (index >= children_.size())
        throw Fault("object '" + name + "' has no child " + std::to_string(index) + " (it has " +
                    std::to_string(children_.size()) + ")");
    return *children_[index];
}

// SetParent removes each child from children_, so the loop works on the shrinking list instead of
// iterating over it.
void SceneObject::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// For "Arm/Hand" this takes the first child named Arm, then looks for Hand among its direct
// children. It does not go back to try a second Arm. An empty path gives this object, and a
// missing part gives null.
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

// An object is not its own descendant, which is why SetParent tests for that case separately.
bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

glm::mat4 SceneObject::localMatrix() const {
    return placement().local;
}

glm::mat4 SceneObject::worldMatrix() const {
    return placement().world;
}

glm::mat4 SceneObject::worldToLocalMatrix() const {
    const Placement& p = placement();
    // The inverse is worked out on first demand and kept until placement() derives a new world
    // matrix and clears the flag.
    if (!p.inverseKnown) {
        placement_.worldToLocal = glm::inverse(p.world);
        placement_.inverseKnown = true;
    }
    return placement_.worldToLocal;
}

bool SceneObject::localPlacementChanged() const {
    return (differingBits(placement_.position, localPosition) |
            differingBits(placement_.rotation, localRotation) |
            differingBits(placement_.scale, localScale)) != 0;
}

// Derives again only what a change of this object's local values or of its parent's world placement
// made stale; the parent's stamp says whether its placement is still the one this was derived from.
const SceneObject::Placement& SceneObject::placement() const {
    Placement& p = placement_;
    const std::uint64_t hold = scene_->placementHoldSpan();
    if (hold != 0 && p.checkedInHold == hold) return p;  // nothing has moved since it was checked
    // Outside a hold this stores 0, which no hold uses as its span, so the next hold checks the
    // object afresh.
    p.checkedInHold = hold;
    // Recurses to the root first, so the parent's stamp is current before it is compared.
    const Placement* up = parent_ ? &parent_->placement() : nullptr;
    const std::uint64_t parentStamp = up ? up->stamp : 0;
    // Stamps start at 1, so 0 means never derived here, and no parent in parentStamp.
    const bool localChanged = p.stamp == 0 || localPlacementChanged();
    if (!localChanged && p.parentStamp == parentStamp) return p;
    if (localChanged) {
        p.position = localPosition;
        p.rotation = localRotation;
        p.scale = localScale;
        // Applied from right to left: a point is scaled, then rotated, then moved.
        p.local = glm::scale(glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation),
                             localScale);
    }
    p.world = up ? up->world * p.local : p.local;
    p.worldRotation = up ? up->worldRotation * localRotation : localRotation;
    p.worldScale = up ? up->worldScale * localScale : localScale;
    p.inverseKnown = false;
    p.parentStamp = parentStamp;
    // Stamps are unique within the scene. If the parent moves and its stamp goes from 5 to 7, a
    // child still holding 5 derives its world values again but keeps its local matrix; a change of
    // parent shows up in the same way.
    p.stamp = scene_->nextPlacementStamp();
    return p;
}

glm::vec3 SceneObject::position() const {
    // Needs only the parent's matrix, so this object's own placement is not derived.
    return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void SceneObject::setPosition(const glm::vec3& world) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    localPosition = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat SceneObject::rotation() const {
    return placement().worldRotation;
}

void SceneObject::setRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse has to stand on the left.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 SceneObject::lossyScale() const {
    return placement().worldScale;
}

// Must run whenever one of these three inputs or the component list changes, as the components
// hold only a copy of the result.
void SceneObject::refreshComponentsRunning() {
    const bool running = !isTemplate_ && !destroyed_ && activeInHierarchy_;
    for (auto& component : components_) component->objectRunning_ = running;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    component->objectRunning_ = !isTemplate_ && !destroyed_ && activeInHierarchy_;
    Component& ref = *component;
    components_.push_back(std::move(component));
    componentsChanged();
    // Comes after the owner is set and the component stored, because registering asks for the
    // object and may run OnCreate at once.
    scene_->registerComponent(ref);
}

void SceneObject::SendMessage(std::string_view operation, const Argument& argument) {
    // Goes by index because an operation may attach components, which then get the message too. A
    // fault in one is logged and the rest still receive it.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->hasOperation(operation)) continue;
        scene_->guarded(c, operation, [&] { c->call(operation, argument); });
    }
}

}  // namespace engine
