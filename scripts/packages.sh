# Debian packages, by purpose. Sourced by ./run and ./test.
PB_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux libx11-dev)
PB_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev xvfb xdotool imagemagick x11-utils openbox clang-14 libclang-rt-14-dev desktop-file-utils man-db groff-base time)
# The web page (./web): Debian's Emscripten, with acorn for its JavaScript optimizer.
PB_WEB_PACKAGES=(emscripten node-acorn python3)
# The browser story of ./test: headless Chromium and Firefox, driven by Node through their
# DevTools protocol and WebDriver BiDi over Debian's WebSocket module (NODE_PATH=/usr/share/nodejs).
PB_BROWSER_TEST_PACKAGES=(chromium firefox-esr nodejs node-ws)
# The Debian package (scripts/debian-package.sh, and ./test where it runs as root).
PB_DEBIAN_PACKAGES=(build-essential debhelper dpkg-dev fakeroot lintian appstream)
