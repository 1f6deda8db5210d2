// Start-up of a .COM program. DOS enters at offset 0x100 with CS, DS, ES
// and SS all on the program segment prefix and the stack wherever the
// loader put it, which under some loaders lies outside the memory the
// program was given. So the first thing is a stack inside the program's
// own image, which DOS has loaded and therefore granted; dos_main checks
// the working memory from there and moves the stack to the top of the room.
//
// The compiler's 16-bit code uses 32-bit registers and near calls that
// push 32-bit return addresses (calll, retl), so the upper halves of ESP
// and EBP must stay zero: every offset lies in the one 64 KiB segment.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movl $startup_stack_top, %esp
    xorl %ebp, %ebp
    movw %cs, %ax
    movzwl %ax, %eax
    pushl %eax                  // dos_main(program segment)
    calll dos_main
1:  hlt
    jmp 1b

// dos_run_on_stack(top, entry): moves the stack to top and calls entry,
// which never returns.
    .text
    .globl dos_run_on_stack
    .type dos_run_on_stack, @function
dos_run_on_stack:
    movl 4(%esp), %eax
    movl 8(%esp), %ecx
    movl %eax, %esp
    xorl %ebp, %ebp
    calll *%ecx
1:  hlt
    jmp 1b

// Only the paths that end the run before the stack is moved use this
// stack: the "not enough memory" message and the end of the process.
    .section .bss.startup_stack, "aw", @nobits
    .balign 16
startup_stack:
    .skip 1024
startup_stack_top:
