# Fails when a source file includes from a layer above its own, or when an engine file (outside any
# widgets/ folder) includes a widget header. Run as: cmake -DSOURCE_DIR=<repo>/src -P layers.cmake
#
# Layers, lowest first; a file may include from its own folder and from lower layers only.
# Folders of the same rank are independent of each other.
set(rank_platform 0)
set(rank_core 1)
set(rank_simulator 2)
set(rank_ui 2)
set(rank_serial 3)
set(rank_titling 4)
set(rank_app 5)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${source}")
    if(layer STREQUAL source OR NOT DEFINED rank_${layer})
        continue() # the program's entry sits above every layer
    endif()
    string(FIND "${source}" "/widgets/" widget_pos)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
        string(REGEX MATCH "^[^/]+" target_layer "${target}")
        if(target_layer STREQUAL target OR NOT DEFINED rank_${target_layer})
            continue()
        endif()
        if(NOT target_layer STREQUAL layer AND NOT rank_${target_layer} LESS rank_${layer})
            list(APPEND violations "${source} includes ${target} (${layer} may not use ${target_layer})")
        endif()
        string(FIND "${target}" "/widgets/" target_widget_pos)
        if(widget_pos EQUAL -1 AND NOT target_widget_pos EQUAL -1)
            list(APPEND violations "${source} includes ${target} (an engine file may not use widgets)")
        endif()
    endforeach()
endforeach()

list(LENGTH sources checked)
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "${checked} files follow the layers")
