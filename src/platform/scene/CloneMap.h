#pragma once

#include <unordered_map>

namespace engine {

class Component;
class SceneObject;

// Originals to copies, for one instantiation: lets components re-point their references.
class CloneMap {
public:
    void add(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
    void add(const Component* original, Component* copy) { components_[original] = copy; }

    // The copy of an object inside the copied tree, or the original when it lies outside it.
    SceneObject* map(SceneObject* original) const {
        const auto it = objects_.find(original);
        return it == objects_.end() ? original : it->second;
    }
    template <class T>
    T* map(T* original) const {
        const auto it = components_.find(original);
        return it == components_.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
