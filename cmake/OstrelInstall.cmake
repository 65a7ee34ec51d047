# The engine as a package for programs outside this repository:
# `cmake --install build --prefix P` puts the public headers under
# P/include/ostrel/<module>/, the libraries under P/lib, the CMake package
# (find_package(Ostrel) gives Ostrel::ostrel) under P/lib/cmake/Ostrel and
# ostrel.pc under P/lib/pkgconfig. Included by engine/CMakeLists.txt once the
# module libraries exist.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The banner's version; the demo has its own.
set(OSTREL_VERSION 0.5)

# In link order: each library before those it uses.
set(OSTREL_LIBRARIES
  ostrel_capture ostrel_model ostrel_font ostrel_light ostrel_physics ostrel_sound ostrel_core ostrel_platform ostrel_math)

# What an effect includes, and every header those include; the others (the
# library glue, file checks, the mixer's parts) stay inside the engine.
set(OSTREL_PUBLIC_HEADERS
  system/system.h
  graphics/graphics.h graphics/clock.h graphics/render_types.h
  texture/texture.h
  sound/sound.h sound/audio_layer.h
  model/mesh.h
  light/light.h
  font/font.h
  physics/physics.h physics/body.h physics/rigid_body_layer.h
  platform/platform.h platform/keys.h platform/interrupts.h
  math/scalar.h math/noise.h math/vector3.h math/color.h math/matrix3.h math/matrix4.h math/quaternion.h
  capture/capture.h)

# The public headers as installed, staged in the build tree at every build so
# that the in-tree examples compile against exactly what gets installed.
set(staged_include ${PROJECT_BINARY_DIR}/package/include)
list(TRANSFORM OSTREL_PUBLIC_HEADERS PREPEND ${staged_include}/ostrel/ OUTPUT_VARIABLE staged_headers)
list(TRANSFORM OSTREL_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/engine/ OUTPUT_VARIABLE source_headers)
list(JOIN OSTREL_PUBLIC_HEADERS "," header_list)
add_custom_command(
  OUTPUT ${staged_headers}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/engine -DOUTPUT_DIR=${staged_include}
    "-DHEADERS=${header_list}" -P ${PROJECT_SOURCE_DIR}/cmake/OstrelStageHeaders.cmake
  DEPENDS ${source_headers} ${PROJECT_SOURCE_DIR}/cmake/OstrelStageHeaders.cmake
  COMMENT "Staging Ostrel's public headers"
  VERBATIM)
add_custom_target(ostrel_headers ALL DEPENDS ${staged_headers})
add_dependencies(ostrel ostrel_headers)

# The modules name their source folder as their include directory; outside the
# build tree that folder does not exist, the installed include folder does.
foreach(lib ${OSTREL_LIBRARIES})
  get_target_property(source_dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
  set(interface_dirs $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(source_dirs)
    list(PREPEND interface_dirs "$<BUILD_INTERFACE:${source_dirs}>")
  endif()
  set_property(TARGET ${lib} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${interface_dirs})
endforeach()
target_include_directories(ostrel INTERFACE $<BUILD_INTERFACE:${staged_include}>)
# A sanitized engine needs the sanitizers' runtimes in every program it goes into.
if(OSTREL_SANITIZE)
  target_link_options(ostrel INTERFACE -fsanitize=address,undefined)
  set(OSTREL_PC_LINK_FLAGS " -fsanitize=address,undefined")
endif()
add_library(Ostrel::ostrel ALIAS ostrel)

install(TARGETS ${OSTREL_LIBRARIES} ostrel EXPORT OstrelTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(header ${OSTREL_PUBLIC_HEADERS})
  get_filename_component(module ${header} DIRECTORY)
  install(FILES ${staged_include}/ostrel/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ostrel/${module})
endforeach()

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel)
install(EXPORT OstrelTargets NAMESPACE Ostrel:: DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/OstrelConfigVersion.cmake
  VERSION ${OSTREL_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_SOURCE_DIR}/cmake/OstrelConfig.cmake
  ${PROJECT_SOURCE_DIR}/cmake/OstrelLibraries.cmake
  ${PROJECT_BINARY_DIR}/package/OstrelConfigVersion.cmake
  DESTINATION ${cmake_dir})

# pkg-config: the prefix is found from the file's own place, so the tree can
# be installed under any prefix or moved.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH OSTREL_PC_TO_PREFIX /prefix/${pc_dir} /prefix)
string(REGEX REPLACE "/$" "" OSTREL_PC_TO_PREFIX ${OSTREL_PC_TO_PREFIX})
list(TRANSFORM OSTREL_LIBRARIES PREPEND -l OUTPUT_VARIABLE pc_libs)
list(JOIN pc_libs " " OSTREL_PC_LIBS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ostrel.pc.in ${PROJECT_BINARY_DIR}/package/ostrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ostrel.pc DESTINATION ${pc_dir})
