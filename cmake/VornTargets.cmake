# Common settings for every target of the project.
add_library(vorn_comun INTERFACE)
target_compile_options(vorn_comun INTERFACE -Wall -Wextra)
target_compile_definitions(vorn_comun INTERFACE QT_NO_KEYWORDS)
if(VORN_SANITIZE)
  target_compile_options(vorn_comun INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vorn_comun INTERFACE -fsanitize=address,undefined)
endif()

# vorn_biblioteca(NAME SOURCES... [DEPENDE libs...])
# A static library of one layer; its headers are reached from src/ ("platform/registro/Registro.h").
function(vorn_biblioteca nombre)
  cmake_parse_arguments(A "" "" "FUENTES;DEPENDE" ${ARGN})
  add_library(${nombre} STATIC ${A_FUENTES})
  target_include_directories(${nombre} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${nombre} PUBLIC vorn_comun ${A_DEPENDE})
endfunction()

# vorn_prueba(NAME SOURCES... [DEPENDE libs...])
# One gtest binary per layer, registered with CTest case by case. Tests run under the
# offscreen Qt platform with their own temporary registry file and data folder.
function(vorn_prueba nombre)
  cmake_parse_arguments(A "" "" "FUENTES;DEPENDE" ${ARGN})
  add_executable(${nombre} ${A_FUENTES})
  if(VORN_SANITIZE)
    target_sources(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/asan_opciones.cpp)
  endif()
  target_include_directories(${nombre} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${nombre} PRIVATE vorn_comun ${A_DEPENDE} GTest::gtest GTest::gmock)
  target_compile_definitions(${nombre} PRIVATE
    VORN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VORN_DATA="${PROJECT_SOURCE_DIR}/data"
    VORN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every subdirectory of the current one that has a CMakeLists.txt, in the given order.
macro(vorn_subdirectorios)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()
