#pragma once
// In the browser GL is WebGL 2, reached through Emscripten's OpenGL ES 3.0 functions: no loader is
// needed. The two questions the window asks its loader are answered here.
#include <GLES3/gl3.h>

#include <cstdio>

// The context's version as the loader counts it (30 for 3.0); WebGL 2 reports "OpenGL ES 3.0 ...".
inline int epoxy_gl_version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

inline bool epoxy_is_desktop_gl() { return false; }
