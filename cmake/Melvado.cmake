# melvado_library(<name> DIR <dir> [QT <components...>] [DEPS <targets...>])
# One static library per layer; its sources are the .cpp/.h files of <dir> (not recursive).
function(melvado_library name)
    cmake_parse_arguments(ML "" "DIR" "QT;DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${ML_DIR}/*.cpp ${ML_DIR}/*.h)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${ML_DIR})
    foreach(_c IN LISTS ML_QT)
        target_link_libraries(${name} PUBLIC Qt6::${_c})
    endforeach()
    target_link_libraries(${name} PUBLIC ${ML_DEPS})
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_${name}.h)
endfunction()

# melvado_test(<name> DIR <dir> DEPS <targets...>): one GoogleTest program for a folder of tests.
function(melvado_test name)
    cmake_parse_arguments(MT "" "DIR" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${MT_DIR}/*.cpp ${MT_DIR}/*.h)
    add_executable(${name} ${_src})
    target_link_libraries(${name} PRIVATE test_support ${MT_DEPS})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C"
        DISCOVERY_TIMEOUT 60)
endfunction()
