# Warnings every target of ours builds with.
add_library(trimora_warnings INTERFACE)
target_compile_options(trimora_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wcast-align -Wnull-dereference
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)
