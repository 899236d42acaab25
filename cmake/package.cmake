# The Debian package libtextui-dev (`cpack -G DEB` in a build tree): what `cmake --install`
# installs, under /usr, with Depends from the libraries it links: the -dev packages that
# linking a program with textui needs (the libraries are static by default; the CMake package
# and the pkg-config file look for ncursesw and libgpm either way), and what dpkg-shlibdeps
# finds for the tools and any shared library.
set(TEXTUI_PACKAGE_CONTACT "textui maintainers <maintainers@textui.invalid>" CACHE STRING
  "The Debian package's maintainer")
set(CPACK_PACKAGE_NAME libtextui-dev)
set(CPACK_PACKAGE_VENDOR textui)
set(CPACK_PACKAGE_CONTACT "${TEXTUI_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode user interfaces for C++ (development files)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}: popup menus, a pull-down
menu bar, message boxes, data-entry forms loaded from form files, text windows and a line
editor for C++ programs. The libraries, headers, CMake package and pkg-config file, with
formc (the form file compiler), keyprobe and textui-picture.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(_depends libncurses-dev)
if(TEXTUI_WITH_GPM)
  list(APPEND _depends libgpm-dev)
endif()
list(JOIN _depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
