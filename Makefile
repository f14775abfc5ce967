# Two entry points on a fresh Debian machine: `make run` and `make test`.
# Both install whatever Debian package is missing, configure and build.

DEB_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libbox2d-dev libbson-dev nlohmann-json3-dev libvorbis-dev zlib1g-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-dejavu-core python3 python3-bson xvfb \
  desktop-file-utils appstream

PRESET ?= $(if $(CI),ci,dev)
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: run test build deps configure bench clean

run: build
	$(BUILD_DIR)/src/sparkroll $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	cmake --preset $(PRESET) >/dev/null

deps:
	@missing=""; \
	for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

bench: build
	bench/run_all.sh $(BUILD_DIR)

clean:
	rm -rf build
