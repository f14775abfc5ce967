# Two entry points on a fresh Debian machine: `make run` and `make test`.
# Both install whatever Debian package is missing, configure and build: `make run` only what playing
# needs (the game, its generated sounds, music and icon), `make test` everything, the browser build too.

# Building and running the game: the compiler, the libraries, the generators' encoder, the font.
RUN_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libbox2d-dev libbson-dev nlohmann-json3-dev libvorbis-dev zlib1g-dev \
  fonts-dejavu-core
# On top of those for the tests, the benchmarks and the checks of the desktop files and the formatting.
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev \
  python3 python3-bson xvfb clang-format \
  desktop-file-utils appstream
# The browser build: the compiler.
WEB_PACKAGES := emscripten
# The browsers of the browser tests: Debian's chromium and the two other engines phones use (WebKit's
# under xvfb); only make test installs them.
WEB_TEST_PACKAGES := chromium firefox-esr webkit2gtk-driver

PRESET ?= $(if $(CI),ci,dev)
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# One build folder for all three: switching between them reconfigures, and what is built already stays
# built. The benchmarks are not tests: only make bench builds them.
RUN_CONFIG := -DSPARKROLL_TESTS=OFF -DSPARKROLL_BENCH=OFF
TEST_CONFIG := -DSPARKROLL_TESTS=ON -DSPARKROLL_BENCH=OFF
BENCH_CONFIG := -DSPARKROLL_TESTS=OFF -DSPARKROLL_BENCH=ON

.PHONY: run build-run test build deps deps-run configure configure-run bench clean \
  web web-deps run-web web-test-deps web-test-tools test-web-build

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

# The browser tests run once, beside the desktop build's tests: not again in the sanitizer build.
test: build $(if $(filter asan,$(PRESET)),,test-web-build)
	ctest --preset $(PRESET) -j $(JOBS)

# The page and its test tools for make test. On a machine where emscripten or the browsers cannot be
# installed the rest of the tests run, and the browser tests say they are skipped.
test-web-build:
	@if $(MAKE) --no-print-directory web-deps web-test-deps; then \
	  $(MAKE) --no-print-directory web web-test-tools; \
	else \
	  echo "browser tests skipped: emscripten or the browsers could not be installed"; \
	fi

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	cmake --preset $(PRESET) $(TEST_CONFIG) >/dev/null

WEB_PORT ?= 8080

# The page in build/web. Its libraries come from a prefix in the user's cache folder, built once; the
# sound and icon generators run natively, from the desktop build.
web: web-deps configure
	cmake --build --preset $(PRESET) --target sounds iconpng -j $(JOBS)
	@# A new prefix (another key) is configured afresh: the cache holds the old one's library paths.
	SPARKROLL_WEB_DEPS="$$(JOBS=$(JOBS) tools/web/build-deps.sh)" && export SPARKROLL_WEB_DEPS && \
	  stamp=build/web-cmake/deps-prefix && \
	  fresh=$$([ "$$(cat $$stamp 2>/dev/null)" = "$$SPARKROLL_WEB_DEPS" ] || echo --fresh) && \
	  cmake --preset web $$fresh -DNATIVE_TOOLS_BUILD=$(CURDIR)/$(BUILD_DIR) >/dev/null && \
	  echo "$$SPARKROLL_WEB_DEPS" >$$stamp && \
	  NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

run-web: web
	@echo "Sparkroll in a browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# puppeteer-core drives Debian's chromium and firefox-esr in the browser tests; it must never fetch a
# browser of its own.
PUPPETEER_CORE_VERSION := 24.43.1
web-test-tools: web-test-deps
	@command -v npm >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
	@test -d build/web-tests/node_modules/puppeteer-core || \
	  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix build/web-tests --no-audit --no-fund \
	    puppeteer-core@$(PUPPETEER_CORE_VERSION)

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

web-deps:
	$(call install-missing,$(RUN_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES))

web-test-deps:
	$(call install-missing,$(WEB_TEST_PACKAGES))

bench: deps
	cmake --preset $(PRESET) $(BENCH_CONFIG) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)
	bench/run_all.sh $(BUILD_DIR)

clean:
	rm -rf build
