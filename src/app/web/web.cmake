# The web page: the floors, the web host and the web main, compiled to WebAssembly (Emscripten).
# ASYNCIFY lets the program's blocking loops give the browser its turn where they wait.
set(PB_PAGE_DIR ${PB_WEB_OUTPUT_DIR})
if(NOT PB_PAGE_DIR)
  set(PB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
endif()

add_library(pb_web_host STATIC src/hosts/web_host.cpp src/hosts/picture_scaling.cpp
  src/hosts/frame_painter.cpp)
target_include_directories(pb_web_host PRIVATE ${CMAKE_BINARY_DIR}/include-roots/hosts)
target_link_libraries(pb_web_host PUBLIC pb_web_input)

add_executable(plotterbench_web src/app/web_main.cpp src/app/web_termination_signals.cpp
  src/app/web_no_processes.cpp)
target_include_directories(plotterbench_web PRIVATE src)
target_link_libraries(plotterbench_web PRIVATE pb_web_host pb_loops)
set_target_properties(plotterbench_web PROPERTIES OUTPUT_NAME plotterbench SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PB_PAGE_DIR})
# Asyncify prepares every function that might be on the stack when the program gives the
# browser its turn. Its analysis takes any call through a pointer for one that might: that is
# every allocation (the new-handler) and every call through the error trap. The pixel routines,
# the drawing and the reading of a record and the allocator never come near a turn (long file
# work gives the browser its turn between records, never inside a read), and they are most of
# the time of a replay, so they are left as the compiler made them.
set(PB_NEVER_TURNS "'operator new*','pb::platform::Screen::*','pb::drawing::DrawRecord*',\
'pb::model::RecordReader::*','pb::platform::FileTable::atEnd*','pb::platform::BufferedFile::refill*'")
target_link_options(plotterbench_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 "-sASYNCIFY_REMOVE=[${PB_NEVER_TURNS}]"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/app/web/folder.js")
# A checked page stops with "unreachable" where one of those routines is on the stack at a
# turn after all: the browser story runs on one too (./test).
option(PB_WEB_CHECKED "Build the page with asyncify's own checks" OFF)
if(PB_WEB_CHECKED)
  target_link_options(plotterbench_web PRIVATE "-sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts")
endif()
set_property(TARGET plotterbench_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/folder.js)

# The page around it, the icons (drawn by the native build) and the service worker.
set(PB_PAGE_FILES index.html page.js page.css manifest.webmanifest)
set(PB_PAGE_OUTPUTS)
foreach(file ${PB_PAGE_FILES})
  add_custom_command(OUTPUT ${PB_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/app/web/${file} ${PB_PAGE_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/${file})
  list(APPEND PB_PAGE_OUTPUTS ${PB_PAGE_DIR}/${file})
endforeach()
set(PB_HOST_ICONS "" CACHE PATH "The program's icons (PNG and the favicon), drawn by the native build")
set(PB_PAGE_ICONS icon.png favicon.ico icon-192.png icon-512.png icon-maskable.png)
set(PB_CACHED_ICONS)
foreach(icon ${PB_PAGE_ICONS})
  if(EXISTS "${PB_HOST_ICONS}/${icon}")
    add_custom_command(OUTPUT ${PB_PAGE_DIR}/${icon}
      COMMAND ${CMAKE_COMMAND} -E copy ${PB_HOST_ICONS}/${icon} ${PB_PAGE_DIR}/${icon}
      DEPENDS ${PB_HOST_ICONS}/${icon})
    list(APPEND PB_PAGE_OUTPUTS ${PB_PAGE_DIR}/${icon})
    # An installed app's icons are the browser's to fetch; the page shows the favicon.
    if(icon STREQUAL "favicon.ico")
      list(APPEND PB_CACHED_ICONS ${icon})
    endif()
  endif()
endforeach()
# What a visit needs, kept by the service worker; its version changes with any of them.
set(PB_CACHED index.html page.js page.css manifest.webmanifest plotterbench.js plotterbench.wasm
  ${PB_CACHED_ICONS})
string(REPLACE ";" "," PB_CACHED_LIST "${PB_CACHED}")
add_custom_command(OUTPUT ${PB_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${PB_PAGE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/app/web/sw.js
    "-DFILES=${PB_CACHED_LIST}" -P ${CMAKE_SOURCE_DIR}/src/app/web/service_worker.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/sw.js ${CMAKE_SOURCE_DIR}/src/app/web/service_worker.cmake
    ${PB_PAGE_OUTPUTS} plotterbench_web $<TARGET_FILE:plotterbench_web>)
list(APPEND PB_PAGE_OUTPUTS ${PB_PAGE_DIR}/sw.js)
add_custom_target(pb_page ALL DEPENDS ${PB_PAGE_OUTPUTS})

# The primitive timings of bench/primitive_times.cpp in the browser (bench/web_page.mjs).
add_library(pb_web_scripted_host STATIC tests/support/scripted_host.cpp)
target_include_directories(pb_web_scripted_host PUBLIC tests src)
target_link_libraries(pb_web_scripted_host PUBLIC pb_loops)
add_executable(plotterbench_primitives bench/primitive_times.cpp)
target_link_libraries(plotterbench_primitives PRIVATE pb_web_scripted_host)
set_target_properties(plotterbench_primitives PROPERTIES SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
file(WRITE ${CMAKE_BINARY_DIR}/bench/primitives.html "<!doctype html><meta charset=utf-8>
<title>Plotterbench primitives</title><pre id=out></pre><script>
var Module = { print(line) { document.getElementById('out').textContent += line + '\\n'; },
  onExit() { window.primitivesDone = true; } };
</script><script src=plotterbench_primitives.js></script>\n")
target_link_options(plotterbench_primitives PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXIT_RUNTIME=1)
