#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/BlockPool.h"
#include "platform/scene/OperationTable.h"

namespace engine {

class CloneMap;
class Scene;
class SceneObject;

// A behaviour attached to a scene object. The engine calls the hooks; other code reaches a
// component's named operations, scheduled calls and routines through the methods below.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();
    // Components live in the block pool, close to one another (BlockPool).
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::release(block, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    // Called once when the object is created or instantiated, after the scene has filled its fields.
    virtual void OnCreate() {}
    // Called once before the first frame in which the component is active.
    virtual void Start() {}
    // Called every frame while active.
    virtual void Update() {}
    // Called every fixed step (0.02 s of game time) while active.
    virtual void FixedUpdate() {}
    // Called when the object becomes active in the hierarchy (not at creation).
    virtual void OnActivate() {}
    // Called when the object stops being active in the hierarchy; its routines are already stopped.
    virtual void OnDeactivate() {}
    // Called once just before the component is destroyed.
    virtual void OnDestroy() {}
    // Animators advance after the routines each frame, even while inactive they keep their state.
    virtual bool wantsAnimation() const { return false; }
    // An animation that does nothing at all while the component is not active: the scene then
    // skips it without the call (most of a scene's animators are on hidden objects).
    virtual bool animatesOnlyWhileActive() const { return false; }
    virtual void Animate(float delta) { (void)delta; }
    // Pointer rays test only the components that say they can be hit (box colliders).
    virtual bool isRaycastTarget() const { return false; }
    // Modal panels cover what is drawn beneath them and the playfield (ModalPanel).
    virtual bool isModal() const { return false; }
    // Canvases root the UI trees that are laid out, drawn and hit by the pointer (Canvas).
    virtual bool isCanvas() const { return false; }
    // Input handlers run right after the pointer is sampled, before start hooks and updates, while active.
    virtual bool wantsInput() const { return false; }
    virtual void ProcessInput() {}

    // The per-frame hooks a class overrides, as FrameHook bits; the frame loop calls only these.
    enum FrameHook : unsigned { UpdateHook = 1u, FixedUpdateHook = 2u };
    virtual unsigned frameHooks() const { return UpdateHook | FixedUpdateHook; }
    // Runs a frame hook over list[first, last), a stretch of the scene's list whose components are
    // all exactly of one class, calling the class's own hook directly rather than through each
    // component's virtual one.
    using HookRun = void (*)(const std::vector<Component*>& list, std::size_t first, std::size_t last);
    // This component's class's runs (ComponentOf), or null: then each is called through its virtual hook.
    virtual HookRun updateRun() const { return nullptr; }
    virtual HookRun fixedUpdateRun() const { return nullptr; }

    // The class name shown in fault lines and automation output.
    virtual std::string_view typeName() const = 0;
    // The named operations and routines of this class.
    virtual const OperationTable& operations() const;
    // A copy for instantiation; references into the copied hierarchy are fixed up by remap.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Re-points references to objects or components of a copied template at their copies.
    virtual void remap(const CloneMap&) {}
    // Animation clips key component values by name ("fillAmount", "color.a" …). Whether a name is
    // taken depends on the name alone: an animator remembers who took it. A value kept as a plain
    // number is named by its field, which an animator then writes straight to every frame.
    virtual float* animatedField(std::string_view property) {
        (void)property;
        return nullptr;
    }
    // Sets a named value; false if unknown. Overridden only for values that are not a plain number.
    virtual bool setAnimatedValue(std::string_view property, float value) {
        float* field = animatedField(property);
        if (field == nullptr) return false;
        *field = value;
        return true;
    }

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    // Enabled, not destroyed and its object active in the hierarchy (asked for every hook of every
    // frame, so the object's part is kept here by the object).
    bool isActive() const { return enabled && !destroyed_ && objectRunning_; }
    bool isDestroyed() const { return destroyed_; }  // marked by Scene::Destroy, removed at the frame's end

    // Named operations.
    bool hasOperation(std::string_view name) const;
    void call(std::string_view name, const Argument& argument = {});

    // Delayed and repeating calls by name.
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float period);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Timed routines by name; a routine runs at once up to its first wait.
    void StartCoroutine(const std::string& name, const Argument& argument = {});
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // A token that expires when the component is destroyed, for listeners held weakly.
    std::weak_ptr<void> lifetime() const { return life_; }

    bool enabled = true;  // a disabled component gets no hooks, as if its object were inactive

protected:
    // Whether the frame hooks (Update, FixedUpdate) run: started and active.
    bool runsFrameHooks() const { return started_ && isActive(); }
    // Logs a fault raised in one of this component's hooks, as the scene logs every guarded hook.
    void reportHookFault(std::string_view hook, const std::exception& fault) const;

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool objectRunning_ = false;  // the object is live, not a template and active in the hierarchy
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

namespace hooks {
// Whether T plainly keeps the engine's empty hook; an override the engine cannot see counts as one.
template <class T>
constexpr bool keepsEmptyUpdate() {
    if constexpr (requires { &T::Update; })
        return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return false;
}
template <class T>
constexpr bool keepsEmptyFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return false;
}
}  // namespace hooks

// Supplies clone(), typeName() and frameHooks() for a component class T derived (directly or not)
// from Base.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    std::string_view typeName() const override { return T::TypeName; }
    unsigned frameHooks() const override {
        return (hooks::keepsEmptyUpdate<T>() ? 0u : Component::UpdateHook) |
               (hooks::keepsEmptyFixedUpdate<T>() ? 0u : Component::FixedUpdateHook);
    }
    // A class derived from T without a ComponentOf of its own may override the hooks again, so
    // only components of exactly T take T's runs.
    Component::HookRun updateRun() const override {
        if constexpr (requires(T & self) { self.T::Update(); })
            if (typeid(*this) == typeid(T)) return &runUpdates;
        return nullptr;
    }
    Component::HookRun fixedUpdateRun() const override {
        if constexpr (requires(T & self) { self.T::FixedUpdate(); })
            if (typeid(*this) == typeid(T)) return &runFixedUpdates;
        return nullptr;
    }

private:
    static void runUpdates(const std::vector<Component*>& list, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            T& self = static_cast<T&>(*list[i]);
            if (!self.runsFrameHooks()) continue;
            try {
                self.T::Update();
            } catch (const std::exception& fault) {
                self.reportHookFault("Update", fault);
            }
        }
    }
    static void runFixedUpdates(const std::vector<Component*>& list, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            T& self = static_cast<T&>(*list[i]);
            if (!self.runsFrameHooks()) continue;
            try {
                self.T::FixedUpdate();
            } catch (const std::exception& fault) {
                self.reportHookFault("FixedUpdate", fault);
            }
        }
    }
};

// A live reference to a component that turns null once the component is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* component)
        : component_(component), life_(component ? component->lifetime() : std::weak_ptr<void>{}) {}
    T* get() const { return life_.expired() ? nullptr : component_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* component_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
