# zstd comes from Debian's source package, fetched by scripts/bootstrap into
# .cache/ like TinyXML; it is compiled here for each target and never committed.
#   zstd_decompress: the decompressor and its XXH64, which the portable core
#                    (and so setup.exe) links;
#   zstd_compress:   the compressor on top, for pkgtool (and the tests that make
#                    envelopes by hand); setup.exe never links it.
file(GLOB _zstd_dirs ${CMAKE_SOURCE_DIR}/.cache/libzstd-*/lib)
find_path(ZSTD_SOURCE_DIR zstd.h PATHS ${_zstd_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZSTD_SOURCE_DIR)
  message(FATAL_ERROR "zstd source not found below .cache/: run scripts/bootstrap")
endif()

function(_touch_zstd_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} SYSTEM PUBLIC ${ZSTD_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZSTD_LEGACY_SUPPORT=0   # only frames of this format version are ever read
    ZSTD_DISABLE_ASM=1      # the same C code on every target: no x86-64 assembly
    ZSTD_NO_TRACE           # no tracing hooks
    DEBUGLEVEL=0)
  # Optimised in every preset: the tests unpack whole packages, and the sanitizer
  # builds at -O0 would make that the slowest part of a run.
  target_compile_options(${name} PRIVATE -O2 -w)  # third-party code: its warnings are not ours to fix
  if(TOUCH_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
  endif()
endfunction()

_touch_zstd_library(zstd_decompress
  ${ZSTD_SOURCE_DIR}/common/entropy_common.c
  ${ZSTD_SOURCE_DIR}/common/error_private.c
  ${ZSTD_SOURCE_DIR}/common/fse_decompress.c
  ${ZSTD_SOURCE_DIR}/common/xxhash.c
  ${ZSTD_SOURCE_DIR}/common/zstd_common.c
  ${ZSTD_SOURCE_DIR}/decompress/huf_decompress.c
  ${ZSTD_SOURCE_DIR}/decompress/zstd_ddict.c
  ${ZSTD_SOURCE_DIR}/decompress/zstd_decompress.c
  ${ZSTD_SOURCE_DIR}/decompress/zstd_decompress_block.c)

file(GLOB _zstd_compress_sources ${ZSTD_SOURCE_DIR}/compress/*.c)
_touch_zstd_library(zstd_compress
  ${_zstd_compress_sources}
  ${ZSTD_SOURCE_DIR}/common/debug.c
  ${ZSTD_SOURCE_DIR}/common/pool.c
  ${ZSTD_SOURCE_DIR}/common/threading.c)
target_link_libraries(zstd_compress PUBLIC zstd_decompress)
