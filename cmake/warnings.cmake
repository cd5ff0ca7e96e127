# Warnings every target of ours builds with.
add_library(trimora_warnings INTERFACE)
target_compile_options(trimora_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Wnull-dereference
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
