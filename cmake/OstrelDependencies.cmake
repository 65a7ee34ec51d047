# Imported targets for the Debian packages the engine, the tools and the tests
# link against: the engine's own (OstrelLibraries.cmake), then the tests'.
include(OstrelLibraries)
find_package(GTest REQUIRED)
