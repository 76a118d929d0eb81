# The layers check (cmake/CheckLayers.cmake) over a small tree of its own:
# it passes on the tree as made, and fails, naming the file or library, with
# each fault planted on its own.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<folder> -P planted_faults.cmake
#
# The tree: low (widget-free) and lowui (windows) in src/low, mid
# (widget-free) and midui (windows) in src/mid, and a stand-in for Qt's
# headers in qt/ (QtCore, QtWidgets).

cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECK=... -DWORK_DIR=... -P planted_faults.cmake")
endif()

set(failures "")
set(case_number 0)

function(write_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/qt/QtCore/QString "")
  file(WRITE ${root}/qt/QtWidgets/QWidget "")
  file(WRITE ${root}/qt/QtWidgets/QLabel "")
  file(WRITE ${root}/src/low/util.h "#pragma once\n#include <QString>\n")
  file(WRITE ${root}/src/low/util.cpp "#include \"util.h\"\n")
  file(WRITE ${root}/src/low/box.h "#pragma once\n#include <QWidget>\n#include \"low/util.h\"\n")
  file(WRITE ${root}/src/low/box.cpp "#include \"box.h\"\n")
  file(WRITE ${root}/src/mid/calc.h "#pragma once\n#include \"low/util.h\"\n")
  file(WRITE ${root}/src/mid/calc.cpp "#include \"mid/calc.h\"\n")
  file(WRITE ${root}/src/mid/panel.h "#pragma once\n#include <QLabel>\n#include \"low/box.h\"\n#include \"calc.h\"\n")
  file(WRITE ${root}/src/mid/panel.cpp "#include \"panel.h\"\n")
endfunction()

# planted_case(<what> [FILE <file> [OWNER <lib>]] [PREPEND <file> <line>]
#              [LINK <lib> <target>] [EXPECT <text>])
# Makes the tree, adds an empty src/<file> (listed among the files of
# <lib>), puts <line> at the top of src/<file>, adds a link and runs the
# check; with EXPECT the check must fail and name <text>, without it the
# check must pass.
function(planted_case what)
  cmake_parse_arguments(C "" "FILE;OWNER;EXPECT" "PREPEND;LINK" ${ARGN})
  math(EXPR n "${case_number} + 1")
  set(case_number ${n} PARENT_SCOPE)
  set(root ${WORK_DIR}/${n})
  write_tree(${root})
  set(s ${root}/src)
  set(files_low "${s}/low/util.cpp")
  set(files_lowui "${s}/low/box.cpp")
  set(files_mid "${s}/mid/calc.cpp")
  set(files_midui "${s}/mid/panel.cpp")
  if(C_FILE)
    file(WRITE ${s}/${C_FILE} "")
    if(C_OWNER)
      list(APPEND files_${C_OWNER} ${s}/${C_FILE})
    endif()
  endif()
  if(C_PREPEND)
    list(GET C_PREPEND 0 file)
    list(GET C_PREPEND 1 line)
    file(READ ${s}/${file} text)
    file(WRITE ${s}/${file} "${line}\n${text}")
  endif()

  set(links_low "Qt6::Core")
  set(links_lowui "low;Qt6::Widgets")
  set(links_mid "low;Qt6::Core")
  set(links_midui "mid;lowui")
  if(C_LINK)
    list(GET C_LINK 0 lib)
    list(GET C_LINK 1 target)
    list(APPEND links_${lib} ${target})
  endif()
  set(plain "${root}/src;${root}/qt/QtCore;${root}/qt")
  set(widgets "${root}/src;${root}/qt/QtCore;${root}/qt/QtWidgets;${root}/qt")
  set(includes_low ${plain})
  set(includes_lowui ${widgets})
  set(includes_mid ${plain})
  set(includes_midui ${widgets})
  set(table "set(PITROVA_LAYERS \"low;lowui;mid;midui\")\nset(PITROVA_WINDOW_LAYERS \"lowui;midui\")\n")
  foreach(lib low lowui mid midui)
    foreach(what FILES LINKS INCLUDES)
      string(TOLOWER ${what} name)
      string(APPEND table "set(PITROVA_${what}_${lib} \"${${name}_${lib}}\")\n")
    endforeach()
  endforeach()
  file(WRITE ${root}/layers.cmake "${table}
set(PITROVA_TARGET_LINKS_Qt6__Core \"\")
set(PITROVA_TARGET_LINKS_Qt6__Widgets \"Qt6::Core\")
set(PITROVA_TARGET_LINKS_Qt6__Charts \"Qt6::Widgets\")
set(PITROVA_WIDGETS_TARGET \"Qt6::Widgets\")
set(PITROVA_WIDGETS_INCLUDES \"${root}/qt/QtWidgets\")
")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYERS_FILE=${root}/layers.cmake -DSOURCE_DIR=${s} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(DEFINED C_EXPECT)
    string(FIND "${out}" "${C_EXPECT}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(problem "  ${what}: expected a failure naming\n    ${C_EXPECT}\n  got (exit ${rc}):\n${out}")
    endif()
  elseif(NOT rc EQUAL 0)
    set(problem "  ${what}: expected to pass, got:\n${out}")
  endif()
  if(problem)
    set(failures "${failures}${problem}\n" PARENT_SCOPE)
  endif()
endfunction()

planted_case("the tree as made")
planted_case("an own header beside the file comes before the same name on the path"
  FILE low/mid/calc.h OWNER low
  PREPEND low/util.cpp "#include \"mid/calc.h\"")

planted_case("an include up through ../"
  PREPEND low/util.cpp "#include \"../mid/calc.h\""
  EXPECT "src/low/util.cpp (low) includes \"../mid/calc.h\", which is src/mid/calc.h (mid)")
planted_case("an include up in angle brackets"
  PREPEND low/util.cpp "#  include <mid/calc.h>"
  EXPECT "src/low/util.cpp (low) includes <mid/calc.h>, which is src/mid/calc.h (mid)")
planted_case("a window header of the same folder named bare"
  PREPEND mid/calc.cpp "#include \"panel.h\""
  EXPECT "src/mid/calc.cpp (mid) includes \"panel.h\", which is src/mid/panel.h (midui)")
planted_case("a plain include up from a header"
  PREPEND low/util.h "#include \"mid/calc.h\""
  EXPECT "src/low/util.h (low) includes \"mid/calc.h\", which is src/mid/calc.h (mid)")
planted_case("an include up from a file of another extension"
  FILE low/extra.cc OWNER low
  PREPEND low/extra.cc "#include \"mid/calc.h\""
  EXPECT "src/low/extra.cc (low) includes \"mid/calc.h\", which is src/mid/calc.h (mid)")
planted_case("a header of another extension included up"
  FILE mid/calc.hpp
  PREPEND low/util.cpp "#include \"mid/calc.hpp\""
  EXPECT "src/low/util.cpp (low) includes \"mid/calc.hpp\", which is src/mid/calc.hpp (mid)")
planted_case("a header of no library"
  FILE mid/orphan.hh
  EXPECT "src/mid/orphan.hh belongs to no library")

planted_case("a widget-free library linking a library of windows"
  LINK mid lowui
  EXPECT "mid is widget-free but links lowui, a library of windows")
planted_case("a widget-free library linking Qt Widgets"
  LINK mid Qt6::Widgets
  EXPECT "mid is widget-free but links Qt6::Widgets")
planted_case("a widget-free library linking a target that brings Qt Widgets"
  LINK mid Qt6::Charts
  EXPECT "mid is widget-free but links Qt6::Charts")
planted_case("a library linking one above it"
  LINK low mid
  EXPECT "low links mid, which does not lie below it")

planted_case("a Qt Widgets header through its folder"
  PREPEND mid/calc.h "#include <QtWidgets/QLabel>"
  EXPECT "src/mid/calc.h (mid, widget-free) includes <QtWidgets/QLabel>, a Qt Widgets header")
planted_case("a Qt Widgets header off the library's path"
  PREPEND mid/calc.h "#include <QWidget>"
  EXPECT "src/mid/calc.h (mid, widget-free) includes <QWidget>, a Qt Widgets header")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "Layers check: ${case_number} planted trees judged as expected")
