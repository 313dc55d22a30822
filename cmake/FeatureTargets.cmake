# One target per layer folder and feature folder, with its dependencies declared and its own include root.
#
# cretavale_feature(<name> [DEPS <feature targets>...] [LIBS <outside libraries>...])
#
# called in the folder's CMakeLists.txt. <name> is the folder's include path with "/" as "." (engine/ui/core ->
# engine.ui.core, src/economy/shop -> economy.shop, tests/support -> tests.support). The target compiles
# the folder's .cpp files (not those of subfolders: each subfolder is a target of its own) and gets an include
# root in the build tree holding links to the folder's headers only, at the path they are included by
# ("engine/core/Engine.h", "clock/RealWorldClocks.h"). That root is PUBLIC, so a target finds the
# headers of the targets it declares, directly or through them, and no others: an include of an undeclared
# folder, or against the layers, does not compile. The repository root and src/ are on no target's path.
#
# cretavale_check_features() at the end of the top-level CMakeLists.txt checks the declared graph: every
# dependency is a feature target, layers only point down (engine <- sdk <- src <- tests), and no cycle.
# CRETAVALE_EXTRA_DEPS ("target:dependency;...") adds edges before the check; the layering tests use it.

set(CRETAVALE_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")
set_property(GLOBAL PROPERTY CRETAVALE_FEATURES "")

# The include path of a folder ("engine/core", "clock", "support") and its layer.
function(_cretavale_folder_path dir out_path out_layer)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(rel MATCHES "^src/(.+)$")
        set(path "${CMAKE_MATCH_1}")
        set(layer src)
    elseif(rel MATCHES "^tests/(.+)$")
        set(path "${CMAKE_MATCH_1}")
        set(layer tests)
    elseif(rel MATCHES "^(engine|sdk)/")
        set(path "${rel}")
        set(layer "${CMAKE_MATCH_1}")
    else()
        message(FATAL_ERROR "cretavale_feature: ${rel} is not under engine/, sdk/, src/ or tests/")
    endif()
    set(${out_path} "${path}" PARENT_SCOPE)
    set(${out_layer} "${layer}" PARENT_SCOPE)
endfunction()

function(cretavale_feature name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPS;LIBS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "cretavale_feature(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    _cretavale_folder_path("${CMAKE_CURRENT_SOURCE_DIR}" path layer)
    string(REPLACE "/" "." expected "${path}")
    if(layer STREQUAL "tests")
        set(expected "tests.${expected}")
    endif()
    if(NOT name STREQUAL expected)
        message(FATAL_ERROR "cretavale_feature: the target of ${CMAKE_CURRENT_SOURCE_DIR} is named ${expected}, not ${name}")
    endif()

    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")

    # Links are made again on every configure, so a removed or moved header is gone from the root at once.
    set(root "${CRETAVALE_INCLUDE_ROOTS}/${name}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}/${path}")
    foreach(header IN LISTS headers)
        get_filename_component(file_name "${header}" NAME)
        file(CREATE_LINK "${header}" "${root}/${path}/${file_name}" SYMBOLIC)
    endforeach()

    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE ${headers})
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} "${root}")
    target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_LIBS})

    set_property(GLOBAL APPEND PROPERTY CRETAVALE_FEATURES ${name})
    set_property(GLOBAL PROPERTY CRETAVALE_DEPS_${name} ${ARG_DEPS})
    set_property(GLOBAL PROPERTY CRETAVALE_LAYER_${name} ${layer})
endfunction()

# A layer's aggregate (engine, sdk, game): every feature target of the layer, for programs that want all of it.
# Feature targets never link an aggregate; they name what they use.
function(cretavale_layer name layer)
    add_library(${name} INTERFACE)
    get_property(features GLOBAL PROPERTY CRETAVALE_FEATURES)
    foreach(feature IN LISTS features)
        get_property(feature_layer GLOBAL PROPERTY CRETAVALE_LAYER_${feature})
        if(feature_layer STREQUAL layer)
            target_link_libraries(${name} INTERFACE ${feature})
        endif()
    endforeach()
endfunction()

# Depth-first walk; `path` is the chain of targets that led here, for the message naming a cycle.
function(_cretavale_visit node path)
    get_property(state GLOBAL PROPERTY CRETAVALE_VISIT_${node})
    if(state STREQUAL "done")
        return()
    endif()
    list(APPEND path ${node})
    if(state STREQUAL "open")
        list(FIND path ${node} start)
        list(SUBLIST path ${start} -1 cycle)
        string(JOIN " -> " text ${cycle})
        message(FATAL_ERROR "Dependency cycle between feature targets: ${text}\n"
                            "Move what both sides need into a target below them (see docs/architecture.md).")
    endif()
    set_property(GLOBAL PROPERTY CRETAVALE_VISIT_${node} open)
    get_property(deps GLOBAL PROPERTY CRETAVALE_DEPS_${node})
    foreach(dep IN LISTS deps)
        _cretavale_visit(${dep} "${path}")
    endforeach()
    set_property(GLOBAL PROPERTY CRETAVALE_VISIT_${node} done)
endfunction()

function(cretavale_check_features)
    get_property(features GLOBAL PROPERTY CRETAVALE_FEATURES)
    foreach(edge IN LISTS CRETAVALE_EXTRA_DEPS)
        if(NOT edge MATCHES "^([^:]+):([^:]+)$")
            message(FATAL_ERROR "CRETAVALE_EXTRA_DEPS: '${edge}' is not target:dependency")
        endif()
        set_property(GLOBAL APPEND PROPERTY CRETAVALE_DEPS_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endforeach()

    # Which layers each layer may use.
    set(allowed_engine engine)
    set(allowed_sdk engine sdk)
    set(allowed_src engine sdk src)
    set(allowed_tests engine sdk src tests)
    foreach(feature IN LISTS features)
        get_property(layer GLOBAL PROPERTY CRETAVALE_LAYER_${feature})
        get_property(deps GLOBAL PROPERTY CRETAVALE_DEPS_${feature})
        foreach(dep IN LISTS deps)
            if(NOT dep IN_LIST features)
                message(FATAL_ERROR "${feature} depends on ${dep}, which is no feature target")
            endif()
            get_property(dep_layer GLOBAL PROPERTY CRETAVALE_LAYER_${dep})
            if(NOT dep_layer IN_LIST allowed_${layer})
                message(FATAL_ERROR "Layer break: ${feature} (${layer}/) may not depend on ${dep} (${dep_layer}/); "
                                    "engine/ knows nothing above it, sdk/ knows only engine/")
            endif()
        endforeach()
    endforeach()

    foreach(feature IN LISTS features)
        set_property(GLOBAL PROPERTY CRETAVALE_VISIT_${feature} "")
    endforeach()
    foreach(feature IN LISTS features)
        _cretavale_visit(${feature} "")
    endforeach()
endfunction()

# The dependency graph as text for docs/architecture.md: `cmake -P` cannot see targets, so the configure writes
# it to the build tree (include/feature-graph.txt).
function(cretavale_write_feature_graph file)
    get_property(features GLOBAL PROPERTY CRETAVALE_FEATURES)
    set(text "")
    foreach(feature IN LISTS features)
        get_property(deps GLOBAL PROPERTY CRETAVALE_DEPS_${feature})
        string(JOIN " " deps_text ${deps})
        string(APPEND text "${feature}: ${deps_text}\n")
    endforeach()
    file(WRITE "${file}" "${text}")
endfunction()
