// The skin's resource tree (rcc's binary form, uncompressed) assembled straight
// into the library's read-only data: the pictures are megabytes, and a C++
// array of them would take the compiler longer than everything else here.
// QUILLON_SKIN_RCC is the tree's path, set by the build.
#ifndef QUILLON_SKIN_RCC
#error "QUILLON_SKIN_RCC must name the skin's rcc file"
#endif

__asm__(".section .rodata\n"
        ".balign 16\n"
        ".global quillon_skin_rcc\n"
        ".type quillon_skin_rcc, @object\n"
        "quillon_skin_rcc:\n"
        ".incbin \"" QUILLON_SKIN_RCC "\"\n"
        ".byte 0\n"
        ".size quillon_skin_rcc, . - quillon_skin_rcc\n"
        ".previous\n");
