#include "engine/platform/Gl.h"

#include <cstdio>

namespace engine {

int glContextVersion() {
#ifdef __EMSCRIPTEN__
  // WebGL reports "OpenGL ES 3.0 (WebGL 2.0 ...)"; there is no loader to ask.
  int major = 0, minor = 0;
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine
