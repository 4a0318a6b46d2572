# Sanitizer and fuzzing flags for the whole build.
#   NB_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer, float-to-int overflow
#                included where the compiler has it: the suite's second run in CI.
#   NB_FUZZ      the same plus libFuzzer's coverage (clang only), for the targets in fuzz/.
include(CheckCXXSourceCompiles)

if(NB_SANITIZE OR NB_FUZZ)
  set(nb_sanitizers address,undefined)
  # GCC leaves float-to-int overflow out of "undefined"; ask for it by name when it exists.
  set(CMAKE_REQUIRED_FLAGS -fsanitize=float-cast-overflow)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=float-cast-overflow)
  check_cxx_source_compiles("int main() { return 0; }" NB_HAS_FLOAT_CAST_OVERFLOW)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NB_HAS_FLOAT_CAST_OVERFLOW)
    string(APPEND nb_sanitizers ",float-cast-overflow")
  endif()
  add_compile_options(-fsanitize=${nb_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${nb_sanitizers})
endif()

if(NB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NB_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
