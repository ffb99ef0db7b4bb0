# Debian packages, by purpose. Sourced by ./run and ./test.
PB_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux libx11-dev)
PB_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils openbox clang-14 libclang-rt-14-dev desktop-file-utils man-db groff-base time)
