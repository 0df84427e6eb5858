# The installed tree (under any CMAKE_INSTALL_PREFIX) and its Debian package:
# the two programs, their man pages, the example graphs, the README and the
# copyright, a desktop entry with the program's icon, and the graph file type.
include(GNUInstallDirs)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS layerplot layerplot87 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# One man page text for both programs; what differs is filled in here. The
# pages are installed gzipped, as Debian keeps them.
set(MAN_PAGES "")
foreach(PROGRAM layerplot layerplot87)
  string(TOUPPER ${PROGRAM} PROGRAM_UPPER)
  if(PROGRAM STREQUAL "layerplot")
    set(REAL_SHORT "48-bit software arithmetic")
    set(REAL_TEXT "It computes with a 48-bit real in software, the same on every machine.")
    set(OTHER layerplot87)
    set(EXIT_255 "Not used by this program.")
  else()
    set(REAL_SHORT "80-bit arithmetic")
    set(REAL_TEXT "It computes with the machine's 80-bit extended real (long double).")
    set(OTHER layerplot)
    set(EXIT_255 "The machine has no 80-bit extended real: \"Numeric co-processor required\".")
  endif()
  set(man_page ${CMAKE_BINARY_DIR}/man/${PROGRAM}.1)
  configure_file(${PACKAGING_DIR}/layerplot.1.in ${man_page} @ONLY)
  add_custom_command(OUTPUT ${man_page}.gz
    COMMAND gzip -9 -n -c ${man_page} > ${man_page}.gz
    DEPENDS ${man_page}
    COMMENT "Compressing the man page of ${PROGRAM}")
  list(APPEND MAN_PAGES ${man_page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${MAN_PAGES})
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon is a picture the program draws of an example (not in a sanitizer
# build, which nobody installs and whose program reports its leaks).
find_program(CONVERT_PROGRAM convert)
if(CONVERT_PROGRAM AND NOT LAYERPLOT_SANITIZE)
  set(ICON_STAMP ${CMAKE_BINARY_DIR}/icons/made)
  add_custom_command(OUTPUT ${ICON_STAMP}
    COMMAND ${PACKAGING_DIR}/make_icons.sh $<TARGET_FILE:layerplot> ${CMAKE_SOURCE_DIR}/examples/TORUS.VXF
            ${CMAKE_BINARY_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
    DEPENDS layerplot ${PACKAGING_DIR}/make_icons.sh ${CMAKE_SOURCE_DIR}/examples/TORUS.VXF
    COMMENT "Drawing the icons")
  add_custom_target(icons ALL DEPENDS ${ICON_STAMP})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
elseif(NOT CONVERT_PROGRAM)
  message(WARNING "ImageMagick's convert is missing: the icons are not made (tools/install_packages.sh imagemagick)")
endif()

install(FILES ${PACKAGING_DIR}/layerplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/layerplot-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME layerplot.xml)
file(GLOB EXAMPLE_GRAPHS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.VXF ${CMAKE_SOURCE_DIR}/examples/*.toml)
install(FILES ${EXAMPLE_GRAPHS} DESTINATION ${CMAKE_INSTALL_DATADIR}/layerplot/examples)

set(CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG}
  COMMAND gzip -9 -n -c ${PACKAGING_DIR}/changelog > ${CHANGELOG}
  DEPENDS ${PACKAGING_DIR}/changelog)
add_custom_target(changelog ALL DEPENDS ${CHANGELOG})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${PACKAGING_DIR}/copyright ${CHANGELOG}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (cpack -G DEB). Its Depends are what dpkg-shlibdeps
# finds the programs linked against, the SDL2 run time, which the window
# backend opens at run time where dpkg-shlibdeps cannot see it, and cairo and
# the DejaVu fonts, which pictures for print open (cairo for PNG, the font
# for the PDF to embed).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME layerplot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "layerplot developers")
set(CPACK_PACKAGE_CONTACT "layerplot developers <layerplot@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive plotter of surfaces, vector fields and flow lines")
set(CPACK_PACKAGE_DESCRIPTION
  "layerplot plots mathematical surfaces, 3-D vector fields and flow lines
for people who learn and teach vector calculus. A graph has up to six
layers: parametric surfaces, vector fields, layers derived from earlier
ones (dot, cross, gradient, divergence, curl, Laplacian, time derivatives)
and flow lines, drawn through a rotatable view, animated over time,
printed and saved. Pictures and animations can also be written to PNG and
GIF files from the command line.

The package holds two programs from one source: layerplot computes with
a 48-bit software real, layerplot87 with the 80-bit extended real.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libcairo2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
