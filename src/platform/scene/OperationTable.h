#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Argument.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Routine.h"

namespace engine {

class Component;

// Converts a bound argument to the parameter an operation takes; a mismatch is a fault.
template <class P>
P argumentAs(const Argument& argument) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
    }
    if constexpr (std::is_same_v<T, int>) {
        if (const bool* b = std::get_if<bool>(&argument)) return *b ? 1 : 0;
    }
    if (const T* value = std::get_if<T>(&argument)) return *value;
    throw Fault("argument " + describe(argument) + " does not fit the operation");
}

// The names by which the scene, animations, scheduled calls and routines reach a component class.
class OperationTable {
public:
    using Operation = std::function<void(Component&, const Argument&)>;
    using RoutineFactory = std::function<Routine(Component&, const Argument&)>;

    const Operation* findOperation(std::string_view name) const;
    const RoutineFactory* findRoutine(std::string_view name) const;
    void addOperation(std::string name, Operation operation);
    void addRoutine(std::string name, RoutineFactory factory);
    // Copies in a base class's names so a derived component answers to both.
    void inherit(const OperationTable& base);

private:
    std::map<std::string, Operation, std::less<>> operations_;
    std::map<std::string, RoutineFactory, std::less<>> routines_;
};

// Builds the table of component class T from its member functions (at most one parameter each).
template <class T>
class OperationsOf {
public:
    template <class R, class... P>
    OperationsOf& op(std::string name, R (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "named operations take at most one argument");
        table_.addOperation(std::move(name), [fn](Component& c, const Argument& a) {
            T& self = static_cast<T&>(c);
            if constexpr (sizeof...(P) == 0) {
                (void)a;
                (self.*fn)();
            } else {
                (self.*fn)(argumentAs<P...>(a));
            }
        });
        return *this;
    }

    template <class... P>
    OperationsOf& routine(std::string name, Routine (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "routines take at most one argument");
        table_.addRoutine(std::move(name), [fn](Component& c, const Argument& a) -> Routine {
            T& self = static_cast<T&>(c);
            if constexpr (sizeof...(P) == 0) {
                (void)a;
                return (self.*fn)();
            } else {
                return (self.*fn)(argumentAs<P...>(a));
            }
        });
        return *this;
    }

    OperationsOf& inherit(const OperationTable& base) {
        table_.inherit(base);
        return *this;
    }

    operator OperationTable() const { return table_; }

private:
    OperationTable table_;
};

}  // namespace engine
