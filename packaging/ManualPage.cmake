# One manual page from a program's help, at build time, compressed as
# Debian keeps manual pages (gzip -9n: no name or time in the header).
#
# cmake -DPROGRAM=... -DHELP_ARGUMENT=--help -DCONVERTER=... -DTITLE=...
#   -DSECTION=... -DDATE=... -DSOURCE=... -DMANUAL=... [-DNAME_LINE=...]
#   [-DMORE=sections.txt] -DGZIP=... -DOUTPUT=page.6.gz -P ManualPage.cmake
set(converterArguments "")
if(DEFINED NAME_LINE)
  list(APPEND converterArguments --usage "${NAME_LINE}")
endif()
if(DEFINED MORE)
  list(APPEND converterArguments --more "${MORE}")
endif()
list(APPEND converterArguments "${TITLE}" "${SECTION}" "${DATE}" "${SOURCE}" "${MANUAL}")
cmake_path(REMOVE_EXTENSION OUTPUT LAST_ONLY OUTPUT_VARIABLE page)
execute_process(
  COMMAND "${PROGRAM}" ${HELP_ARGUMENT}
  COMMAND "${CONVERTER}" ${converterArguments}
  OUTPUT_FILE "${page}"
  RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The manual page ${page} was not made: ${results}")
  endif()
endforeach()
execute_process(COMMAND "${GZIP}" -9nf "${page}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${page} was not compressed")
endif()
