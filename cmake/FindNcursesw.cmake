# Finds the wide-character ncurses through CMake's FindCurses, which has no imported target:
# sets Ncursesw_FOUND and the imported target Ncursesw::Ncursesw.
set(CURSES_NEED_NCURSES TRUE)
set(CURSES_NEED_WIDE TRUE)
find_package(Curses QUIET)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Ncursesw REQUIRED_VARS CURSES_LIBRARIES CURSES_INCLUDE_DIRS)
if(Ncursesw_FOUND AND NOT TARGET Ncursesw::Ncursesw)
  add_library(Ncursesw::Ncursesw INTERFACE IMPORTED)
  set_target_properties(Ncursesw::Ncursesw PROPERTIES
    INTERFACE_LINK_LIBRARIES "${CURSES_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${CURSES_INCLUDE_DIRS}"
    INTERFACE_COMPILE_OPTIONS "${CURSES_CFLAGS}")
endif()
