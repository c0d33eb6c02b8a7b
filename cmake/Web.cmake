# The browser build (emscripten, the `web` preset): the libraries scripts/install-web-deps built
# into FURROW_WEB_PREFIX, the header-only ones it linked in there, and the flags every target
# shares. The game runs twice from it: test programs and automation under node, and the page.
if(FURROW_WEB_PREFIX STREQUAL "" OR NOT EXISTS "${FURROW_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The web build links the libraries that scripts/install-web-deps builds. Run\n"
                      "  export FURROW_WEB_PREFIX=$(scripts/install-web-deps)\n"
                      "then configure again (scripts/test and scripts/play --web do both).")
endif()
# Ahead of the toolchain's own root, whose SDL2 package would download its port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${FURROW_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${FURROW_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${FURROW_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The game reports bad files and arguments with exceptions; wasm has native exception handling.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's standard library only has the coroutine TS header (see engine/core/Coroutine.h),
# and clang says so at every coroutine; the code itself is standard C++20.
target_compile_options(furrow_warnings INTERFACE -Wno-deprecated-experimental-coroutine)

# Header-only libraries (glm, nlohmann-json, CLI11, stb) sit in the prefix under their own names,
# so the host's C library headers never reach the wasm compiler.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${FURROW_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${FURROW_WEB_PREFIX}/include")

# node runs the test programs and the headless game on the host's files. Node 18 and 20 would
# otherwise load the wasm with fetch(), which cannot read a file path. Node has no GL, but the
# renderer's WebGL 2 calls (3D textures, read buffers) must still link.
set(FURROW_NODE_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sMAX_WEBGL_VERSION=2)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_JS_EXECUTABLE};--no-experimental-fetch" CACHE STRING "" FORCE)
# The linker's optimising passes are node scripts that need Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
