#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fault.h"

namespace engine {

class Scene;

// An object of the scene: name, tag, active flag, place in the hierarchy, transform and components.
// Objects are owned by the scene; hierarchy links are plain pointers kept in step by the scene.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, bool isTemplate);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Paths of names are resolved once and kept (animation curves): rename an object with rename(),
    // which tells the scene, rather than by writing the name.
    std::string name;
    std::string tag;
    void rename(std::string newName);

    Scene& scene() const { return *scene_; }
    // Templates are the prefabs that content builds to be copied; they get no hooks and are never hit.
    bool isTemplate() const { return isTemplate_; }
    bool isDestroyed() const { return destroyed_; }
    // Rises with every object the scene makes: objects() is in this order.
    std::uint64_t serial() const { return serial_; }

    // Activation.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject& GetChild(std::size_t index) const;
    const std::vector<SceneObject*>& children() const { return children_; }
    void DetachChildren();
    // A descendant by a slash-separated path of names ("Panel/Title"), or null.
    SceneObject* Find(std::string_view path) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Transform: local placement relative to the parent; world placement derived from it. The
    // derived values are kept and made again only when a local value up the chain has changed.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    // The inverse of worldMatrix(): world space into this object's own space.
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    // Changes whenever the world placement is derived again: what was worked out from it may be kept
    // while this stays.
    std::uint64_t placementStamp() const { return placement().stamp; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    // The first component that is a T, or null. The UI and the game ask the same objects for the
    // same classes every frame: each answer is kept until this object's components change.
    template <class T>
    T* GetComponent() const {
        const void* type = &foundTypeKey<T>;
        for (const FoundComponent& found : found_)
            if (found.type == type) return static_cast<T*>(found.component);
        T* typed = nullptr;
        for (const auto& c : components_)
            if ((typed = dynamic_cast<T*>(c.get())) != nullptr) break;
        found_.push_back(FoundComponent{type, typed});
        return typed;
    }
    // The component, or a fault naming what is missing.
    template <class T>
    T& RequireComponent() const {
        if (T* found = GetComponent<T>()) return *found;
        throw Fault("object '" + name + "' has no " + std::string(typeid(T).name()) + " component");
    }
    // Depth-first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (SceneObject* child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collect(found, includeInactive);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that has it.
    void SendMessage(std::string_view operation, const Argument& argument = {});

private:
    friend class Scene;
    // What the world placement was last derived from, and the result.
    struct Placement {
        std::uint64_t stamp = 0;  // unique across the scene per derivation; 0 before the first
        std::uint64_t parentStamp = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 local{1.0f};
        glm::mat4 world{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 worldScale{1.0f};
        glm::mat4 worldToLocal{1.0f};
        bool inverseKnown = false;
        std::uint64_t checkedInHold = 0;  // the scene's hold span in which this was last checked
    };

    // One address per class asked for by GetComponent, standing for that class in found_.
    template <class T>
    static constexpr char foundTypeKey = 0;
    struct FoundComponent {
        const void* type;
        void* component;  // a T* for the class of type, or null
    };
    // Called on every change to components_.
    void componentsChanged() { found_.clear(); }

    void attach(std::unique_ptr<Component> component);
    void refreshActivation();
    void changeActivation(bool wasActive);
    bool localPlacementChanged() const;
    const Placement& placement() const;
    template <class T>
    void collect(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        for (SceneObject* child : children_) child->collect(found, includeInactive);
    }

    Scene* scene_;
    std::uint64_t serial_ = 0;
    bool isTemplate_;
    bool active_ = true;
    // Tells each component whether this object is live, not a template and active in the hierarchy.
    void refreshComponentsRunning();
    bool activeInHierarchy_ = true;  // kept in step with the flags up the chain
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<FoundComponent> found_;
    mutable Placement placement_;
};

}  // namespace engine
