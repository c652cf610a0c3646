# The event graphs the README shows, kept as DOT in docs/ with the pictures
# Graphviz draws from them: the whole graph of the example mod, and the
# neighbourhood of one event of a generated mod of 16 380 events.
#
#   cmake -DEVCHECK=... -DSOURCE_DIR=... -DWORK=... -DMODE=check|write -P GraphPictures.cmake
#
# check: fails when a DOT file of docs/ is not what the program writes.
# write: writes each DOT file of docs/ with the program, then docs/NAME.svg
# from it with dot. WORK is a scratch folder, emptied first.
set(focus 108190)

find_program(python python3 REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE_DIR}/examples/ DESTINATION ${WORK}/example PATTERN evcheck.log EXCLUDE)
execute_process(COMMAND ${python} ${SOURCE_DIR}/bench/generate_mod.py ${WORK}/generated
                        --events 16380
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "bench/generate_mod.py failed (${result})")
endif()

# Writes the graph of the mod in folder as NAME.dot in WORK, with the
# program's other options.
function(write_graph name folder)
  execute_process(COMMAND ${EVCHECK} -f gcc --graph=${WORK}/${name}.dot ${ARGN}
                  WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "evcheck failed on ${folder} (${result}): ${errors}")
  endif()
endfunction()

write_graph(example-graph ${WORK}/example)
write_graph(focused-graph ${WORK}/generated --graph-focus=${focus})

set(problems "")
foreach(name example-graph focused-graph)
  set(committed ${SOURCE_DIR}/docs/${name}.dot)
  if(MODE STREQUAL "write")
    configure_file(${WORK}/${name}.dot ${committed} COPYONLY)
    execute_process(COMMAND dot -Tsvg ${committed} -o ${SOURCE_DIR}/docs/${name}.svg
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dot could not draw docs/${name}.dot (${result})")
    endif()
    continue()
  endif()
  file(READ ${WORK}/${name}.dot written)
  set(kept "")
  if(EXISTS ${committed})
    file(READ ${committed} kept)
  endif()
  if(NOT written STREQUAL kept)
    string(APPEND problems "\n  docs/${name}.dot is not what evcheck writes")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}\n(cmake --build BUILD --target graph-pictures writes them)")
endif()
