/*
 * Writes the caption and the version into the label once, at Start, which faults if no label is
 * set.
 */
#include "localisation/Version.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/ui/Label.h"

#ifndef HOLDFAST_VERSION
#define HOLDFAST_VERSION "unknown"
#endif

namespace holdfast {

std::string Version::versionString() const {
    const engine::Application* application = scene().services().application;
    // An empty version from the application counts as none, so the label falls back to the build's
    // macro.
    if (application != nullptr && !application->version().empty()) return application->version();
    return HOLDFAST_VERSION;
}

void Version::Start() {
    if (TM == nullptr)
        throw engine::Fault("object '" + object().name + "' has no label to show the version on");
    TM->text = Caption + versionString();
}

void Version::remap(const engine::CloneMap& map) {
    // Replaces the pointer with the map's counterpart for it.
    TM = map.map(TM);
}

}  // namespace holdfast
