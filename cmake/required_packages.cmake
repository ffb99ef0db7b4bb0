# Everything this configuration builds against, looked for before any target is made. What is
# missing stops the configuration with one line that names the Debian packages holding it;
# scripts/packages.sh lists them all, and ./run and ./test install them.
set(PB_MISSING_PACKAGES)

# find_package with the Debian package that provides it.
macro(pb_require package debian)
  find_package(${package} QUIET ${ARGN})
  if(NOT ${package}_FOUND)
    list(APPEND PB_MISSING_PACKAGES ${debian})
  endif()
endmacro()

# A file the build reads, with the Debian package that provides it.
macro(pb_require_file path debian)
  if(NOT EXISTS "${path}")
    list(APPEND PB_MISSING_PACKAGES ${debian})
  endif()
endmacro()

foreach(font ${PB_FONT_SOURCES})
  pb_require_file(${font} console-setup-linux)
endforeach()
if(NOT PB_WEB)
  pb_require(PNG libpng-dev)
  pb_require(ZLIB zlib1g-dev)
  if(PB_BUILD_SDL OR PB_BUILD_TESTS)
    # The window host asks X whether a window manager runs; the window stories act as one.
    pb_require(X11 libx11-dev)
  endif()
  if(PB_BUILD_SDL)
    pb_require(SDL2 libsdl2-dev)
  endif()
  if(PB_BUILD_TESTS AND NOT PB_FUZZ)
    pb_require(GTest libgtest-dev)
  endif()
  if(PB_BUILD_BENCH AND NOT PB_SANITIZE AND NOT PB_FUZZ)
    pb_require(benchmark libbenchmark-dev)
    # The latency benchmark sends its events to the real window through XTest.
    if(PB_BUILD_SDL AND X11_FOUND AND NOT X11_Xtst_FOUND)
      list(APPEND PB_MISSING_PACKAGES libxtst-dev)
    endif()
  endif()
endif()

if(PB_MISSING_PACKAGES)
  list(REMOVE_DUPLICATES PB_MISSING_PACKAGES)
  list(JOIN PB_MISSING_PACKAGES " " PB_MISSING_LIST)
  message(FATAL_ERROR "Missing Debian packages: ${PB_MISSING_LIST} (sudo apt-get install ${PB_MISSING_LIST})")
endif()
