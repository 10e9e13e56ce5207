# Runs the layer check on a libraries file and expects it to fail with a message matching
# EXPECT (or to pass when EXPECT is empty):
#   cmake -DLAYERS=<file> -DQT_WIDGETS_DIR=<dir> -DEXPECT=<regex> -P LayerCheckTest.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYERS=${LAYERS} -DQT_WIDGETS_DIR=${QT_WIDGETS_DIR} -DWIDGETS_ALLOWED=${WIDGETS_ALLOWED}
            -P ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_all "${_out}${_err}")
if(EXPECT STREQUAL "")
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "the check failed on a sound tree:\n${_all}")
    endif()
    return()
endif()
if(_rc EQUAL 0)
    message(FATAL_ERROR "the check passed a broken tree:\n${_all}")
endif()
if(NOT _all MATCHES "${EXPECT}")
    message(FATAL_ERROR "the check failed without saying \"${EXPECT}\":\n${_all}")
endif()
message(STATUS "refused as expected: ${EXPECT}")
