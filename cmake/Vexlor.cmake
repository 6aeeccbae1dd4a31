# Common compile settings and the layer/test helpers.

# Sources are UTF-8; narrow literals become code page 936 bytes (GB18030 agrees
# with GBK on every GBK character, and GBK itself fails in <chrono>).
set(VEXLOR_COMPILE_OPTIONS -Wall -Wextra -finput-charset=UTF-8 -fexec-charset=GB18030)

function(vexlor_target_defaults target)
  target_compile_options(${target} PRIVATE ${VEXLOR_COMPILE_OPTIONS})
endfunction()

# Layer names (platform_base, ui, ...) become their vx_ targets; anything else passes as is.
function(vexlor_resolve_deps out)
  set(deps)
  foreach(d ${ARGN})
    if(TARGET vx_${d})
      list(APPEND deps vx_${d})
    else()
      list(APPEND deps ${d})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# vexlor_layer(name folder [DEPS libs...] [QT] [EXCLUDE subfolder])
# Builds every .cpp of the folder (recursively, less the excluded subfolder) into
# the static library vx_<name>.
# A folder without sources yet gives an interface library so dependants still link.
function(vexlor_layer name folder)
  cmake_parse_arguments(L "QT" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${L_EXCLUDE}/")
    list(FILTER hdrs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${L_EXCLUDE}/")
  endif()
  vexlor_resolve_deps(deps ${L_DEPS})
  set_property(GLOBAL APPEND PROPERTY VEXLOR_LIBRARIES vx_${name})
  if(srcs)
    add_library(vx_${name} STATIC ${srcs} ${hdrs})
    vexlor_target_defaults(vx_${name})
    target_include_directories(vx_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vx_${name} PUBLIC ${deps})
    if(L_QT)
      set_target_properties(vx_${name} PROPERTIES AUTOMOC ON UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
  else()
    add_library(vx_${name} INTERFACE)
    target_include_directories(vx_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vx_${name} INTERFACE ${deps})
  endif()
endfunction()

# vexlor_module(name folder [DEPS libs...] [UI_DEPS libs...])
# The shape of every module folder: its logic (records, stores, queries, posting;
# no Qt) is the library vx_<name> built from the folder less its ui/ subfolder,
# and its dialogs, documents and views are the window library vx_<name>_ui built
# from <folder>/ui, which links the logic. The window library exists only in
# builds with the window layers.
function(vexlor_module name folder)
  cmake_parse_arguments(M "" "" "DEPS;UI_DEPS" ${ARGN})
  vexlor_layer(${name} ${folder} DEPS ${M_DEPS} EXCLUDE ui)
  if(VEXLOR_GUI)
    vexlor_layer(${name}_ui ${folder}/ui DEPS ${name} ${M_UI_DEPS} QT)
  endif()
endfunction()

# vexlor_module_tests(name folder [DEPS libs...] [UI_DEPS libs...])
# The tests of a module folder: tests/<folder> less ui/ is a fast suite on the
# logic library; tests/<folder>/ui a window suite on the window library.
function(vexlor_module_tests name folder)
  cmake_parse_arguments(M "" "" "DEPS;UI_DEPS" ${ARGN})
  vexlor_tests(${name} ${folder} DEPS ${name} ${M_DEPS} EXCLUDE ui)
  if(VEXLOR_GUI)
    vexlor_tests(${name}_ui ${folder}/ui DEPS ${name}_ui ${M_UI_DEPS} QT)
  endif()
endfunction()

# vexlor_tests(name folder [DEPS libs...] [QT] [EXCLUDE subfolder])
# One test executable per layer from every .cpp under tests/<folder>.
# QT tests use the window test main (offscreen platform, watchdog); others gtest_main.
function(vexlor_tests name folder)
  cmake_parse_arguments(T "QT" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(T_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${folder}/${T_EXCLUDE}/")
  endif()
  if(NOT srcs)
    return()
  endif()
  vexlor_resolve_deps(deps ${T_DEPS})
  add_executable(test_${name} ${srcs})
  vexlor_target_defaults(test_${name})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  if(T_QT)
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
    # The support objects go straight into the executable: inside the static window test main
    # the isolation set-up (a static initialiser nobody calls) would be dropped by the linker.
    target_link_libraries(test_${name} PRIVATE ${deps} vx_test_qtmain vx_test_support GTest::gtest GTest::gmock)
  else()
    target_link_libraries(test_${name} PRIVATE ${deps} vx_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# vexlor_check_link_cycles()
# Fails the configuration when a library of the tree links, directly or through
# others, a library that links it back: every layer and module folder stands only
# on the ones below it. Called once all libraries are declared.
function(_vexlor_link_deps target out)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(deps)
  foreach(l ${links})
    if(l MATCHES "^vx_" AND TARGET ${l})
      list(APPEND deps ${l})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(vexlor_check_link_cycles)
  get_property(libs GLOBAL PROPERTY VEXLOR_LIBRARIES)
  foreach(lib ${libs})
    # Everything lib reaches; lib itself among them means a cycle.
    _vexlor_link_deps(${lib} queue)
    set(seen)
    while(queue)
      list(POP_FRONT queue next)
      if(next STREQUAL lib)
        message(FATAL_ERROR "${lib} links a library that links it back: untie the two (a port filled "
                            "from above, or the part that needs both moved above them)")
      endif()
      if(NOT next IN_LIST seen)
        list(APPEND seen ${next})
        _vexlor_link_deps(${next} more)
        list(APPEND queue ${more})
      endif()
    endwhile()
  endforeach()
endfunction()
