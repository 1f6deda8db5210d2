/* A .COM program: code, constants and data in one flat image from offset
   0x100 of the program segment, written as it lies in memory. The
   zero-initialised data follows the image but is no part of the file: the
   start-up code clears it once it has checked that the memory DOS granted
   reaches past it and the stack, which goes at the top of the room. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

SECTIONS
{
    /* The program segment prefix: the end of the memory block at offset
       2, the command tail at 0x80. */
    dos_psp = 0;

    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata .rodata.*)
    }
    .data : {
        *(.data .data.*)
        /* The shared code is constant-initialised; nothing here would run
           a constructor, so there must be none. */
        __init_array_start = .;
        *(.init_array .init_array.* .ctors .ctors.* .fini_array .fini_array.* .dtors .dtors.*)
        __init_array_end = .;
    }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        __static_end = .;
    }
    ASSERT(__init_array_end == __init_array_start, "global constructors and destructors are not run on DOS")
    /* The static data and the stack the start-up check asks for
       (STACK_RESERVE, hosts/dos/working_memory.h) within the largest
       room, 4,095 paragraphs: a program past that could never run. */
    ASSERT(__static_end + 4096 <= 0xFFF0, "the program and its stack do not fit its 64 KiB segment")

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr)
    }
}
