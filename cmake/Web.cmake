# The browser build (emscripten): the same targets as cmake/Dependencies.cmake, made
# from the libraries scripts/build-web.sh builds for wasm into TWINFALL_WEB_DEPS, and
# from Debian's header-only libraries. Every C++ file gets engine/core/StdCompat.h.
set(TWINFALL_WEB_DEPS "" CACHE PATH "Prefix of the wasm builds of SDL2, Bullet, FreeType and SQLite")
if(NOT EXISTS "${TWINFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TWINFALL_WEB_DEPS (${TWINFALL_WEB_DEPS}) holds no wasm libraries: run scripts/build-web.sh")
endif()

# -pthread: the game's worker threads (analytics uploader, back-end bootstrap) are Web
# Workers over shared memory; a small pool is started with the page, since the page's
# main thread cannot wait for a new worker to come up. The page needs cross-origin
# isolation for that (scripts/web/serve.js sends the two headers).
#
# -mtail-call: clang 14 hands a finished routine back to the one awaiting it through a
# guaranteed tail call, which wasm only has with this feature. Every other tail call
# stays off (-fno-optimize-sibling-calls): this backend frees the caller's frame before a
# tail call that takes a struct by value, while the callee still reads the struct's copy
# in that frame (a Vec3 argument came out as whatever the callee stored there next).
set(TWINFALL_WEB_COMPILE_OPTIONS -fexceptions -mtail-call -fno-optimize-sibling-calls -pthread
    -Wno-deprecated-experimental-coroutine)
add_compile_options(${TWINFALL_WEB_COMPILE_OPTIONS})
string(APPEND CMAKE_CXX_FLAGS " -include ${CMAKE_SOURCE_DIR}/engine/core/StdCompat.h")
add_link_options(-fexceptions -mtail-call -pthread -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1
                 -Wno-pthreads-mem-growth)

# Debian's header-only libraries, seen through a folder of their own: the host's
# /usr/include must not be on the wasm include path.
set(_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})
foreach(entry nlohmann tiny_gltf.h stb)
  if(NOT EXISTS ${_host_headers}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${_host_headers}/${entry} SYMBOLIC)
  endif()
endforeach()

function(_twinfall_web_lib name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${TWINFALL_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

_twinfall_web_lib(Threads::Threads)
_twinfall_web_lib(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${TWINFALL_WEB_DEPS}/include)
_twinfall_web_lib(nlohmann_json::nlohmann_json INCLUDES ${_host_headers})
_twinfall_web_lib(Freetype::Freetype LIBS libfreetype.a INCLUDES ${TWINFALL_WEB_DEPS}/include/freetype2)
# SDL's GL context goes through emscripten's EGL over WebGL.
_twinfall_web_lib(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${TWINFALL_WEB_DEPS}/include/SDL2 OPTIONS -lEGL -lGL)
_twinfall_web_lib(OpenAL::OpenAL OPTIONS -lopenal)
_twinfall_web_lib(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                  INCLUDES ${TWINFALL_WEB_DEPS}/include/bullet)
# The renderer takes WebGL 2 through emscripten's GLES 3 headers (engine/render/backend/GLHeader.h).
_twinfall_web_lib(PkgConfig::EPOXY OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
_twinfall_web_lib(PkgConfig::STB INCLUDES ${_host_headers}/stb)

# Natively the implementations of tinygltf and stb come in Debian's shared libraries;
# here one file compiles them from the same headers.
add_library(twinfall_web_header_libraries STATIC
  ${CMAKE_SOURCE_DIR}/engine/assets/backend/HeaderOnlyLibraries.cpp)
target_include_directories(twinfall_web_header_libraries PUBLIC ${_host_headers} ${_host_headers}/stb)
target_link_libraries(PkgConfig::STB INTERFACE twinfall_web_header_libraries)
add_library(TinyGLTF::TinyGLTF ALIAS twinfall_web_header_libraries)

# Programs run under node (the test suites, twinfall-node): real files, the process's
# environment, and an exit code.
set(TWINFALL_WEB_NODE_LINK_OPTIONS -sENVIRONMENT=node,worker -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-env.js")
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

if(TWINFALL_TESTS)
  # GoogleTest from Debian's sources, compiled for wasm; the tests run under node.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # (its CMake defines the GTest:: names)
  include(GoogleTest)
endif()
set(TWINFALL_BENCH OFF)
set(TWINFALL_TOOLS OFF)
