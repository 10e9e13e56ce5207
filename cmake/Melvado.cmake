# What every test process is handed in a sanitized build, the real program's under the scenarios
# included: the sanitizers' options and suppressions.
set(MELVADO_SANITIZER_ENV)
if(MELVADO_SANITIZE)
    list(APPEND MELVADO_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    # The runtime's __tls_get_addr hook (GCC 12) takes a dynamic TLS block that malloc happens to
    # place 16 bytes into a page for a pre-2.25 glibc header and reads a bogus range from it: the
    # leak check at exit then dies in its tracer, whatever the program did.
    list(APPEND MELVADO_SANITIZER_ENV "ASAN_OPTIONS=intercept_tls_get_addr=0")
endif()
if(MELVADO_TSAN)
    # Qt and glib come uninstrumented: their mutexes and atomics are invisible to the tool, so the
    # allocations and copies they make themselves, handed between their own threads, would all
    # look racy. Those calls are left unchecked; every access our code makes still is.
    list(APPEND MELVADO_SANITIZER_ENV
        "TSAN_OPTIONS=ignore_noninstrumented_modules=1 suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
endif()

# Qt's QtWidgets include folder: the headers a model library may not include.
get_target_property(_inc Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
list(FILTER _inc INCLUDE REGEX "QtWidgets$")
list(GET _inc 0 MELVADO_QT_WIDGETS_DIR)

# melvado_layer(<name> DIR <dir> [QT <components...>] [DEPS <targets...>]): records a target for the
# layer check (melvado_layer_check): its sources are the files of <dir>, its links those named.
function(melvado_layer name)
    cmake_parse_arguments(ML "" "DIR" "QT;DEPS" ${ARGN})
    list(JOIN ML_DEPS "," _deps)
    list(JOIN ML_QT "," _qtc)
    set_property(GLOBAL APPEND PROPERTY MELVADO_LAYERS "${name}|${ML_DIR}|${_deps}|${_qtc}")
endfunction()

# melvado_library(<name> DIR <dir> [QT <components...>] [DEPS <targets...>])
# One static library per layer; its sources are the .cpp/.h files of <dir> (not recursive).
# A layer without sources yet is an interface library, so its dependents link all the same.
function(melvado_library name)
    cmake_parse_arguments(ML "" "DIR" "QT;DEPS" ${ARGN})
    melvado_layer(${name} DIR ${ML_DIR} QT ${ML_QT} DEPS ${ML_DEPS})
    file(GLOB _cpp CONFIGURE_DEPENDS ${ML_DIR}/*.cpp)
    file(GLOB _hdr CONFIGURE_DEPENDS ${ML_DIR}/*.h)
    set(_qt)
    foreach(_c IN LISTS ML_QT)
        list(APPEND _qt Qt6::${_c})
    endforeach()
    if(NOT _cpp)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${ML_DIR})
        target_link_libraries(${name} INTERFACE ${_qt} ${ML_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${_cpp} ${_hdr})
    target_include_directories(${name} PUBLIC ${ML_DIR})
    target_link_libraries(${name} PUBLIC ${_qt} ${ML_DEPS})
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
    # Named by its include path, not its absolute path, so the generated header is the same in every
    # checkout and ccache shares the precompiled header (and all that uses it) between them.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_precompile_headers(${name} PRIVATE <pch_${name}.h>)
endfunction()

# melvado_test(<name> DIR <dir> DEPS <targets...> [SANS_WIDGETS]): one GoogleTest program for a
# folder of tests (skipped while the folder holds none). SANS_WIDGETS: on the core test support,
# without Qt Widgets.
function(melvado_test name)
    cmake_parse_arguments(MT "SANS_WIDGETS" "DIR" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${MT_DIR}/*.cpp)
    file(GLOB _hdr CONFIGURE_DEPENDS ${MT_DIR}/*.h)
    if(NOT _src)
        return()
    endif()
    add_executable(${name} ${_src} ${_hdr})
    if(MT_SANS_WIDGETS)
        set(_support test_main_core test_support_core)
    else()
        set(_support test_support)
    endif()
    list(GET _support -1 _pch)
    target_link_libraries(${name} PRIVATE ${_support} ${MT_DEPS})
    target_compile_options(${name} PRIVATE ${MELVADO_TEST_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM ${_pch})
    # Most of a cold build is test code, whose files share their includes: a few to a translation
    # unit cut its compile time most. A file whose names clash with another's says so itself.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${MELVADO_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
    # Included in a batch, a test file's fixtures in its anonymous namespace look to GCC like a
    # header's: the warning says nothing about code that is never shared.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # A test that hangs (a dialog nobody answers, a lost event) fails after a minute (of an
    # unsanitized build).
    math(EXPR _delai "60 * ${MELVADO_LENTEUR}")
    # MELVADO_CTEST first: a test sees whether it was handed the whole list.
    set(_env MELVADO_CTEST=1 QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${MELVADO_SANITIZER_ENV})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES TIMEOUT ${_delai}
        DISCOVERY_TIMEOUT ${_delai})
    # The discovery script splits every list it is handed into separate words, so the
    # environment (a list) is set on the discovered tests by a script read after it.
    set(_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environnement.cmake)
    file(WRITE ${_script} "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${_env}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_script})
endfunction()

# melvado_layer_check(): after every library was declared. The layer rules (cmake/LayerCheck.cmake)
# run as part of the build whenever a library's sources change, so a broken rule fails the build;
# the same check is a test.
function(melvado_layer_check)
    get_property(_layers GLOBAL PROPERTY MELVADO_LAYERS)
    list(JOIN _layers "\n" _text)
    set(_file ${CMAKE_BINARY_DIR}/layers.txt)
    file(WRITE ${_file} "${_text}\n")
    set(_qtw ${MELVADO_QT_WIDGETS_DIR})
    set(_sources)
    foreach(_l IN LISTS _layers)
        string(REPLACE "|" ";" _f "${_l}")
        list(GET _f 1 _dir)
        file(GLOB _s CONFIGURE_DEPENDS ${_dir}/*.h ${_dir}/*.cpp)
        list(APPEND _sources ${_s})
    endforeach()
    set(_stamp ${CMAKE_BINARY_DIR}/layers.stamp)
    add_custom_command(OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYERS=${_file} -DQT_WIDGETS_DIR=${_qtw} -DWIDGETS_ALLOWED=shell
                -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_sources} ${_file} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
        COMMENT "Checking the layer rules"
        VERBATIM)
    add_custom_target(layer_check ALL DEPENDS ${_stamp})
endfunction()
