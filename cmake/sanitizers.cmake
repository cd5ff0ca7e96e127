# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build; UBSan stops at
# the first finding so that a test cannot pass over one.
if(TRIMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
