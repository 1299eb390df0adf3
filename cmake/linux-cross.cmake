# Shared part of the Linux cross builds; the toolchain file that includes it
# sets PRUMER_CROSS_PROCESSOR and PRUMER_CROSS_TRIPLET first, and for a port
# run under qemu-user PRUMER_QEMU and PRUMER_QEMU_LOADER (the port's dynamic
# loader as the host's multiarch libraries install it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PRUMER_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${PRUMER_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PRUMER_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${PRUMER_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# qemu 7.2 lets fork() in the guest spin when it finds the libraries through
# -L; the host's own multiarch libraries of the port do not have the fault,
# so they are taken where they are installed.
if(PRUMER_QEMU)
  if(EXISTS ${PRUMER_QEMU_LOADER})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PRUMER_QEMU} CACHE STRING "What runs the target's programs")
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PRUMER_QEMU} -L /usr/${PRUMER_CROSS_TRIPLET}
        CACHE STRING "What runs the target's programs")
  endif()
endif()
