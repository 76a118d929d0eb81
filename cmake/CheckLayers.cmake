# Checks that the libraries under src/ are layered:
#   cmake -DLAYERS_FILE=<build>/layers/layers.cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# LAYERS_FILE (written by src/CMakeLists.txt) holds the layer table, lowest
# first, the libraries of it that hold windows, each library's files, direct
# links and include path, the links of the other targets they reach and the
# header folders of Qt Widgets.  Every include under src/ is resolved as the
# compiler resolves it: a name in quotes beside the including file first,
# then along the include path of the file's library; a name in angle
# brackets along that path only.  Fails when
#  - a library links a library that is not listed before it;
#  - a widget-free library links a library of windows, or a target that is
#    or brings Qt Widgets;
#  - a source or header file under src/ belongs to no library or to two (a
#    header belongs to the library of the source of the same name unless
#    listed itself);
#  - a file includes a file of another library that its own library does not
#    link, directly or through others;
#  - a file of a widget-free library includes a Qt Widgets header.
# Every fault is listed, naming the file, before the check fails.

cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS_FILE OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DLAYERS_FILE=... -DSOURCE_DIR=... -P CheckLayers.cmake")
endif()
include(${LAYERS_FILE})
cmake_path(NORMAL_PATH SOURCE_DIR)
string(REGEX REPLACE "/$" "" SOURCE_DIR "${SOURCE_DIR}")

set(source_extensions c cc cpp cxx c++)
set(header_extensions h hh hpp hxx h++ inl ipp tpp)

set(faults "")
macro(fault text)
  list(APPEND faults "${text}")
endmacro()

# Variable-safe key of a path or target name.
macro(key_of name out)
  string(MAKE_C_IDENTIFIER "${name}" ${out})
endmacro()

# Whether path lies in one of the folders (or is one of them).
function(path_under path folders out)
  foreach(dir IN LISTS folders)
    cmake_path(IS_PREFIX dir "${path}" NORMALIZE inside)
    if(inside)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The file an include names, searched as the compiler searches: beside the
# including file first for quotes, then along the folders; "" when none.
function(resolve_include from_dir delimiter name folders out)
  if(IS_ABSOLUTE "${name}")
    set(candidates "${name}")
  else()
    set(candidates "")
    if(delimiter STREQUAL "\"")
      list(APPEND candidates "${from_dir}/${name}")
    endif()
    foreach(dir IN LISTS folders)
      list(APPEND candidates "${dir}/${name}")
    endforeach()
  endif()
  foreach(path IN LISTS candidates)
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
      cmake_path(NORMAL_PATH path)
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Rank of each library and links that do not reach down.
set(rank 0)
foreach(lib IN LISTS PITROVA_LAYERS)
  set(rank_${lib} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()
foreach(lib IN LISTS PITROVA_LAYERS)
  foreach(dep IN LISTS PITROVA_LINKS_${lib})
    if(DEFINED rank_${dep} AND NOT rank_${dep} LESS rank_${lib})
      fault("${lib} links ${dep}, which does not lie below it in the layers")
    endif()
  endforeach()
endforeach()

# Everything each library may include from: itself and the libraries it
# links, directly or through others.
foreach(lib IN LISTS PITROVA_LAYERS)
  set(reach ${lib})
  set(todo ${PITROVA_LINKS_${lib}})
  while(todo)
    list(POP_FRONT todo dep)
    if(DEFINED rank_${dep} AND NOT dep IN_LIST reach)
      list(APPEND reach ${dep})
      list(APPEND todo ${PITROVA_LINKS_${dep}})
    endif()
  endwhile()
  set(reach_${lib} ${reach})
endforeach()

# Widget-free libraries: no library of windows and no Qt Widgets among their
# links.  A linked widget-free library answers for its own links.
function(brings_widgets target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL PITROVA_WIDGETS_TARGET)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT t IN_LIST seen)
      list(APPEND seen ${t})
      key_of("${t}" tk)
      list(APPEND todo ${PITROVA_TARGET_LINKS_${tk}})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
foreach(lib IN LISTS PITROVA_LAYERS)
  if(lib IN_LIST PITROVA_WINDOW_LAYERS)
    continue()
  endif()
  foreach(dep IN LISTS PITROVA_LINKS_${lib})
    if(dep IN_LIST PITROVA_WINDOW_LAYERS)
      fault("${lib} is widget-free but links ${dep}, a library of windows")
    elseif(NOT DEFINED rank_${dep})
      brings_widgets("${dep}" widgets)
      if(widgets)
        fault("${lib} is widget-free but links ${dep}, which is or brings Qt Widgets")
      endif()
    endif()
  endforeach()
endforeach()

# Owner of each file, as a path relative to src/.
foreach(lib IN LISTS PITROVA_LAYERS)
  foreach(f IN LISTS PITROVA_FILES_${lib})
    cmake_path(RELATIVE_PATH f BASE_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE rel)
    key_of("${rel}" k)
    if(DEFINED owner_${k} AND NOT owner_${k} STREQUAL lib)
      fault("src/${rel} belongs to both ${owner_${k}} and ${lib}")
    endif()
    set(owner_${k} ${lib})
  endforeach()
endforeach()

set(patterns "")
foreach(ext IN LISTS source_extensions header_extensions)
  list(APPEND patterns ${SOURCE_DIR}/*.${ext})
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT files)
list(JOIN header_extensions "|" header_alternatives)
string(REPLACE "+" "\\+" header_alternatives "${header_alternatives}")
foreach(rel IN LISTS files)
  key_of("${rel}" k)
  if(NOT DEFINED owner_${k} AND rel MATCHES "\\.(${header_alternatives})$")
    string(REGEX REPLACE "\\.[^.]+$" "" stem "${rel}")
    foreach(ext IN LISTS source_extensions)
      key_of("${stem}.${ext}" sk)
      if(DEFINED owner_${sk})
        set(owner_${k} ${owner_${sk}})
        break()
      endif()
    endforeach()
  endif()
  if(NOT DEFINED owner_${k})
    fault("src/${rel} belongs to no library: list it in its folder's sources.cmake")
  endif()
endforeach()

# Each library's include path, without repeats.
foreach(lib IN LISTS PITROVA_LAYERS)
  set(path ${PITROVA_INCLUDES_${lib}})
  list(REMOVE_DUPLICATES path)
  set(includes_${lib} ${path})
endforeach()

foreach(rel IN LISTS files)
  key_of("${rel}" k)
  if(NOT DEFINED owner_${k})
    continue()  # reported above
  endif()
  set(lib ${owner_${k}})
  set(widget_free TRUE)
  if(lib IN_LIST PITROVA_WINDOW_LAYERS)
    set(widget_free FALSE)
  endif()
  cmake_path(GET rel PARENT_PATH rel_dir)
  set(from_dir ${SOURCE_DIR})
  if(rel_dir)
    string(APPEND from_dir "/${rel_dir}")
  endif()
  file(STRINGS ${SOURCE_DIR}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(delimiter STREQUAL "<")
      set(written "<${name}>")
    else()
      set(written "\"${name}\"")
    endif()
    resolve_include("${from_dir}" "${delimiter}" "${name}" "${includes_${lib}}" found)

    if(widget_free)
      set(widgets_header FALSE)
      if(found)
        path_under("${found}" "${PITROVA_WIDGETS_INCLUDES}" widgets_header)
      else()
        # Not on the library's path: a header of Qt Widgets all the same,
        # whichever library's path happens to compile it.
        resolve_include("${from_dir}" "<" "${name}" "${PITROVA_WIDGETS_INCLUDES}" in_widgets)
        if(in_widgets)
          set(widgets_header TRUE)
        endif()
      endif()
      if(widgets_header)
        fault("src/${rel} (${lib}, widget-free) includes ${written}, a Qt Widgets header")
        continue()
      endif()
    endif()

    # Files outside src/ (generated headers, Qt, the system) are no layer's.
    if(NOT found)
      continue()
    endif()
    cmake_path(IS_PREFIX SOURCE_DIR "${found}" NORMALIZE in_sources)
    if(NOT in_sources)
      continue()
    endif()
    cmake_path(RELATIVE_PATH found BASE_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE inc)
    key_of("${inc}" ik)
    if(NOT DEFINED owner_${ik})
      continue()  # reported above, or no source or header file
    endif()
    set(target ${owner_${ik}})
    if(NOT target IN_LIST reach_${lib})
      set(text "src/${rel} (${lib}) includes ${written}, which is src/${inc} (${target}), a library ${lib} does not lie above")
      if(widget_free AND target IN_LIST PITROVA_WINDOW_LAYERS)
        string(APPEND text " (${target} holds windows, ${lib} is widget-free)")
      endif()
      fault("${text}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The libraries under src/ are not layered (${n}):\n  ${text}")
endif()
message(STATUS "Layers: every include under src/ reaches down; the widget-free libraries reach no widgets")
