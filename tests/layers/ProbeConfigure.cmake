# Configures a throw-away build of the project with extra edges in the target graph and checks the outcome:
# EXPECT=fail needs the configure to stop with a message matching MESSAGE, EXPECT=pass needs it to succeed.
#   cmake -DSOURCE_DIR=<repository> -DWORK=<scratch build folder> -DEXTRA_DEPS=<target:dep;...>
#         -DEXPECT=fail|pass [-DMESSAGE=<regex>] -DCXX=<compiler> -DCC=<compiler> -DGENERATOR=<generator>
#         -P ProbeConfigure.cmake
file(REMOVE_RECURSE "${WORK}")
string(REPLACE ";" "\\;" extra "${EXTRA_DEPS}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK}" -G "${GENERATOR}"
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
            -DCRETAVALE_BUILD_TESTS=OFF -DCRETAVALE_BUILD_BENCH=OFF "-DCRETAVALE_EXTRA_DEPS=${extra}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK}")
if(EXPECT STREQUAL "fail")
    if(result EQUAL 0)
        message(FATAL_ERROR "The configure with ${EXTRA_DEPS} succeeded; it must fail:\n${output}")
    endif()
    if(NOT output MATCHES "${MESSAGE}")
        message(FATAL_ERROR "The configure with ${EXTRA_DEPS} failed without saying '${MESSAGE}':\n${output}")
    endif()
    string(REGEX MATCH "[^\n]*${MESSAGE}[^\n]*" line "${output}")
    message(STATUS "As it must, the configure with ${EXTRA_DEPS} fails: ${line}")
else()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The configure with ${EXTRA_DEPS} failed:\n${output}")
    endif()
    message(STATUS "The configure with ${EXTRA_DEPS} succeeds")
endif()
