# Cross build for little-endian 64-bit MIPS Linux (mips64el), run under qemu-user.
set(PRUMER_CROSS_PROCESSOR mips64)
set(PRUMER_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(PRUMER_QEMU qemu-mips64el)
set(PRUMER_QEMU_LOADER /lib64/ld.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
