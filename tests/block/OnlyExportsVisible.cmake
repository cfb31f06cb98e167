# The library's dynamic symbol table holds the block's exports and nothing else of ours.
# Objects of the C++ standard library itself (namespace std, _ZSt…/_ZNSt…) that a sanitizer
# build emits keep the visibility the standard library gives them.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" lines "${symbols}")
set(visible)
foreach(line ${lines})
  string(STRIP "${line}" name)
  if(NOT name MATCHES "^_ZN?St")
    list(APPEND visible ${name})
  endif()
endforeach()
list(SORT visible)
set(expected CanSimulateDLL DisposeUserDLL EndSimulationDLL2 GetDLLName GetDialogEnableStruct
  GetNumberOfInputsOutputs GetParameterStruct HideWindowDLL InitSimulationDLL2 InitUserDLL IsUserDLL32
  NumberOfLinesInSystemFile ReadFromFile SetInputChar ShowWindowDLL SimulateDLL2 WriteToFile)
list(SORT expected)
if(NOT visible STREQUAL expected)
  message(FATAL_ERROR "visible symbols differ from the exports:\n  visible: ${visible}\n  expected: ${expected}")
endif()
message(STATUS "only the block's exports are visible")
