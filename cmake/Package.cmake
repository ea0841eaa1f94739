# Makes the release zip of a build, then unpacks it and checks what a user finds in it.
#   cmake -DTVIX_BUILD_DIR=<build folder> [-DTVIX_PACKAGE_DIR=<folder for the zip>]
#         -P cmake/Package.cmake
# The zip, Tvix-<version>-win32.zip, lands in the build folder unless told otherwise.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/TvixVersion.cmake)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# What the release holds besides the read-me: files of the build folder, side by side in the zip.
set(package_files
    bin/Tvix.exe
    bin/TvixHook.dll
    bin/TvixHelper64.exe
    bin/TvixHook64.dll)
set(readme ReadMe.txt)

if(NOT TVIX_BUILD_DIR)
    message(FATAL_ERROR "TVIX_BUILD_DIR is not set")
endif()
get_filename_component(build_dir ${TVIX_BUILD_DIR} ABSOLUTE)
if(NOT TVIX_PACKAGE_DIR)
    set(TVIX_PACKAGE_DIR ${build_dir})
endif()
set(name Tvix-${TVIX_VERSION_TEXT}-win32)
set(zip ${TVIX_PACKAGE_DIR}/${name}.zip)
set(work ${TVIX_PACKAGE_DIR}/${name}.parts)
set(stage ${work}/staged)
set(unpacked ${work}/unpacked)

# Stage: the files, and the read-me with Windows line ends.
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${stage} ${unpacked} ${TVIX_PACKAGE_DIR})
set(names ${readme})
foreach(file ${package_files})
    if(NOT EXISTS ${build_dir}/${file})
        message(FATAL_ERROR "${build_dir}/${file} is not built")
    endif()
    file(COPY ${build_dir}/${file} DESTINATION ${stage})
    get_filename_component(file_name ${file} NAME)
    list(APPEND names ${file_name})
endforeach()
configure_file(${source_dir}/res/ReadMe.txt.in ${stage}/${readme} @ONLY NEWLINE_STYLE CRLF)

file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${names}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write ${zip}")
endif()

# Check: unpacked, the zip holds exactly the staged files at its top, each the one built, and
# among them at least what a release cannot do without.
file(READ ${zip} signature LIMIT 4 HEX)
if(NOT signature STREQUAL "504b0304")
    message(FATAL_ERROR "${zip} is not a zip file")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not unpack ${zip}")
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${unpacked} ${unpacked}/*)
list(SORT found)
set(expected ${names})
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${zip} holds [${found}], not [${expected}]")
endif()
foreach(required Tvix.exe TvixHook.dll TvixHelper64.exe TvixHook64.dll ${readme})
    if(NOT required IN_LIST found)
        message(FATAL_ERROR "${zip} has no ${required}")
    endif()
endforeach()
foreach(file ${package_files})
    get_filename_component(file_name ${file} NAME)
    file(SHA256 ${build_dir}/${file} built)
    file(SHA256 ${unpacked}/${file_name} packed)
    if(NOT built STREQUAL packed)
        message(FATAL_ERROR "${file_name} in the zip is not the one built")
    endif()
endforeach()

# The read-me: plain ASCII text with Windows line ends, naming the files and the settings key.
file(READ ${unpacked}/${readme} text_hex HEX)
if(NOT text_hex MATCHES "^([0-7][0-9a-f])+$")
    message(FATAL_ERROR "${readme} is not plain ASCII text")
endif()
# (Every byte is below 80 here, so a CR LF pair cannot be found across two bytes.)
string(REGEX REPLACE "0d0a" "" bare_hex "${text_hex}")
if(bare_hex MATCHES "^(..)*0[ad]")
    message(FATAL_ERROR "${readme} has a line end that is not CR LF")
endif()
file(READ ${unpacked}/${readme} text)
foreach(mention "Tvix.exe" "TvixHook.dll" "TvixHelper64.exe" "TvixHook64.dll" "together"
                "HKEY_CURRENT_USER\\Software\\Morvo\\Tarvix"
                "${TVIX_VERSION_TEXT}")
    string(FIND "${text}" "${mention}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${readme} does not mention ${mention}")
    endif()
endforeach()

file(REMOVE_RECURSE ${work})
message(STATUS "Wrote ${zip}: ${names}")
