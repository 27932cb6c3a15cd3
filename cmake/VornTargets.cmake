# Common settings for every target of the project.
add_library(vorn_comun INTERFACE)
# -Wshadow: a local or parameter that hides another name (an outer local, a member, a lambda's
# enclosing parameter) reads or writes the wrong object without any other sign. The warnings stay
# warnings, like the rest, and are printed on every build, also when ccache replays a compilation.
target_compile_options(vorn_comun INTERFACE -Wall -Wextra -Wshadow)
# GCC 12 reports -Wrestrict on plain std::string concatenation once it is inlined at -O2 (GCC
# bug 105329, a false positive fixed in GCC 13): silenced for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vorn_comun INTERFACE -Wno-restrict)
endif()
target_compile_definitions(vorn_comun INTERFACE QT_NO_KEYWORDS)

# One name, one meaning: two definitions of one name that differ in type (a constant of another
# length, a class of another layout) fail the link instead of letting the linker keep one of them.
# GCC compares definitions across files only with link-time optimisation, which the release build
# (the installed programs) therefore uses.
option(VORN_ODR "Release builds with GCC: link-time optimisation that refuses one-definition clashes" ON)
if(VORN_ODR AND NOT VORN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_BUILD_TYPE STREQUAL "Release")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT vorn_ipo OUTPUT vorn_ipo_salida LANGUAGES C CXX)
  if(NOT vorn_ipo)
    message(FATAL_ERROR "VORN_ODR needs link-time optimisation: ${vorn_ipo_salida}")
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  target_link_options(vorn_comun INTERFACE -Werror=odr -Werror=lto-type-mismatch)
  # Inlined across files, GCC 12 reports impossible sizes in std::string's operator+ and in
  # QHash's detach (false positives of the same family as the -Wrestrict one above).
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_link_options(vorn_comun INTERFACE -Wno-stringop-overflow -Wno-stringop-overread
                        -Wno-alloc-size-larger-than)
  endif()
endif()
if(VORN_SANITIZE)
  target_compile_options(vorn_comun INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vorn_comun INTERFACE -fsanitize=address,undefined)
endif()

# Every name a target links must be a target (ours or a found package's): a misspelt or missing
# one stops the configuration instead of becoming a silent "-l" flag. The links are noted as the
# targets are made and checked by vorn_comprobar_enlaces() once every folder has been read, since
# a layer may be linked before its folder is added.
function(vorn_anotar_enlaces destino)
  foreach(enlace ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VORN_ENLACES "${destino}>${enlace}")
    set_property(GLOBAL APPEND PROPERTY "VORN_ENLACES_DE_${destino}" ${enlace})
  endforeach()
endfunction()

# Widget libraries. A target marked SIN_VENTANAS (a headless layer, or the tests of one) may not
# reach any of them through what it links, directly or through other targets: the check below
# walks every link down to the found packages' own and stops the configuration otherwise.
set(VORN_BIBLIOTECAS_VENTANAS Qt6::Widgets Qt6::PrintSupport Qt6::OpenGLWidgets)

# The name a target is defined under, for one reached through its alias (vorn::modelo is
# vorn_modelo, Qt::Widgets may be Qt6::Widgets); any other name is returned as it is.
function(vorn_nombre_real nombre salida)
  set(real ${nombre})
  if(TARGET ${nombre})
    get_target_property(aliado ${nombre} ALIASED_TARGET)
    if(aliado)
      set(real ${aliado})
    endif()
  endif()
  set(${salida} ${real} PARENT_SCOPE)
endfunction()

# A breadth-first walk over real target names: each target is expanded once, so the walk ends on
# any graph, cycles included, and the first link that reached each target is kept (the lists
# `llegados` and `desde` side by side) to name the whole chain when a widget library is found.
function(vorn_comprobar_sin_ventanas destino)
  set(ventanas "")
  foreach(biblioteca ${VORN_BIBLIOTECAS_VENTANAS})
    vorn_nombre_real(${biblioteca} real)
    list(APPEND ventanas ${real})
  endforeach()
  vorn_nombre_real(${destino} destino)
  set(pendientes ${destino})
  set(vistos "")
  set(llegados ${destino})
  set(desde "")
  while(pendientes)
    list(POP_FRONT pendientes actual)
    if(actual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${actual})
    if(actual IN_LIST ventanas)
      # The chain that reached it, from the widget library back to the checked target.
      set(camino ${actual})
      set(eslabon ${actual})
      while(NOT eslabon STREQUAL destino)
        list(FIND llegados ${eslabon} indice)
        math(EXPR indice "${indice} - 1")
        list(GET desde ${indice} eslabon)
        list(APPEND camino ${eslabon})
      endwhile()
      list(REVERSE camino)
      string(REPLACE ";" " -> " camino "${camino}")
      message(FATAL_ERROR "${destino} must link no widget library, but links ${camino}")
    endif()
    get_property(siguientes GLOBAL PROPERTY "VORN_ENLACES_DE_${actual}")
    if(TARGET ${actual})
      get_target_property(importado ${actual} IMPORTED)
      if(importado)
        get_target_property(interfaz ${actual} INTERFACE_LINK_LIBRARIES)
        if(interfaz)
          # Plain target names only; $<LINK_ONLY:X> counts as X.
          string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" interfaz "${interfaz}")
          foreach(nombre ${interfaz})
            if(TARGET ${nombre})
              list(APPEND siguientes ${nombre})
            endif()
          endforeach()
        endif()
      endif()
    endif()
    foreach(siguiente ${siguientes})
      vorn_nombre_real(${siguiente} siguiente)
      if(NOT siguiente IN_LIST llegados)
        list(APPEND llegados ${siguiente})
        list(APPEND desde ${actual})
        list(APPEND pendientes ${siguiente})
      endif()
    endforeach()
  endwhile()
endfunction()

function(vorn_comprobar_enlaces)
  get_property(enlaces GLOBAL PROPERTY VORN_ENLACES)
  foreach(par ${enlaces})
    string(REPLACE ">" ";" partes "${par}")
    list(GET partes 0 destino)
    list(GET partes 1 enlace)
    if(NOT TARGET ${enlace})
      message(FATAL_ERROR "${destino} links ${enlace}, which is not a target of the project or of a found package")
    endif()
  endforeach()
  get_property(sinVentanas GLOBAL PROPERTY VORN_SIN_VENTANAS)
  foreach(destino ${sinVentanas})
    vorn_comprobar_sin_ventanas(${destino})
  endforeach()
endfunction()

# vorn_biblioteca(NAME [SIN_VENTANAS] FUENTES files... [DEPENDE targets...])
# A static library of one layer, also named vorn::NAME, or vorn::REST for a NAME "vorn_REST"
# (vorn_modelo is vorn::modelo). Its headers are reached from src/ ("plataforma/registro/Registro.h").
# SIN_VENTANAS: a headless layer, proved at configuration to link no widget library.
function(vorn_biblioteca nombre)
  cmake_parse_arguments(A "SIN_VENTANAS" "" "FUENTES;DEPENDE" ${ARGN})
  if(A_SIN_VENTANAS)
    set_property(GLOBAL APPEND PROPERTY VORN_SIN_VENTANAS ${nombre})
  endif()
  add_library(${nombre} STATIC ${A_FUENTES})
  string(REGEX REPLACE "^vorn_" "" alias ${nombre})
  add_library(vorn::${alias} ALIAS ${nombre})
  target_include_directories(${nombre} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${nombre} PUBLIC vorn_comun ${A_DEPENDE})
  vorn_anotar_enlaces(${nombre} ${A_DEPENDE})
endfunction()

# vorn_programa(NAME FUENTES files... DEPENDE targets...)
# One of the installed programs: a thin main over its layers, installed into Bin/.
function(vorn_programa nombre)
  cmake_parse_arguments(A "" "" "FUENTES;DEPENDE" ${ARGN})
  add_executable(${nombre} ${A_FUENTES})
  if(VORN_SANITIZE)
    target_sources(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/asan_opciones_programa.cpp)
  endif()
  target_include_directories(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${nombre} PRIVATE vorn_comun ${A_DEPENDE})
  vorn_anotar_enlaces(${nombre} ${A_DEPENDE})
  install(TARGETS ${nombre} DESTINATION Bin)
endfunction()

# vorn_prueba(NAME [SIN_VENTANAS] FUENTES files... [DEPENDE targets...])
# One gtest binary per layer, registered with CTest case by case. Tests run under the
# offscreen Qt platform with their own temporary registry file and data folder. SIN_VENTANAS as
# for a library: the tests of a headless layer link no widget library either.
function(vorn_prueba nombre)
  cmake_parse_arguments(A "SIN_VENTANAS" "" "FUENTES;DEPENDE" ${ARGN})
  if(A_SIN_VENTANAS)
    set_property(GLOBAL APPEND PROPERTY VORN_SIN_VENTANAS ${nombre})
  endif()
  add_executable(${nombre} ${A_FUENTES})
  if(VORN_SANITIZE)
    target_sources(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/asan_opciones.cpp)
  endif()
  target_include_directories(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${nombre} PRIVATE vorn_comun ${A_DEPENDE} GTest::gtest GTest::gmock)
  vorn_anotar_enlaces(${nombre} ${A_DEPENDE})
  target_compile_definitions(${nombre} PRIVATE
    VORN_DATA="${PROJECT_SOURCE_DIR}/data"
    VORN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
endfunction()
