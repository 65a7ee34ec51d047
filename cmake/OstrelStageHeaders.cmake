# cmake -DSOURCE_DIR=engine -DOUTPUT_DIR=dir -DHEADERS=a/x.h,b/y.h -P OstrelStageHeaders.cmake
# Copies the engine's public headers to OUTPUT_DIR/ostrel/<module>/, with the
# includes between them ("math/vector3.h") turned into the package's own
# ("ostrel/math/vector3.h"): the installed headers then find each other through
# the one include folder and cannot be confused with another library's.
string(REPLACE "," ";" HEADERS "${HEADERS}")
foreach(header IN LISTS HEADERS)
  file(READ ${SOURCE_DIR}/${header} text)
  string(REGEX REPLACE "#include \"([a-z]+/[a-z0-9_]+\\.h)\"" "#include \"ostrel/\\1\"" text "${text}")
  file(WRITE ${OUTPUT_DIR}/ostrel/${header}.new "${text}")
  file(COPY_FILE ${OUTPUT_DIR}/ostrel/${header}.new ${OUTPUT_DIR}/ostrel/${header} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT_DIR}/ostrel/${header}.new)
endforeach()
