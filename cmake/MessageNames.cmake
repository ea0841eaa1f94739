# Writes the message name tables from the toolchain's Windows headers, so that no name or number is
# typed by hand:
#   cmake -DWINUSER_H=<winuser.h> -DCOMMCTRL_H=<commctrl.h> -DOUTPUT=<file.inc> -P MessageNames.cmake
# Each table holds the names of one prefix set whose values are plain numbers or a first value plus
# a number; aliases that pick a character set, limits (FIRST, LAST, MSGMAX) and return codes are
# left out, and of two names for one value the first in the header is kept.

foreach(input WINUSER_H COMMCTRL_H OUTPUT)
    if(NOT ${input})
        message(FATAL_ERROR "${input} is not set")
    endif()
endforeach()

# Every "#define NAME value" of both headers, in order.
set(defines "")
foreach(header ${WINUSER_H} ${COMMCTRL_H})
    file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*define[ \t]+[A-Z][A-Z0-9_]*[ \t]+[(]?[A-Z0-9_x]+")
    list(APPEND defines ${lines})
endforeach()

# Resolves the numbers: literals, and (BASE+n) over names already resolved.
foreach(line ${defines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Z][A-Z0-9_]*)[ \t]+(.*)$")
        continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" value)
    string(REGEX REPLACE "[ \t]*//.*$" "" value "${value}")
    string(REGEX REPLACE "[ \t]*/[*].*$" "" value "${value}")
    if(DEFINED number_${name})
        continue()
    endif()
    if(value MATCHES "^(0x[0-9A-Fa-f]+|[0-9]+)[uUlL]*$")
        math(EXPR number "${CMAKE_MATCH_1}")
        set(number_${name} ${number})
    elseif(value MATCHES "^[(]?[ \t]*([A-Z][A-Z0-9_]*)[ \t]*[+][ \t]*(0x[0-9A-Fa-f]+|[0-9]+)[ \t]*[)]?$")
        if(DEFINED number_${CMAKE_MATCH_1})
            math(EXPR number "${number_${CMAKE_MATCH_1}} + ${CMAKE_MATCH_2}")
            set(number_${name} ${number})
        endif()
    endif()
    if(DEFINED number_${name})
        list(APPEND names ${name})
    endif()
endforeach()

# table name; prefixes; lowest value taken (return codes and limits lie below).
set(tables
    "standardMessageNames|WM_|0"
    "buttonMessageNames|BM_:BCM_|176"
    "editMessageNames|EM_|176"
    "listBoxMessageNames|LB_|176"
    "comboBoxMessageNames|CB_|176"
    "scrollBarMessageNames|SBM_|176"
    "tabMessageNames|TCM_|176"
    "listViewMessageNames|LVM_|176"
    "treeViewMessageNames|TVM_|176"
    "commonControlMessageNames|CCM_|176")

set(out "// Generated at build time by cmake/MessageNames.cmake from the toolchain's winuser.h and\n")
string(APPEND out "// commctrl.h; do not edit.\n")
foreach(table ${tables})
    string(REPLACE "|" ";" parts "${table}")
    list(GET parts 0 variable)
    list(GET parts 1 prefixes)
    list(GET parts 2 lowest)
    string(REPLACE ":" ";" prefixes "${prefixes}")
    set(rows "")
    set(count 0)
    foreach(name ${names})
        set(taken OFF)
        foreach(prefix ${prefixes})
            string(LENGTH ${prefix} length)
            string(SUBSTRING ${name} 0 ${length} head)
            if(head STREQUAL prefix)
                set(taken ON)
            endif()
        endforeach()
        if(NOT taken OR name MATCHES "(FIRST|LAST|MSGMAX|_USER|_APP)$" OR name STREQUAL "WM_USER"
           OR name STREQUAL "WM_APP")
            continue()
        endif()
        set(value ${number_${name}})
        if(value LESS lowest OR value GREATER 65535 OR DEFINED seen_${variable}_${value})
            continue()
        endif()
        set(seen_${variable}_${value} ON)
        math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
        string(APPEND rows "    {${hex}, \"${name}\"},\n")
        math(EXPR count "${count} + 1")
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "no names for ${variable} in the headers")
    endif()
    string(APPEND out "const MessageName ${variable}[] = {\n${rows}};\n")
endforeach()

file(WRITE ${OUTPUT}.new "${out}")
configure_file(${OUTPUT}.new ${OUTPUT} COPYONLY)
file(REMOVE ${OUTPUT}.new)
