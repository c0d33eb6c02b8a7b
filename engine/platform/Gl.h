#pragma once
// OpenGL for the platform and the renderer. On desktops libepoxy resolves the functions of
// whichever context was made (OpenGL 3.3 core or OpenGL ES 3.0); in the browser the functions
// are WebGL 2's, which is OpenGL ES 3.0.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

/// Whether the current context is desktop OpenGL rather than OpenGL ES.
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The current context's version as major * 10 + minor.
int glContextVersion();

}  // namespace engine
