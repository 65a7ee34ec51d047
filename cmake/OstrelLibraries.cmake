# Imported targets for the Debian packages the engine links against. The build
# reads this file (OstrelDependencies.cmake) and so does the installed package
# (OstrelConfig.cmake): a program built on the installed engine finds the same
# libraries under the same target names, which the exported engine targets
# name. Every step may run more than once in one project.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FTGL REQUIRED IMPORTED_TARGET ftgl)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(DEVIL REQUIRED IMPORTED_TARGET IL ILU)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)

# lib3ds ships no pkg-config file.
if(NOT TARGET lib3ds::lib3ds)
  find_library(LIB3DS_LIBRARY NAMES 3ds REQUIRED)
  find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h REQUIRED)
  add_library(lib3ds::lib3ds UNKNOWN IMPORTED)
  set_target_properties(lib3ds::lib3ds PROPERTIES
    IMPORTED_LOCATION ${LIB3DS_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${LIB3DS_INCLUDE_DIR})
endif()
