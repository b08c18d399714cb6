#include "localisation/Version.h"

#include "platform/Application.h"
#include "platform/CloneMap.h"
#include "platform/Fault.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

#ifndef HOLDFAST_VERSION
#define HOLDFAST_VERSION "unknown"
#endif

namespace holdfast {

std::string Version::versionString() const {
    const engine::Application* application = scene().services().application;
    if (application != nullptr && !application->version().empty()) return application->version();
    return HOLDFAST_VERSION;
}

void Version::Start() {
    if (TM == nullptr)
        throw engine::Fault("object '" + object().name + "' has no label to show the version on");
    TM->text = Caption + versionString();
}

void Version::remap(const engine::CloneMap& map) {
    TM = map.map(TM);
}

}  // namespace holdfast
