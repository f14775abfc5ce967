# The install fixture: a fresh `cmake --install --strip` of BUILD_DIR into PREFIX, as a player or a
# packager would run it. Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P InstallIntoPrefix.cmake
if(NOT BUILD_DIR OR NOT PREFIX)
  message(FATAL_ERROR "InstallIntoPrefix.cmake needs -DBUILD_DIR=... and -DPREFIX=...")
endif()
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
  COMMAND_ERROR_IS_FATAL ANY)
