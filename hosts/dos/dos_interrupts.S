// The program's own handlers of Ctrl-C (interrupt 23h) and of critical
// errors (interrupt 24h), installed by host_start. DOS puts the system's
// handlers back from the program segment prefix when the program ends.

    .code16
    .text

// Interrupt 24h: keeps the error, then gives the answer host_start chose.
// Nothing else is allowed here: DOS is in the middle of the failed call.
    .globl dos_critical_error_handler
    .type dos_critical_error_handler, @function
dos_critical_error_handler:
    movw %di, %cs:dos_critical_error
    movb %cs:dos_critical_answer, %al
    iret

// Interrupt 23h: DOS calls it on the program's stack with the registers of
// the interrupted call; every DOS service may be used, and dos_break ends
// the program.
    .globl dos_break_handler
    .type dos_break_handler, @function
dos_break_handler:
    cld
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movzwl %sp, %esp
    xorl %ebp, %ebp
    calll dos_break
1:  hlt
    jmp 1b
