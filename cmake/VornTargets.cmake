# Common settings for every target of the project.
add_library(vorn_comun INTERFACE)
# -Wshadow: a local or parameter that hides another name (an outer local, a member, a lambda's
# enclosing parameter) reads or writes the wrong object without any other sign.
target_compile_options(vorn_comun INTERFACE -Wall -Wextra -Wshadow)
# Warnings are errors in the sanitizer build, the one scripts/probar.sh and every engineer build:
# a warning in our own code fails the build instead of scrolling past (a failed compilation is
# never cached, so ccache cannot hide it either). The headers of found packages come in as system
# headers through their imported targets, so their warnings never count. The release build of
# scripts/instalar.sh keeps warnings as warnings: another compiler there may add new ones.
option(VORN_WERROR "Fail the build on a warning in the project's own code" ${VORN_SANITIZE})
if(VORN_WERROR)
  target_compile_options(vorn_comun INTERFACE -Werror)
endif()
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

# Every name a target links through the project's functions must be a target (ours or a found
# package's): a misspelt or missing one stops the configuration instead of becoming a silent "-l"
# flag. The links are noted as the targets are made and checked by vorn_comprobar_enlaces() once
# every folder has been read, since a layer may be linked before its folder is added.
function(vorn_anotar_enlaces destino)
  foreach(enlace ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VORN_ENLACES "${destino}>${enlace}")
  endforeach()
endfunction()

# Widget libraries. A target marked SIN_VENTANAS (a headless layer, or the tests of one) may not
# reach any of them through what it links, directly or through other targets: the check below
# walks every link down to the found packages' own and stops the configuration otherwise. CTest
# repeats the check on each built headless test program (comprobar_sin_ventanas.cmake).
set(VORN_BIBLIOTECAS_VENTANAS Qt6::Widgets Qt6::PrintSupport Qt6::OpenGLWidgets)
set(VORN_COMPROBAR_SIN_VENTANAS ${CMAKE_CURRENT_LIST_DIR}/comprobar_sin_ventanas.cmake)
# The same libraries named otherwise: a target of a package found where the check cannot see it
# (Qt::Widgets), a library file (/usr/lib/.../libQt6Widgets.so.6) or a linker flag (-lQt6Widgets,
# also inside -Wl,...).
set(VORN_NOMBRES_VENTANAS
    "(^|::|/|-l)(lib)?(Qt[0-9]*)?(Widgets|PrintSupport|OpenGLWidgets)(\\.so[.0-9]*|\\.a)?(,|$)")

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

# What a target really links, as its properties hold it after every target_link_libraries call,
# the project's functions and plain calls alike: LINK_LIBRARIES (what it links itself) and
# INTERFACE_LINK_LIBRARIES (what it passes on; a static library's private links stand there as
# $<LINK_ONLY:...>). An imported target has the second only. Each item comes back under its real
# name: the targets, and any file or flag that names a widget library; other files and flags lead
# nowhere. A generator expression counts with every target it names, whatever its condition, so
# a link that reaches a widget library in some configuration is refused in all of them. The
# ::@(directory) markers of links made in another folder are left out. Link options
# (LINK_OPTIONS, INTERFACE_LINK_OPTIONS) count when they name a widget library (-lQt6Widgets).
function(vorn_enlaces_reales destino salida)
  set(propiedades INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS)
  get_target_property(importado ${destino} IMPORTED)
  get_target_property(tipo ${destino} TYPE)
  if(NOT importado AND NOT tipo STREQUAL "INTERFACE_LIBRARY")
    list(APPEND propiedades LINK_LIBRARIES LINK_OPTIONS)
  endif()
  set(enlaces "")
  foreach(propiedad ${propiedades})
    get_target_property(valores ${destino} ${propiedad})
    if(NOT valores)
      continue()
    endif()
    foreach(valor ${valores})
      if(valor MATCHES "^::@")
        continue()
      endif()
      if(valor MATCHES "[$<>]")
        string(REGEX MATCHALL "[A-Za-z0-9_.+/-]+(::[A-Za-z0-9_.+/-]+)*" nombres "${valor}")
      else()
        set(nombres "${valor}")
      endif()
      foreach(nombre ${nombres})
        if(nombre MATCHES "${VORN_NOMBRES_VENTANAS}"
           OR (TARGET ${nombre} AND propiedad MATCHES "LIBRARIES$"))
          vorn_nombre_real(${nombre} real)
          list(APPEND enlaces ${real})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES enlaces)
  set(${salida} ${enlaces} PARENT_SCOPE)
endfunction()

# A breadth-first walk over real names: each is queued once, so the walk ends on any graph,
# cycles included, and the first link that reached each is kept (the lists `llegados` and `desde`
# side by side) to name the whole chain when a widget library is found. The chain is read back
# along `desde`, which always points to a name reached earlier, and at most once per name.
function(vorn_comprobar_sin_ventanas destino)
  set(ventanas "")
  foreach(biblioteca ${VORN_BIBLIOTECAS_VENTANAS})
    vorn_nombre_real(${biblioteca} real)
    list(APPEND ventanas ${real})
  endforeach()
  vorn_nombre_real(${destino} destino)
  set(pendientes ${destino})
  set(llegados ${destino})
  set(desde "")
  while(pendientes)
    list(POP_FRONT pendientes actual)
    if(actual IN_LIST ventanas OR actual MATCHES "${VORN_NOMBRES_VENTANAS}")
      set(camino ${actual})
      set(eslabon ${actual})
      list(LENGTH llegados limite)
      while(NOT eslabon STREQUAL destino AND limite GREATER 0)
        list(FIND llegados ${eslabon} indice)
        math(EXPR indice "${indice} - 1")
        list(GET desde ${indice} eslabon)
        list(APPEND camino ${eslabon})
        math(EXPR limite "${limite} - 1")
      endwhile()
      list(REVERSE camino)
      string(REPLACE ";" " -> " camino "${camino}")
      message(FATAL_ERROR "${destino} must link no widget library, but links ${camino}")
    endif()
    if(NOT TARGET ${actual})
      continue()
    endif()
    vorn_enlaces_reales(${actual} siguientes)
    foreach(siguiente ${siguientes})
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
# for a library: the tests of a headless layer link no widget library either, and a test of the
# built program (sin_ventanas_NAME) proves that it loads none.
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
  if(A_SIN_VENTANAS)
    add_test(NAME sin_ventanas_${nombre}
      COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:${nombre}> -DNOMBRE=${nombre}
              -P ${VORN_COMPROBAR_SIN_VENTANAS})
    set_tests_properties(sin_ventanas_${nombre} PROPERTIES TIMEOUT 60)
  endif()
  gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
endfunction()
