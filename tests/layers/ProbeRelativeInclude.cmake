# Shows the hole a relative include opens and that the include check closes it: a probe in engine/core of a
# scratch tree includes "../../src/lab/LabSeams.h". With the flags of engine.core it compiles (the compiler finds
# the file beside the probe, whatever the target declares); the include check refuses it, naming file and line.
#   cmake -DCOMMANDS=<compile_commands.json> -DSOURCE=<a .cpp of engine.core> -DCHECK=<check-includes.py>
#         -DPYTHON=<python3> -DWORK=<scratch folder> -P ProbeRelativeInclude.cmake
foreach(required COMMANDS SOURCE CHECK PYTHON WORK)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "ProbeRelativeInclude: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/lab/LabSeams.h" "#pragma once\n")
set(header "../../src/lab/LabSeams.h")

# The compiler takes it with the engine's own flags (the probe is engine/core/probe.cpp of the scratch tree).
execute_process(COMMAND "${CMAKE_COMMAND}" -DCOMMANDS=${COMMANDS} -DSOURCE=${SOURCE} -DHEADER=${header} -DEXPECT=pass
                        -DWORK=${WORK}/engine/core -P "${CMAKE_CURRENT_LIST_DIR}/ProbeInclude.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The probe was to compile, as a relative include does:\n${output}")
endif()

# The include check refuses it, by file and line.
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "The include check let #include \"${header}\" through")
endif()
if(NOT output MATCHES "engine/core/probe.cpp:1: #include \"\\.\\./\\.\\./src/lab/LabSeams.h\" climbs folders")
    message(FATAL_ERROR "The include check failed for another reason than the relative include:\n${output}")
endif()
message(STATUS "As it must, the include check refuses #include \"${header}\" in engine/core")
