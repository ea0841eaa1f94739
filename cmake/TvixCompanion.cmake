# The 64-bit companion's build. One compiler builds one architecture, so the 32-bit build
# configures this same tree a second time, for x86-64, in companion/ of its build folder; what that
# build makes lands beside the 32-bit files: TvixHelper64.exe and TvixHook64.dll in bin/, the
# tests' 64-bit fixture in tests/.
include(ExternalProject)

# Visual Studio builds the x64 platform with the same generator. MinGW needs a second compiler,
# named by a toolchain file: Debian's cross compiler by default when building from Linux.
if(CMAKE_HOST_UNIX)
    set(default_toolchain ${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw-x86_64.cmake)
else()
    set(default_toolchain "")
endif()
set(TVIX_COMPANION_TOOLCHAIN ${default_toolchain}
    CACHE FILEPATH "Toolchain file of the x86-64 compiler that builds the companion (not MSVC)")

if(MSVC)
    set(companion_generator CMAKE_GENERATOR_PLATFORM x64)
    set(companion_toolchain "")
elseif(TVIX_COMPANION_TOOLCHAIN)
    set(companion_generator "")
    set(companion_toolchain -DCMAKE_TOOLCHAIN_FILE=${TVIX_COMPANION_TOOLCHAIN})
else()
    message(WARNING "The 64-bit companion is not built: set TVIX_COMPANION_TOOLCHAIN to a "
                    "toolchain file of an x86-64 MinGW compiler, or TVIX_BUILD_COMPANION to OFF.")
    set(TVIX_BUILD_COMPANION OFF)
    return()
endif()

# The tests and the benchmarks run the fixture in both bitnesses.
if(TVIX_BUILD_TESTS OR TVIX_BUILD_BENCH)
    set(companion_fixture ON)
else()
    set(companion_fixture OFF)
endif()

ExternalProject_Add(tvix_companion
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/companion
    ${companion_generator}
    CMAKE_ARGS
        ${companion_toolchain}
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DTVIX_COMPANION_BUILD=ON
        -DTVIX_OUTPUT_DIR=${CMAKE_BINARY_DIR}
        -DTVIX_BUILD_FIXTURE=${companion_fixture}
    # Its sources are this tree's: the inner build decides what is out of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/bin/TvixHelper64.exe ${CMAKE_BINARY_DIR}/bin/TvixHook64.dll)
