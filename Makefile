# Two entry points on a fresh Debian machine: `make run` and `make test`.
# Both install whatever Debian package is missing, configure and build: `make run` only what playing
# needs (the game, its generated sounds, music and icon), `make test` everything.

# Building and running the game: the compiler, the libraries, the generators' encoder, the font.
RUN_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libbox2d-dev libbson-dev nlohmann-json3-dev libvorbis-dev \
  fonts-dejavu-core
# On top of those for the tests, the benchmarks and the checks of the desktop files.
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev \
  python3 python3-bson xvfb \
  desktop-file-utils appstream

PRESET ?= $(if $(CI),ci,dev)
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# One build folder for both: switching between them reconfigures, and what is built already stays built.
RUN_CONFIG := -DSPARKROLL_TESTS=OFF -DSPARKROLL_BENCH=OFF
TEST_CONFIG := -DSPARKROLL_TESTS=ON -DSPARKROLL_BENCH=ON

.PHONY: run build-run test build deps deps-run configure configure-run bench clean

# A window needs a display; say so before building rather than after.
run:
	@case " $(ARGS) " in *" --headless "*) ;; *) \
	  if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game has no window to open." >&2; \
	    echo "To play anyway:" >&2; \
	    echo "  make run ARGS=\"--headless --autopilot --frames 600\"   without a window, the ball on its autopilot" >&2; \
	    echo "  xvfb-run -a make run                                   in a virtual display (Debian package xvfb)" >&2; \
	    exit 1; \
	  fi;; \
	esac
	@$(MAKE) --no-print-directory build-run
	$(BUILD_DIR)/src/sparkroll $(ARGS)

build-run: configure-run
	cmake --build --preset $(PRESET) -j $(JOBS) --target sparkroll

configure-run: deps-run
	cmake --preset $(PRESET) $(RUN_CONFIG) >/dev/null

test: build
	ctest --preset $(PRESET) -j $(JOBS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	cmake --preset $(PRESET) $(TEST_CONFIG) >/dev/null

# install-missing PACKAGES: apt-get install those not installed yet.
define install-missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps-run:
	$(call install-missing,$(RUN_PACKAGES))

deps:
	$(call install-missing,$(RUN_PACKAGES) $(TEST_PACKAGES))

bench: build
	bench/run_all.sh $(BUILD_DIR)

clean:
	rm -rf build
