# What building and running the program needs, and what its tests add.
build_packages=(cmake g++ make qt6-base-dev libgl-dev)
test_packages=(googletest libgtest-dev libbenchmark-dev fonts-dejavu-core)
