# The layer check on what was built: every library a headless test program loads, directly or
# through another, as the dynamic loader would find it, may not be a widget library. Run by CTest
# for each program made by vorn_prueba(... SIN_VENTANAS ...), after the configuration's check of
# the link properties, so that a widget library brought in by any other way (a linker script, an
# option the configuration cannot read) still fails.
#   cmake -DPROGRAMA=<built file> -DNOMBRE=<target> -P comprobar_sin_ventanas.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAMA}
     RESOLVED_DEPENDENCIES_VAR cargadas UNRESOLVED_DEPENDENCIES_VAR sin_resolver)
set(ventanas "")
foreach(biblioteca ${cargadas} ${sin_resolver})
  get_filename_component(fichero ${biblioteca} NAME)
  if(fichero MATCHES "^libQt[0-9]*(Widgets|PrintSupport|OpenGLWidgets)\\.so")
    list(APPEND ventanas ${biblioteca})
  endif()
endforeach()
if(ventanas)
  string(REPLACE ";" ", " ventanas "${ventanas}")
  message(FATAL_ERROR "${NOMBRE} must load no widget library, but loads ${ventanas}")
endif()
