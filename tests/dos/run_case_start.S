// Start-up of RUNCASE.COM, a test helper, and its call of EXEC, which under
// MS-DOS 2.x keeps nothing but CS:IP: the stack is put back from CS.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    // The zero-initialised data, the stack among it, is no part of the
    // file; DOS gives a program run from the prompt all the memory there is.
    movw $__bss_start, %di
    movw $__static_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movl $run_case_stack_top, %esp
    xorl %ebp, %ebp
    movw %cs, %ax
    movzwl %ax, %eax
    pushl %eax                  // run_case_main(program segment)
    calll run_case_main
1:  hlt
    jmp 1b

// run_case_exec(path, parameters): loads and runs a program (function
// 4B00h). Returns 0, or the DOS error code.
    .text
    .globl run_case_exec
    .type run_case_exec, @function
run_case_exec:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %edx
    movl 24(%esp), %ebx
    movw %sp, %cs:saved_sp
    movw $0x4B00, %ax
    int $0x21
    movw %cs, %cx
    movw %cx, %ss
    movw %cs:saved_sp, %sp
    movw %cx, %ds
    movw %cx, %es
    movzwl %sp, %esp
    jc 1f
    xorl %eax, %eax
1:  movzwl %ax, %eax
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .data
saved_sp:
    .word 0

    .section .bss.run_case_stack, "aw", @nobits
    .balign 16
    .skip 1024
run_case_stack_top:
