# Run by cpack once per generator.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PRUMER_DEBIAN_LAYOUT)
  message(FATAL_ERROR "A .deb needs the Debian layout: configure with -DPRUMER_DEBIAN_LAYOUT=ON")
endif()
