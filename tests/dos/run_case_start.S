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

// run_case_hook_install() and run_case_hook_remove(): put hook_21 in front
// of interrupt 21h for the program run, and take it out again.
    .globl run_case_hook_install
    .type run_case_hook_install, @function
run_case_hook_install:
    pushl %ebx
    pushw %es
    movw $0x3521, %ax
    int $0x21
    movw %bx, %cs:old_21
    movw %es, %cs:old_21 + 2
    popw %es
    movw $0x2521, %ax
    movw $hook_21, %dx
    int $0x21
    popl %ebx
    retl

    .globl run_case_hook_remove
    .type run_case_hook_remove, @function
run_case_hook_remove:
    pushw %ds
    movw $0x2521, %ax
    movw %cs:old_21, %dx
    movw %cs:old_21 + 2, %ds
    int $0x21
    popw %ds
    retl

// The fault a case asks for, at the entry of the run_case_fault_count-th
// call of function run_case_fault_function (reads and writes of files
// only, handle 5 and up, for 3Fh and 40h): kind 'B' is a Ctrl-C, which DOS
// reports by calling interrupt 23h there; kind 'C' a critical error, drive
// not ready, given to interrupt 24h: on Fail the call fails with error 83,
// as MS-DOS 3.0 and later do, on anything else the program is ended.
hook_21:
    cmpw $0, %cs:run_case_fault_count
    je chain
    cmpb %cs:run_case_fault_function, %ah
    jne chain
    cmpb $0x40, %ah
    je 1f
    cmpb $0x3F, %ah
    jne 2f
1:  cmpw $5, %bx
    jb chain
2:  decw %cs:run_case_fault_count
    jnz chain
    cmpb $'B', %cs:run_case_fault_kind
    jne critical
    int $0x23
    jmp chain
critical:
    pushw %ax
    pushw %di
    movw $0x0100, %ax           // writing, drive A:
    movw $2, %di                // drive not ready
    int $0x24
    movb %al, %cs:answer
    popw %di
    popw %ax
    cmpb $3, %cs:answer
    jne 3f
    pushw %bp
    movw %sp, %bp
    orw $1, 6(%bp)              // the caller's carry
    popw %bp
    movw $83, %ax
    iret
3:  movw $0x4C02, %ax
chain:
    ljmp *%cs:old_21

    .data
saved_sp:
    .word 0
old_21:
    .word 0, 0
answer:
    .byte 0
    .globl run_case_fault_kind, run_case_fault_function, run_case_fault_count
run_case_fault_kind:
    .byte 0
run_case_fault_function:
    .byte 0
    .balign 2
run_case_fault_count:
    .word 0

    .section .bss.run_case_stack, "aw", @nobits
    .balign 16
    .skip 1024
run_case_stack_top:
