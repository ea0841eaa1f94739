# The version every deliverable carries, and a version resource for each; the About box says
# the same version in its own text.
set(TVIX_VERSION_FIXED "2,2,0,0")
set(TVIX_VERSION_TEXT "2.02")
set(TVIX_PRODUCT_NAME "Tarvix")
# As in the settings key, HKEY_CURRENT_USER\Software\Morvo\Tarvix.
set(TVIX_COMPANY_NAME "Morvo")

# Gives a program or DLL target a version resource with its own file name and description.
#   tvix_version_resource(TARGET FILE_NAME DESCRIPTION)
function(tvix_version_resource target file_name description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set(TVIX_FILE_TYPE VFT_DLL)
    else()
        set(TVIX_FILE_TYPE VFT_APP)
    endif()
    set(TVIX_FILE_NAME "${file_name}")
    set(TVIX_FILE_DESCRIPTION "${description}")
    string(REGEX REPLACE "\\.[^.]*$" "" TVIX_INTERNAL_NAME "${file_name}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${CMAKE_SOURCE_DIR}/res/Version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
