# Finds libgpm, which ships no CMake or pkg-config file: sets Gpm_FOUND and the imported
# target Gpm::Gpm.
find_path(Gpm_INCLUDE_DIR gpm.h)
find_library(Gpm_LIBRARY gpm)
mark_as_advanced(Gpm_INCLUDE_DIR Gpm_LIBRARY)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Gpm REQUIRED_VARS Gpm_LIBRARY Gpm_INCLUDE_DIR)
if(Gpm_FOUND AND NOT TARGET Gpm::Gpm)
  add_library(Gpm::Gpm UNKNOWN IMPORTED)
  set_target_properties(Gpm::Gpm PROPERTIES
    IMPORTED_LOCATION "${Gpm_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${Gpm_INCLUDE_DIR}")
endif()
