// Start-up of a .COM program. DOS enters at offset 0x100 with CS, DS, ES
// and SS all on the program segment prefix and the stack wherever the
// loader put it, which under some loaders lies outside the memory the
// program was given.
//
// First, in instructions every 8086 has, the processor check: the compiler's
// code needs a 386. Then the working-memory check: the room is the
// paragraphs from the program segment to the end of its memory block
// (offset 2 of the prefix), less one, at most 4,095; it must hold the static
// data and the stack reserve (hosts/dos/working_memory.h), and the
// stack goes at its top. Only then is the zero-initialised data, which lies
// past the file's image, cleared.
//
// The compiler's 16-bit code uses 32-bit registers and near calls that
// push 32-bit return addresses (calll, retl), so the upper halves of ESP
// and EBP must stay zero: every offset lies in the one 64 KiB segment.

// The stack the programs need: STACK_RESERVE of working_memory.h.
    .set STACK_RESERVE, 4096

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    pushfw                      // the flags as DOS left them, for after the check
    // An 8086 or 8088 keeps flag bits 12 to 15 set whatever is stored...
    pushfw
    popw %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je 1f
    // ...and a 286 in real mode keeps bits 12 to 14 clear.
    movw $0x7000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    testw $0x7000, %ax
    jz 1f
    popfw
    jmp dos_processor_checked
1:  popfw
    movw $processor_message, %dx
    jmp refuse

    .globl dos_processor_checked
dos_processor_checked:
    cld
    movw 2, %ax                 // the paragraph past the memory block
    movw %cs, %bx
    subw %bx, %ax
    jbe short_of_memory
    decw %ax
    cmpw $4095, %ax
    jbe 2f
    movw $4095, %ax
2:  movzwl %ax, %eax
    shll $4, %eax               // the room, in bytes
    cmpl $__static_end + STACK_RESERVE, %eax
    jb short_of_memory
    movl %eax, %esp
    xorl %ebp, %ebp
    movw $__bss_start, %di
    movw $__static_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw %cs, %ax
    movzwl %ax, %eax
    pushl %eax                  // dos_main(program segment)
    calll dos_main
3:  hlt
    jmp 3b

short_of_memory:
    movw $memory_message, %dx
// Says why through function 09h, on the stack DOS gave, and ends with status
// 2: function 4Ch, or under MS-DOS 1.x, which has neither it nor a status,
// interrupt 20h (CS is the program segment prefix). 8086 code.
refuse:
    movb $0x09, %ah
    int $0x21
    movb $0x30, %ah
    int $0x21
    cmpb $2, %al
    jb 4f
    movw $0x4C02, %ax
    int $0x21
4:  int $0x20

processor_message:
    .ascii "requires a 386 or later processor\r\n$"
memory_message:
    .ascii "not enough memory\r\n$"
