#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A programming fault (missing object, clip or component, index out of range). The engine catches it
// around every callback, logs one line and carries on with the next callback.
class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
