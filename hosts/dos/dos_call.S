// dos_call(registers): loads AX, BX, CX, DX, SI and DI from the record,
// calls the DOS services (interrupt 21h) and stores the six registers and
// the flags back. DS and ES stay on the program segment, which is where
// every pointer the services take must lie. EBX, ESI, EDI and EBP are kept
// whole for the compiler's code, whatever a DOS version does to their
// upper halves.

    .code16
    .text
    .globl dos_call
    .type dos_call, @function
dos_call:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %es
    movl 8(%ebp), %edi
    movw 0(%edi), %ax
    movw 2(%edi), %bx
    movw 4(%edi), %cx
    movw 6(%edi), %dx
    movw 8(%edi), %si
    movw 10(%edi), %di
    int $0x21
    movzwl %sp, %esp
    movzwl %bp, %ebp
    pushfw
    pushw %di
    movl 8(%ebp), %edi
    popw 10(%edi)
    popw 12(%edi)
    movw %ax, 0(%edi)
    movw %bx, 2(%edi)
    movw %cx, 4(%edi)
    movw %dx, 6(%edi)
    movw %si, 8(%edi)
    popw %es
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
