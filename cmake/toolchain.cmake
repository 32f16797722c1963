set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(
  -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
  -ffp-contract=off  # The rules depend on exact 32-bit floats.
  -fPIE -pthread
  "SHELL:-Xclang -fno-pch-timestamp")  # Lets ccache reuse a precompiled header.
add_link_options(-fuse-ld=mold -pthread)

if(QUENDRIX_CHECKS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # One section per function and global, so that scripts/check-dead-code can see which of them nothing reaches.
  add_compile_options(-ffunction-sections -fdata-sections -fsanitize-address-globals-dead-stripping)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
else()
  # The linker drops the functions and globals that nothing reaches, and folds identical functions whose addresses
  # nothing compares: the game's code is 1.8 MB smaller, and as fast.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections -Wl,--icf=safe)
endif()
if(QUENDRIX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
