#pragma once

namespace engine {

// The flavour of OpenGL a context speaks: OpenGL ES 3.0 (phones, and Mesa's default here) or desktop
// OpenGL 3.3 core, the fallback where no ES context can be made. Shaders are written once for both.
enum class GlApi { Es30, Core33 };

}  // namespace engine
