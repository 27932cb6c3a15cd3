# Configures a small project of tests/cmake for one CASO and checks the outcome; with CONSTRUIR
# the project is built too, and the build's outcome is the one checked. With ESPERADO, the run
# must fail and print that text (CMake and the compiler wrap long messages, so the output is
# compared with its whitespace collapsed); without it, the run must succeed.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FUENTE} -B ${CARPETA} -G ${GENERADOR} --fresh
          -DVORN_RAIZ=${VORN_RAIZ} -DCASO=${CASO} -DQt6_DIR=${Qt6_DIR}
          -DCMAKE_CXX_COMPILER=${COMPILADOR}
  RESULT_VARIABLE resultado
  OUTPUT_VARIABLE salida
  ERROR_VARIABLE salida
  TIMEOUT 100)
if(CONSTRUIR AND resultado EQUAL 0)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${CARPETA}
    RESULT_VARIABLE resultado
    OUTPUT_VARIABLE salida
    ERROR_VARIABLE salida
    TIMEOUT 100)
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " plana "${salida}")
if(ESPERADO)
  string(FIND "${plana}" "${ESPERADO}" posicion)
  if(resultado EQUAL 0 OR posicion EQUAL -1)
    message(FATAL_ERROR "Expected the run to fail with \"${ESPERADO}\"; "
                        "it ended with '${resultado}':\n${salida}")
  endif()
elseif(NOT resultado EQUAL 0)
  message(FATAL_ERROR "Expected the run to succeed; it ended with '${resultado}':\n${salida}")
endif()
