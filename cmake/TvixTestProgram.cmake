# Where the test programs, the fixture and their support land, and how each is linked.
set(TVIX_TEST_DIR $<1:${CMAKE_BINARY_DIR}/tests>)

function(tvix_test_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TVIX_TEST_DIR})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    if(MINGW)
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
endfunction()
