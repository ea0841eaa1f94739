# Fails when a source file includes a header of a layer above its own, or of a sibling feature.
#   cmake -DTVIX_SOURCE_DIR=<source root> -P CheckLayers.cmake
#
# The layers, lowest first. A file may include headers of its own folder and of the folders its
# layer lists; hook/ is a separate library that includes no folder but its own, res/ holds only
# the resource identifiers, helper/ is the 64-bit companion, and companion/ is Tvix's side of the
# conversation with it, speaking its protocol.
set(allowed_res "res")
set(allowed_hook "hook")
set(allowed_win32 "win32")
set(allowed_helper "helper;win32;hook")
set(allowed_frame "frame;win32")
set(allowed_core "core;win32;res")
set(allowed_companion "companion;win32;helper")
set(allowed_pages "pages;companion;frame;core;win32;res;hook;helper")
set(allowed_report "report;pages;core;win32;res")
set(allowed_panel "panel;core;win32;res")
set(allowed_settings "settings;core;win32;res")
set(allowed_tree "tree;pages;settings;core;win32;res")
set(allowed_messages "messages;settings;companion;core;win32;res;hook;helper")
set(allowed_app "app;tree;messages;report;pages;companion;panel;settings;frame;core;win32;res;hook")
set(layers res hook win32 helper frame core companion pages report panel settings tree messages app)

if(NOT TVIX_SOURCE_DIR)
    message(FATAL_ERROR "TVIX_SOURCE_DIR is not set")
endif()

set(violations "")
set(checked 0)
foreach(layer ${layers})
    file(GLOB_RECURSE files ${TVIX_SOURCE_DIR}/${layer}/*.h ${TVIX_SOURCE_DIR}/${layer}/*.cpp
         ${TVIX_SOURCE_DIR}/${layer}/*.rc)
    foreach(file ${files})
        math(EXPR checked "${checked} + 1")
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            # A bare name is a header of the file's own folder.
            if(NOT header MATCHES "/")
                continue()
            endif()
            string(REGEX REPLACE "/.*" "" folder "${header}")
            list(FIND allowed_${layer} ${folder} found)
            if(found EQUAL -1)
                file(RELATIVE_PATH relative ${TVIX_SOURCE_DIR} ${file})
                list(APPEND violations "${relative} (layer ${layer}) includes ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no source files found under ${TVIX_SOURCE_DIR}")
endif()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes across layers:\n  ${text}")
endif()
message(STATUS "${checked} files keep to their layers")
