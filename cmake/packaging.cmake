# Install rules and packages: the program, its manual page, README and license.
#
#   cmake --install build --prefix P   P/bin/prumer, P/share/man/man1/prumer.1,
#                                      P/share/doc/prumer/{README.md,LICENSE}
#   cpack -G DEB   (configured with -DPRUMER_DEBIAN_LAYOUT=ON)
#   cpack -G ZIP   (a Windows build: prumer.exe, README.md, LICENSE)

include(GNUInstallDirs)

option(PRUMER_DEBIAN_LAYOUT
  "Install the documentation as a Debian package holds it: gzipped manual page and changelog, copyright instead of LICENSE"
  OFF)
set(PRUMER_DEBIAN_MAINTAINER "the prumer authors <authors@prumer.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

if(WIN32)
  # A zip is unpacked into one folder: no bin/ or share/ under it.
  install(TARGETS prumer RUNTIME DESTINATION . COMPONENT program)
  install(FILES README.md LICENSE DESTINATION . COMPONENT docs)
elseif(PRUMER_DEBIAN_LAYOUT)
  # Debian wants the manual page and the changelog compressed with gzip -9n
  # (no name or time stamp in the header, so the package is reproducible) and
  # the license in its machine-readable copyright file.
  file(STRINGS packaging/debian/changelog changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^prumer \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog has no entry for ${PROJECT_VERSION} at its top")
  endif()
  find_program(PRUMER_GZIP gzip REQUIRED)
  set(man_gz ${CMAKE_CURRENT_BINARY_DIR}/debian/prumer.1.gz)
  set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${man_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/debian
    COMMAND ${PRUMER_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/prumer.1 > ${man_gz}
    DEPENDS doc/prumer.1
    VERBATIM)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/debian
    COMMAND ${PRUMER_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog > ${changelog_gz}
    DEPENDS packaging/debian/changelog
    VERBATIM)
  add_custom_target(prumer_debian_docs ALL DEPENDS ${man_gz} ${changelog_gz})
  install(TARGETS prumer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  # A stripped install (cpack) also drops the compiler's notes, as Debian's own
  # packaging does; .note.* sections such as the CET property stay.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/prumer\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT program)
  install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
  install(FILES README.md packaging/debian/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
else()
  install(TARGETS prumer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  install(FILES doc/prumer.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
endif()

set(CPACK_PACKAGE_NAME prumer)
set(CPACK_PACKAGE_VENDOR "the prumer authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic mean of non-negative numbers typed one per line")
# Debian shows these lines as they stand: keep them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
prumer asks for non-negative numbers, one per line, until a negative one
arrives, then prints their mean and how many there were, and waits for Enter.
It computes in the x87 80-bit extended format, rounds every stored value to a
double, and writes the mean in a fixed 23-character exponent form with CR LF
line ends. Input that is not a number, a number out of range and a failed
read or write end the run with a short report on standard error and exit
status 1.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PRUMER_DEBIAN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A cross build is packaged for its target, not for the host cpack runs on.
if(CMAKE_CROSSCOMPILING AND PRUMER_DEBIAN_LAYOUT AND NOT WIN32)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE prumer_target OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-architecture -t ${prumer_target} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE prumer_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${prumer_deb_arch})
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME prumer-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME prumer-${PROJECT_VERSION}-win32)
  endif()
else()
  set(CPACK_GENERATOR TGZ)
endif()

# Read by cpack itself: it refuses a .deb that lacks the Debian layout.
set(CPACK_PRUMER_DEBIAN_LAYOUT ${PRUMER_DEBIAN_LAYOUT})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake)

include(CPack)
