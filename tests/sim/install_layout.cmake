# cmake -DBUILD_DIR=<build> -DPREFIX=<fresh prefix> -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

foreach(f bin/lindar bin/lindar-pbxsim share/lindar/LindarLg.eng share/lindar/lindar.inx
          share/lindar/Scenarios/demo.ini share/lindar/Skins share/lindar/Sounds)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB in_bin RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
list(SORT in_bin)
if(NOT in_bin STREQUAL "lindar;lindar-pbxsim")
  message(FATAL_ERROR "bin/ holds more than the programs: ${in_bin}")
endif()

# The installed exchange, started as the demo starts it, finds its scenario.
file(WRITE ${PREFIX}/commands.txt "quit\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LINDAR_INSTALL_DIR
                        ${PREFIX}/bin/lindar-pbxsim --demo --port 0 --search-port 0
                INPUT_FILE ${PREFIX}/commands.txt TIMEOUT 60
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "6 ports, 3 users")
  message(FATAL_ERROR "lindar-pbxsim --demo from ${PREFIX} (${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
