# Debian packages made by `cpack -G DEB` in a build folder:
#   lindar         the program, its print library, its data and the desktop files
#   lindar-pbxsim  the stand-in exchange with its demo scenario and phone book
# Build them from a release build configured for /usr, e.g.
#   cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
#     -DLINDAR_TESTS=OFF -DLINDAR_BENCH=OFF && cmake --build build-pkg && cpack --config build-pkg/CPackConfig.cmake -B build-pkg/packages
# tools/check_package.sh does that and installs, runs and removes them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lindar)
set(CPACK_PACKAGE_VENDOR "K7 Varnostel a.s.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LINDAR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lindar pbxsim)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LINDAR_PACKAGE_MAINTAINER})

set(CPACK_DEBIAN_LINDAR_PACKAGE_NAME lindar)
set(CPACK_DEBIAN_LINDAR_PACKAGE_SECTION comm)
# Event sounds play through GStreamer's wave support; without it the program is silent.
set(CPACK_DEBIAN_LINDAR_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_LINDAR_PACKAGE_SUGGESTS "lindar-pbxsim")
set(CPACK_COMPONENT_LINDAR_DESCRIPTION
 "desktop client for the Torva office telephone exchange
K7 PBX Lindar logs in to a Torva exchange as one extension line and shows
that line's system telephone on the screen: its display, lamps and keys
follow the telephone, and its keys dial, answer, hang up, transfer and park
calls. Queue windows, short numbers, call forwarding and a local phone book
that names callers come with it.
.
It handles tel: and callto: links and offers a D-Bus interface on the
session bus.")

set(CPACK_DEBIAN_PBXSIM_PACKAGE_NAME lindar-pbxsim)
set(CPACK_DEBIAN_PBXSIM_PACKAGE_SECTION comm)
set(CPACK_COMPONENT_PBXSIM_DESCRIPTION
 "stand-in Torva telephone exchange for Lindar
lindar-pbxsim plays a small Torva exchange on loopback addresses, with a
demo scenario and a made-up phone book, so that Lindar can be shown and
tested without a real exchange.")

include(CPack)
