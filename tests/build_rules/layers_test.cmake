# Proves the layer check (layers.cmake): it passes a clean tree that uses every allowed kind of include, and
# reports each kind of include against the layers when one such file is added to that tree. Run as:
#   cmake -DCHECKER=<layers.cmake> -DWORK_DIR=<scratch folder> -P layers_test.cmake

if(NOT CHECKER OR NOT WORK_DIR)
    message(FATAL_ERROR "CHECKER and WORK_DIR must be set")
endif()

# A small tree with one file per layer and a widget, whose includes all go the allowed way.
function(write_clean_tree root)
    file(REMOVE_RECURSE "${root}")
    file(WRITE "${root}/platform/device.h" "#pragma once\n#include <termios.h>\n")
    file(WRITE "${root}/core/text.h" "#pragma once\n#include \"platform/device.h\"\n#include <QByteArray>\n")
    file(WRITE "${root}/simulator/sim.h" "#pragma once\n#include <core/text.h>\n")
    file(WRITE "${root}/ui/tabs.h" "#pragma once\n#include \"../core/text.h\"\n")
    file(WRITE "${root}/ui/widgets/tabwidget.h" "#pragma once\n#include \"ui/tabs.h\"\n")
    file(WRITE "${root}/serial/port.h" "#pragma once\n#include \"ui/tabs.h\"\n#include <simulator/sim.h>\n")
    file(WRITE "${root}/serial/port.cpp" "#include \"port.h\"\n#include \"../simulator/sim.h\"\n")
    file(WRITE "${root}/serial/widgets/page.h"
        "#pragma once\n#include \"../port.h\"\n#include \"ui/widgets/tabwidget.h\"\n#include <QWidget>\n")
    file(WRITE "${root}/serial/widgets/page.cpp" "#include \"page.h\"\n#include <QtWidgets/QLabel>\n")
    file(WRITE "${root}/titling/flow.h" "#pragma once\n#include \"serial/port.h\"\n#include \"core/version_info.h\"\n")
    file(WRITE "${root}/app/entry.h" "#pragma once\n#include \"titling/flow.h\"\n")
    file(WRITE "${root}/app/widgets/window.h" "#pragma once\n#include \"app/entry.h\"\n#include \"serial/widgets/page.h\"\n")
    file(WRITE "${root}/main.cpp" "#include \"app/widgets/window.h\"\n")
endfunction()

# Runs the checker on a tree; sets <failed> and <output>.
function(run_checker root failed output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECKER}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(result EQUAL 0)
        set(${failed} FALSE PARENT_SCOPE)
    else()
        set(${failed} TRUE PARENT_SCOPE)
    endif()
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(errors "")

write_clean_tree("${WORK_DIR}/clean")
run_checker("${WORK_DIR}/clean" failed output)
if(failed)
    list(APPEND errors "the clean tree was refused:\n${output}")
endif()

# Each row: a name; the file added to the clean tree; its include line; what the report must say.
set(cases
    "relative upward|serial/relative.cpp|#include \"../app/entry.h\"|serial may not use app"
    "angle-bracket upward|serial/angle.cpp|#include <titling/flow.h>|serial may not use titling"
    "plain upward|core/plain.h|#include \"serial/port.h\"|core may not use serial"
    "side by side|ui/beside.h|#include \"simulator/sim.h\"|ui may not use simulator"
    "upward from a header, relative|titling/up.h|#  include \"../app/entry.h\"|titling may not use app"
    "widget from engine, relative|serial/relwidget.cpp|#include \"widgets/page.h\"|an engine file may not use widgets"
    "widget from engine, from the top|serial/topwidget.cpp|#include \"serial/widgets/page.h\"|an engine file may not use widgets"
    "widget from engine, angle brackets|serial/anglewidget.cpp|#include <serial/widgets/page.h>|an engine file may not use widgets"
    "widget from engine, lower layer|titling/lowerwidget.cpp|#include \"../ui/widgets/tabwidget.h\"|an engine file may not use widgets"
    "widget from engine, missing file|serial/missingwidget.cpp|#include \"widgets/notyet.h\"|an engine file may not use widgets"
    "upward from a widget, relative|serial/widgets/up.cpp|#include \"../../titling/flow.h\"|serial may not use titling")
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 file)
    list(GET fields 2 line)
    list(GET fields 3 expected)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" folder "${name}")
    set(root "${WORK_DIR}/${folder}")
    write_clean_tree("${root}")
    file(WRITE "${root}/${file}" "${line}\n")
    run_checker("${root}" failed output)
    if(NOT failed)
        list(APPEND errors "${name}: ${file} with '${line}' passed the check")
    else()
        string(FIND "${output}" "${file} includes" file_named)
        string(FIND "${output}" "${expected}" reason_given)
        if(file_named EQUAL -1 OR reason_given EQUAL -1)
            list(APPEND errors "${name}: the report does not say '${file} includes ... (${expected})':\n${output}")
        endif()
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
list(LENGTH cases count)
if(errors)
    list(JOIN errors "\n" text)
    message(FATAL_ERROR "The layer check is wrong:\n${text}")
endif()
message(STATUS "the layer check passes a clean tree and reports all ${count} kinds of include against the layers")
