# The browser build finds its libraries in the prefix tools/web/build-deps.sh builds (CMAKE_PREFIX_PATH
# and CMAKE_FIND_ROOT_PATH name it). Their static installs need four adjustments before the project's
# find_package calls see the same targets as on the desktop.

# SDL2_image's config asks for libpng even with its built-in PNG reader: an empty target satisfies it.
add_library(PNG::PNG INTERFACE IMPORTED)

# libbson's targets name Threads::Threads without looking for it.
find_package(Threads REQUIRED)

# nlohmann_json is header-only and comes from the Debian package; the find root reaches only the prefix,
# so its config and headers are copied into a folder of the build tree that the root includes. (Pointing
# at /usr would put the host's system headers on the include path.)
set(SPARKROLL_WEB_HOST_ROOT ${CMAKE_BINARY_DIR}/host-headers)
file(COPY /usr/share/cmake/nlohmann_json DESTINATION ${SPARKROLL_WEB_HOST_ROOT}/share/cmake)
file(COPY /usr/include/nlohmann DESTINATION ${SPARKROLL_WEB_HOST_ROOT}/include)
list(APPEND CMAKE_FIND_ROOT_PATH ${SPARKROLL_WEB_HOST_ROOT})
list(APPEND CMAKE_PREFIX_PATH ${SPARKROLL_WEB_HOST_ROOT})

# Static installs export only the -static targets: the plain names the project links become aliases.
macro(sparkroll_static_alias package)
  find_package(${package} REQUIRED)
  if(NOT TARGET ${package}::${package})
    add_library(${package}::${package} INTERFACE IMPORTED)
    target_link_libraries(${package}::${package} INTERFACE ${package}::${package}-static)
  endif()
endmacro()
sparkroll_static_alias(SDL2_image)
sparkroll_static_alias(SDL2_ttf)
sparkroll_static_alias(SDL2_mixer)
