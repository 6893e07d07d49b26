# cmake -DPROGRAMS="a|b" -P CheckAbsent.cmake: fails when a program defines a symbol of the gateway's
# test panel or of the test-prefix switch.
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  execute_process(COMMAND nm -C --defined-only ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "nm failed on ${program}")
  endif()
  if(symbols MATCHES "HalberdTransport::TransportTest|FrameworkHotfix::DevUpdateSettings")
    message(FATAL_ERROR "${program} carries the development tools of the backend links")
  endif()
  message(STATUS "${program}: no backend development tools")
endforeach()
