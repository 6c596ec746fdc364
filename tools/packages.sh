# What building the command-line converter alone needs, what building and
# running the program needs, and what its tests and measurements add.
# linux-libc-dev gives the kernel's linux/input-event-codes.h, whose key codes
# a keymap is written with.
converter_packages=(cmake g++ make nlohmann-json3-dev libtomlplusplus-dev linux-libc-dev)
build_packages=("${converter_packages[@]}" qt6-base-dev qt6-svg-dev libgl-dev)
test_packages=(googletest libgtest-dev libbenchmark-dev fonts-dejavu-core
               clang-14 libclang-rt-14-dev clang-format-14
               dpkg-dev desktop-file-utils appstream xvfb xauth x11-utils
               xdotool xclip python3 lintian)
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64)
bench_packages=(hyperfine time util-linux mawk)
