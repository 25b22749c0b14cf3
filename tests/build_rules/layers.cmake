# Fails when a source file includes from a layer above its own or from a folder of the same rank, or when an
# engine file (outside any widgets/ folder) includes a widget header. Run as:
#   cmake -DSOURCE_DIR=<repo>/src -P layers.cmake
#
# An include is the project's own when it names a file of the tree or starts with a layer's folder, whether
# written in quotes or in angle brackets. A quoted path is taken from the including file's folder first (as
# the compiler does: "../app/x.h", "widgets/x.h"), then from the top of the tree.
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
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The path of an included file from the top of the tree, or "" when it is no file of the project's own.
function(resolve_include source quote target out)
    get_filename_component(folder "${SOURCE_DIR}/${source}" DIRECTORY)
    set(candidates "${SOURCE_DIR}/${target}")
    if(quote STREQUAL "\"")
        list(PREPEND candidates "${folder}/${target}")
    endif()
    foreach(candidate IN LISTS candidates)
        cmake_path(NORMAL_PATH candidate)
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
            cmake_path(IS_PREFIX SOURCE_DIR "${candidate}" NORMALIZE inside)
            if(inside)
                file(RELATIVE_PATH relative "${SOURCE_DIR}" "${candidate}")
                set(${out} "${relative}" PARENT_SCOPE)
            else()
                set(${out} "" PARENT_SCOPE)
            endif()
            return()
        endif()
    endforeach()
    # A file that does not exist (yet, or generated): the project's own when it starts with a layer's folder.
    string(REGEX MATCH "^[^/]+" first "${target}")
    if(DEFINED rank_${first} AND NOT first STREQUAL target)
        set(${out} "${target}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${source}")
    if(layer STREQUAL source OR NOT DEFINED rank_${layer})
        continue() # the program's entry sits above every layer
    endif()
    string(REGEX MATCH "(^|/)widgets/" source_is_widget "${source}")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^<\"]*([<\"])([^>\"]+)[>\"].*$" "\\1" quote "${line}")
        string(REGEX REPLACE "^[^<\"]*([<\"])([^>\"]+)[>\"].*$" "\\2" target "${line}")
        # A widget header by any path, even one that names no existing file.
        string(REGEX MATCH "(^|/)widgets/" target_is_widget "${target}")
        resolve_include("${source}" "${quote}" "${target}" resolved)
        if(resolved)
            string(REGEX MATCH "(^|/)widgets/" target_is_widget "${resolved}")
            string(REGEX MATCH "^[^/]+" target_layer "${resolved}")
            if(DEFINED rank_${target_layer} AND NOT target_layer STREQUAL layer
               AND NOT rank_${target_layer} LESS rank_${layer})
                list(APPEND violations "${source} includes ${target} (${layer} may not use ${target_layer})")
            endif()
        endif()
        if(NOT source_is_widget AND target_is_widget AND (resolved OR quote STREQUAL "\""))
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
