# find_package(Ostrel): the installed engine as one target, Ostrel::ostrel,
# with the libraries it was built on found again as the build found them.
include(${CMAKE_CURRENT_LIST_DIR}/OstrelLibraries.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/OstrelTargets.cmake)
