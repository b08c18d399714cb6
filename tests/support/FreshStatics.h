#pragma once

#include "content/GameHost.h"

namespace gametest {

// Every process-wide static at its program-start value while a test builds its scene, and again
// once the scene is gone: a fixture declares it before its host, so it outlives the scene.
class FreshStatics {
public:
    FreshStatics() { holdfast::GameHost::resetStatics(); }
    ~FreshStatics() { holdfast::GameHost::resetStatics(); }
    FreshStatics(const FreshStatics&) = delete;
    FreshStatics& operator=(const FreshStatics&) = delete;
};

}  // namespace gametest
