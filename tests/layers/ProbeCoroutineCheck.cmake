# Runs the coroutine-parameter check on two throw-away files: a header declaring an alias of a task type and a
# source whose function returns the alias and takes a reference. The check must refuse the source, naming it.
#   cmake -DPYTHON=<interpreter> -DCHECK=<check-coroutine-params.py> -DWORK=<scratch folder> -P ProbeCoroutineCheck.cmake
foreach(required PYTHON CHECK WORK)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "ProbeCoroutineCheck: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/Loader.h" [=[
#pragma once
#include "engine/async/Task.h"
struct Loader
{
    using ObjectTask = engine::Task<std::shared_ptr<engine::GameObject>>;
    template <class T> using Later = engine::Task<T>;
    static ObjectTask Load(std::string key);
};
]=])
file(WRITE "${WORK}/Loader.cpp" [=[
#include "Loader.h"
Loader::ObjectTask Loader::Load(engine::AssetReference& reference) { co_return nullptr; }
Loader::Later<int> Count(const std::vector<int>& rows) { co_return 0; }
engine::Routine Blink(const Color& color) { co_return; }
]=])

execute_process(COMMAND "${PYTHON}" "${CHECK}" "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK}")
if(result EQUAL 0)
    message(FATAL_ERROR "The coroutine check passed a function returning an alias of a task by reference:\n${output}")
endif()
foreach(expected "Loader.cpp:2: Load returns ObjectTask and takes `engine::AssetReference& reference`"
                 "Loader.cpp:3: Count returns Later and takes `const std::vector<int>& rows`"
                 "Loader.cpp:4: Blink returns Routine and takes `const Color& color`")
    string(FIND "${output}" "${expected}" at)
    if(at LESS 0)
        message(FATAL_ERROR "The coroutine check did not say '${expected}':\n${output}")
    endif()
endforeach()
if(output MATCHES "Loader.h")
    message(FATAL_ERROR "The coroutine check refused the header, whose function takes its key by value:\n${output}")
endif()
message(STATUS "As it must, the coroutine check refuses the aliases' and the routine's reference parameters")
