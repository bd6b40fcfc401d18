# The generated blocks of the documents: written anew, or checked against
# what the tools give now.
#
#   cmake -DMODE=write -DSOURCE_DIR=DIR [TOOLS] -P docs/Figures.cmake
#   cmake -DMODE=check -DBLOCK=NAME -DSOURCE_DIR=DIR [TOOLS] -P docs/Figures.cmake
#
# TOOLS: -DPRESENTER_COMPARISON=, -DMEASURE_TERMINAL=, -DMEASURE_WINDOW= (the
# programs' paths; a block whose program is not given is left as it is),
# -DFUZZ_TARGETS=name,name,... and -DBUILD_DESCRIPTION=, which says how the
# measured programs were built.
#
# A block is the text between "<!-- generated: NAME ... -->" and
# "<!-- end generated: NAME -->". What the code alone decides (bytes, the
# fuzz targets) is checked exactly. What the machine decides (times, CPU,
# memory) cannot be: it is checked for its columns and the labels of its
# rows only, from a short run of the same tools.
cmake_minimum_required(VERSION 3.20)

set(figuresDocument "${SOURCE_DIR}/docs/figures.md")
set(fuzzingDocument "${SOURCE_DIR}/docs/fuzzing.md")
set(regenerate "cmake --build BUILD --target morrowg1_figures")
# The measured stretches of a check: long enough for every row to be there.
set(checkStretch 1)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# The standard output of a program that must succeed, without its last line end.
function(run_tool out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command} failed (${status}):\n${output}${errors}")
  endif()
  string(STRIP "${output}" output)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# ---- Blocks in a document ----------------------------------------------------

function(begin_mark_of name out)
  set(${out} "<!-- generated: ${name} (${regenerate}) -->" PARENT_SCOPE)
endfunction()

# Where the block's text starts and ends in the document; fails without its marks.
function(find_block document text name firstOut endOut)
  begin_mark_of(${name} begin)
  set(end "<!-- end generated: ${name} -->")
  string(FIND "${text}" "${begin}" beginAt)
  string(FIND "${text}" "${end}" endAt)
  if(beginAt LESS 0 OR endAt LESS beginAt)
    fail("${document} has no marks for the block ${name}:\n  ${begin}\n  ${end}")
  endif()
  string(LENGTH "${begin}" beginLength)
  math(EXPR first "${beginAt} + ${beginLength}")
  set(${firstOut} ${first} PARENT_SCOPE)
  set(${endOut} ${endAt} PARENT_SCOPE)
endfunction()

function(read_block document name out)
  file(READ "${document}" text)
  find_block("${document}" "${text}" ${name} first end)
  math(EXPR length "${end} - ${first}")
  string(SUBSTRING "${text}" ${first} ${length} block)
  string(STRIP "${block}" block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

function(write_block document name content)
  file(READ "${document}" text)
  find_block("${document}" "${text}" ${name} first end)
  string(SUBSTRING "${text}" 0 ${first} before)
  string(SUBSTRING "${text}" ${end} -1 after)
  set(updated "${before}\n\n${content}\n\n${after}")
  if(NOT updated STREQUAL text)
    file(WRITE "${document}" "${updated}")
    message(STATUS "Wrote ${name} into ${document}")
  else()
    message(STATUS "${name} in ${document} is as it was")
  endif()
endfunction()

# ---- Tables of measured figures -------------------------------------------

# The rows of a Markdown table printed by a measuring tool, as
# "label|value" items; its header and separator lines are left out.
function(measured_rows output out)
  string(REGEX MATCHALL "\\| [^\n]*" lines "${output}")
  list(POP_FRONT lines)
  set(rows "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\\| *([^|]*[^| ]) *\\| *([^|]*[^| ]) *\\|$")
      fail("not a row of figures: ${line}")
    endif()
    list(APPEND rows "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  endforeach()
  if(NOT rows)
    fail("no figures in:\n${output}")
  endif()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

function(labels_of rows out)
  set(labels "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "\\|.*" "" label "${row}")
    list(APPEND labels "${label}")
  endforeach()
  set(${out} "${labels}" PARENT_SCOPE)
endfunction()

# A table with one column of values for each run, which must have measured
# the same rows. RUNS names variables that hold rows; COLUMNS the headings.
function(figures_table out)
  cmake_parse_arguments(ARG "" "" "RUNS;COLUMNS" ${ARGN})
  list(GET ARG_RUNS 0 firstRun)
  labels_of("${${firstRun}}" labels)
  set(header "| figure |")
  set(separator "|---|")
  foreach(column IN LISTS ARG_COLUMNS)
    string(APPEND header " ${column} |")
    string(APPEND separator "---:|")
  endforeach()
  set(table "${header}\n${separator}")
  list(LENGTH labels rowCount)
  math(EXPR lastRow "${rowCount} - 1")
  foreach(index RANGE ${lastRow})
    list(GET labels ${index} label)
    set(line "| ${label} |")
    foreach(run IN LISTS ARG_RUNS)
      labels_of("${${run}}" runLabels)
      if(NOT runLabels STREQUAL labels)
        fail("the runs measured different rows:\n${labels}\n${runLabels}")
      endif()
      list(GET ${run} ${index} row)
      string(REGEX REPLACE "^[^|]*\\|" "" value "${row}")
      string(APPEND line " ${value} |")
    endforeach()
    string(APPEND table "\n${line}")
  endforeach()
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

function(machine_line out)
  cmake_host_system_information(RESULT processor QUERY PROCESSOR_DESCRIPTION)
  cmake_host_system_information(RESULT kernel QUERY OS_NAME OS_RELEASE)
  string(REPLACE ";" " " kernel "${kernel}")
  set(system "")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release prettyName REGEX "^PRETTY_NAME=")
    string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1, " system "${prettyName}")
  endif()
  string(STRIP "${processor}" processor)
  set(${out} "Measured on ${processor}, ${system}${kernel}; ${BUILD_DESCRIPTION}."
    PARENT_SCOPE)
endfunction()

# The header and the row labels of a block's table: what a check of
# measured figures compares.
function(table_shape block out)
  string(REGEX MATCHALL "\\| [^\n]*" lines "${block}")
  set(shape "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\\| ([^|]*[^| ]) *\\|.*" "\\1" label "${line}")
    list(APPEND shape "${label}")
  endforeach()
  list(GET lines 0 header)
  list(PREPEND shape "${header}")
  set(${out} "${shape}" PARENT_SCOPE)
endfunction()

# ---- The blocks --------------------------------------------------------------

function(presenter_comparison_block out)
  run_tool(output "${PRESENTER_COMPARISON}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(terminal_block stretch out)
  run_tool(standard "${MEASURE_TERMINAL}" --stretch ${stretch})
  run_tool(trueColour "${MEASURE_TERMINAL}" --stretch ${stretch} --truecolour)
  measured_rows("${standard}" standardRows)
  measured_rows("${trueColour}" trueColourRows)
  figures_table(table RUNS standardRows trueColourRows COLUMNS "16 colours" "24-bit colour")
  machine_line(machine)
  set(${out} "${machine}\n\n${table}" PARENT_SCOPE)
endfunction()

function(window_block stretch out)
  run_tool(output "${MEASURE_WINDOW}" --stretch ${stretch})
  measured_rows("${output}" rows)
  figures_table(table RUNS rows COLUMNS "window")
  machine_line(machine)
  set(${out} "${machine}\n\n${table}" PARENT_SCOPE)
endfunction()

# A row for each fuzz target: its name and the opening comment of its
# source, which says what it is fed and what must hold.
function(fuzz_targets_block out)
  string(REPLACE "," ";" targets "${FUZZ_TARGETS}")
  set(table "| target | what it is fed, and what must hold |\n|---|---|")
  foreach(target IN LISTS targets)
    set(source "${SOURCE_DIR}/fuzz/${target}_fuzzer.cpp")
    file(READ "${source}" text)
    if(NOT text MATCHES "^(// [^\n]*\n)+")
      fail("${source} does not open with a comment that says what it checks")
    endif()
    string(REGEX REPLACE "// " "" comment "${CMAKE_MATCH_0}")
    string(REPLACE "\n" " " comment "${comment}")
    string(STRIP "${comment}" comment)
    string(APPEND table "\n| `${target}` | ${comment} |")
  endforeach()
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

# ---- Write or check -------------------------------------------------------

function(check_exactly document name now)
  read_block("${document}" ${name} committed)
  if(NOT committed STREQUAL now)
    fail("${document}: the block ${name} is out of date. Now it reads:\n\n${now}\n\n"
      "Run ${regenerate} and commit docs/.")
  endif()
endfunction()

function(check_shape document name now)
  read_block("${document}" ${name} committed)
  table_shape("${committed}" committedShape)
  table_shape("${now}" nowShape)
  if(NOT committedShape STREQUAL nowShape)
    string(REPLACE ";" "\n  " committedShape "${committedShape}")
    string(REPLACE ";" "\n  " nowShape "${nowShape}")
    fail("${document}: the table ${name} does not have the rows and columns that the tools "
      "measure now.\nCommitted:\n  ${committedShape}\nNow:\n  ${nowShape}\n"
      "Run ${regenerate} and commit docs/.")
  endif()
endfunction()

if(MODE STREQUAL "write")
  if(PRESENTER_COMPARISON)
    presenter_comparison_block(block)
    write_block("${figuresDocument}" presenter-comparison "${block}")
  endif()
  if(MEASURE_TERMINAL)
    terminal_block(10 block)
    write_block("${figuresDocument}" terminal "${block}")
  endif()
  if(MEASURE_WINDOW)
    window_block(10 block)
    write_block("${figuresDocument}" window "${block}")
  else()
    message(STATUS "The window's figures are left as they were: this build has no "
      "measure_window (it needs SDL2, Xvfb, xdotool and libx11-dev)")
  endif()
  fuzz_targets_block(block)
  write_block("${fuzzingDocument}" fuzz-targets "${block}")
elseif(MODE STREQUAL "check" AND BLOCK STREQUAL "presenter-comparison")
  presenter_comparison_block(block)
  check_exactly("${figuresDocument}" ${BLOCK} "${block}")
elseif(MODE STREQUAL "check" AND BLOCK STREQUAL "terminal")
  terminal_block(${checkStretch} block)
  check_shape("${figuresDocument}" ${BLOCK} "${block}")
elseif(MODE STREQUAL "check" AND BLOCK STREQUAL "window")
  window_block(${checkStretch} block)
  check_shape("${figuresDocument}" ${BLOCK} "${block}")
elseif(MODE STREQUAL "check" AND BLOCK STREQUAL "fuzz-targets")
  fuzz_targets_block(block)
  check_exactly("${fuzzingDocument}" ${BLOCK} "${block}")
else()
  fail("MODE=write, or MODE=check with BLOCK=presenter-comparison, terminal, window or "
    "fuzz-targets")
endif()
