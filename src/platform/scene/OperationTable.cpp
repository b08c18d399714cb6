/*
 * Stores a class's operations and routines by name and formats arguments as text. Lookups return a
 * pointer into the table, or null for an unknown name.
 */
#include "platform/scene/OperationTable.h"

#include "platform/scene/SceneObject.h"

namespace engine {

std::string describe(const Argument& argument) {
    struct Describer {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // Prints six decimals, so 0.5 reads 0.500000.
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return '"' + s + '"'; }
        // Without this overload an object pointer would convert to bool and print as true or
        // false.
        std::string operator()(SceneObject* o) const { return o ? "object " + o->name : "null object"; }
    };
    return std::visit(Describer{}, argument);
}

const OperationTable::Operation* OperationTable::findOperation(std::string_view name) const {
    const auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

const OperationTable::RoutineFactory* OperationTable::findRoutine(std::string_view name) const {
    const auto it = routines_.find(name);
    return it == routines_.end() ? nullptr : &it->second;
}

// Adding a name again replaces its entry, including an inherited one.
void OperationTable::addOperation(std::string name, Operation operation) {
    operations_.insert_or_assign(std::move(name), std::move(operation));
}

void OperationTable::addRoutine(std::string name, RoutineFactory factory) {
    routines_.insert_or_assign(std::move(name), std::move(factory));
}

// Copies only names not yet present, so a class's own entries win whether they are added before or
// after this call. Between two bases, the one inherited first wins.
void OperationTable::inherit(const OperationTable& base) {
    for (const auto& [name, op] : base.operations_) operations_.try_emplace(name, op);
    for (const auto& [name, factory] : base.routines_) routines_.try_emplace(name, factory);
}

}  // namespace engine
