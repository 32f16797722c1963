set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(
  -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
  -ffp-contract=off  # The rules depend on exact 32-bit floats.
  -fPIE -pthread
  "SHELL:-Xclang -fno-pch-timestamp")  # Lets ccache reuse a precompiled header.
add_link_options(-pthread)

if(QUENDRIX_CHECKS)
  add_link_options(-fuse-ld=mold)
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
  # The kernel maps a program's pages in runs of sixteen around each one first touched, so the functions that a
  # session runs are laid side by side, in the order of function-order.txt (scripts/order-functions makes it), and
  # the relative relocations are packed: the game's program is 5-6 MB less resident. Names that the file lists and
  # the program lacks are passed over. lld, since mold 1.10 does neither.
  add_link_options(-fuse-ld=lld -Wl,-z,pack-relative-relocs)
  # The folder is watched too, so that the build sees the file come and go.
  set(QUENDRIX_FUNCTION_ORDER ${CMAKE_CURRENT_LIST_DIR}/function-order.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR})
  if(EXISTS ${QUENDRIX_FUNCTION_ORDER})
    add_link_options(-Wl,--symbol-ordering-file=${QUENDRIX_FUNCTION_ORDER} -Wl,--no-warn-symbol-ordering)
  else()
    unset(QUENDRIX_FUNCTION_ORDER)
  endif()
endif()
if(QUENDRIX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
