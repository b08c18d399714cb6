#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace engine {
class Label;
}

namespace holdfast {

// Fills a label with "Version: " and the version of this build when the scene starts.
struct Version : engine::ComponentOf<Version> {
    static constexpr const char* TypeName = "Version";
    static constexpr const char* Caption = "Version: ";

    engine::Label* TM = nullptr;  // the label to fill, set in the scene

    // The application's version as the platform reports it, else the one the build was made with.
    std::string versionString() const;

    void Start() override;
    void remap(const engine::CloneMap& map) override;
};

}  // namespace holdfast
