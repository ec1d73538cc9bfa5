# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench fuzz install uninstall package clean web-deps web web-build

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

# Every test: the main build and the browser build (the page in chromium, kemro-keys.js under
# node), then the engine under the sanitizers and a short fuzz run.
test: build web
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@bash scripts/test-extra.sh

bench: deps
	@bash bench/run.sh

# The fuzzers, then the whole kemro-keys --how (with the sanitizers) on lines of up to 3 MB.
fuzz: deps
	@bash fuzz/run.sh $(FUZZ_SECONDS)
	@BUILD=build-fuzz bash fuzz/how-soak.sh

# Install under $(DESTDIR)$(PREFIX); uninstall removes exactly the files that install puts there.
install: build
	@DESTDIR="$(DESTDIR)" bash scripts/install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" bash scripts/install.sh uninstall $(BUILD) "$(PREFIX)"

# The Debian package kemro-phone_<version>_<arch>.deb in this folder, checked by lintian.
package: build
	@bash scripts/package.sh $(BUILD)

# The browser build into build-web/ with em++ (Debian's emscripten): the page index.html and
# kemro-keys.js for node. Not part of build; make test builds it for its browser tests. Node 20
# needs NODE_PATH for emscripten's JavaScript optimizer (acorn from Debian).
web-deps:
	@bash scripts/install-web-deps.sh

web: web-deps
	@$(MAKE) --no-print-directory web-build

# The same without installing anything (make bench, when emscripten is there).
web-build:
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  -DKEMRO_UI=OFF -DKEMRO_TESTS=OFF >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS) --target kemro-keys kemro-web web-page

clean:
	rm -rf $(BUILD) build-*
