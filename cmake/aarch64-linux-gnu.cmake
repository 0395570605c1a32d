# Cross build for 64-bit ARM Linux (the phones' processor) with Debian's cross compiler and
# the arm64 sysroot that scripts/setup-arm64 unpacks. Programs run under qemu-aarch64-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BEEFBOWL_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm64/sysroot" CACHE PATH
  "arm64 sysroot made by scripts/setup-arm64")
get_filename_component(BEEFBOWL_ARM64_SYSROOT "${BEEFBOWL_ARM64_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${BEEFBOWL_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "no arm64 sysroot at ${BEEFBOWL_ARM64_SYSROOT}: run scripts/setup-arm64")
endif()

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${BEEFBOWL_ARM64_SYSROOT}")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${BEEFBOWL_ARM64_SYSROOT}")

# Libraries and headers come from the sysroot only; programs the build runs from this machine.
set(CMAKE_FIND_ROOT_PATH "${BEEFBOWL_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${BEEFBOWL_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${BEEFBOWL_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${BEEFBOWL_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The JNI bridges build against the arm64 JDK of the sysroot (its jni.h, and its VM for the
# bridge tests).
set(BEEFBOWL_ARM64_JDK "${BEEFBOWL_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64")
set(JAVA_INCLUDE_PATH "${BEEFBOWL_ARM64_JDK}/include" CACHE PATH "")
set(JAVA_INCLUDE_PATH2 "${BEEFBOWL_ARM64_JDK}/include/linux" CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH "${BEEFBOWL_ARM64_JDK}/include" CACHE PATH "")
set(JAVA_JVM_LIBRARY "${BEEFBOWL_ARM64_JDK}/lib/server/libjvm.so" CACHE FILEPATH "")
