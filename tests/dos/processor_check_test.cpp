// The processor check at the start of each DOS program, run natively: a
// small 8086 interpreter steps through the program's first instructions on
// an 8086, a 286 and a 386, each with the flag bits it really keeps. Any
// instruction it does not know (every 386 one among them) stops it, so the
// check is seen to use 8086 code only up to where it knows the processor.
#include "dosbox_run.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Processor { I8086, I286, I386 };

// Only these two flags are modelled for arithmetic, as the conditional jumps handled here test no
// others.
constexpr std::uint16_t CARRY = 0x0001;
constexpr std::uint16_t ZERO = 0x0040;
constexpr std::uint16_t LOAD_ADDRESS = 0x100;

// The first of these to happen ends the run: the checked address, a program end or a fault. The
// screen text gathered until then is kept.
struct Ending {
    std::string screen;           // what functions 09h wrote
    int status = -1;              // 4Ch's, or -1 for the plain 1.x ends
    bool checked = false;         // reached the code past the check
    std::uint16_t flags = 0;      // there
    std::string fault;            // an instruction the interpreter does not know, or a run that never ends
};

// One 64 KiB segment, with code and data at the same offsets. The stack is kept apart from memory,
// so pushes cannot overwrite the program.
struct Machine {
    Processor processor = Processor::I386;
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x10000, 0);
    std::uint16_t ip = LOAD_ADDRESS;
    std::uint16_t ax = 0;
    std::uint16_t dx = 0;
    std::uint16_t flags = 0x0202;
    std::vector<std::uint16_t> stack;

    // The 16-bit ip wraps from 0xFFFF to 0, so the index stays inside memory.
    std::uint8_t byte() { return memory[ip++]; }
    std::uint16_t word() {
        // The low byte is fetched in a statement of its own, because C++ does not fix which
        // operand of | is evaluated first.
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    // The flag bits each processor keeps whatever is stored in real mode.
    void store_flags(std::uint16_t value) {
        // Storing 0x7202 gives 0xF202 on the 8086, 0x0202 on the 286 and 0x7202 on the 386, so
        // reading the flags back tells the three apart.
        switch (processor) {
        case Processor::I8086: flags = value | 0xF002; break;
        case Processor::I286: flags = (value & 0x0FFF) | 0x0002; break;
        case Processor::I386: flags = (value & 0x7FFF) | 0x0002; break;
        }
    }
    void set_result(std::uint16_t result, bool carry) {
        flags = static_cast<std::uint16_t>((flags & ~(CARRY | ZERO)) | (result == 0 ? ZERO : 0) | (carry ? CARRY : 0));
    }
    void jump_if(bool condition) {
        // The distance is read even when the jump is not taken, to move ip past it. It is signed
        // and counts from the next instruction: 0xFE is -2, a jump to itself.
        const auto distance = static_cast<std::int8_t>(byte());
        if (condition) ip = static_cast<std::uint16_t>(ip + distance);
    }
};

// Steps from LOAD_ADDRESS to the first ending. The image must fit in the 0xFF00 bytes from there
// up, since std::copy does not check.
Ending run(Processor processor, const std::string& image, std::uint16_t checked_address, int major_version) {
    Machine machine;
    machine.processor = processor;
    std::copy(image.begin(), image.end(), machine.memory.begin() + LOAD_ADDRESS);
    // Gives the starting flags the processor's fixed bits, 0xF202 on the 8086. Without this a
    // plain push and pop of the flags would look like a change.
    machine.store_flags(machine.flags);
    const std::uint16_t start_flags = machine.flags;
    Ending ending;
    for (int step = 0; step < 200; ++step) {
        // Tested before the fetch, so the code at this address, which may use 386 instructions, is
        // not interpreted.
        if (machine.ip == checked_address) {
            ending.checked = true;
            ending.flags = machine.flags;
            if (machine.flags != start_flags) ending.fault = "the flags were not put back";
            return ending;
        }
        // Kept for the fault message, since fetching the opcode moves ip on.
        const std::uint16_t at = machine.ip;
        const std::uint8_t opcode = machine.byte();
        switch (opcode) {
        case 0x9C: machine.stack.push_back(machine.flags); break;
        case 0x9D: machine.store_flags(machine.stack.back()); machine.stack.pop_back(); break;
        case 0x50: machine.stack.push_back(machine.ax); break;
        case 0x58: machine.ax = machine.stack.back(); machine.stack.pop_back(); break;
        case 0xB8: machine.ax = machine.word(); break;
        case 0xBA: machine.dx = machine.word(); break;
        case 0xB4: machine.ax = static_cast<std::uint16_t>((machine.ax & 0xFF) | machine.byte() << 8); break;
        case 0x25: machine.ax &= machine.word(); machine.set_result(machine.ax, false); break;
        case 0xA9: machine.set_result(machine.ax & machine.word(), false); break;
        case 0x3D: {
            const std::uint16_t value = machine.word();
            // The carry is the borrow of an unsigned comparison: 0x1000 against 0x7000 sets it and
            // leaves ax as it was.
            machine.set_result(static_cast<std::uint16_t>(machine.ax - value), machine.ax < value);
            break;
        }
        case 0x3C: {
            const std::uint8_t value = machine.byte();
            // Only the low byte takes part, so whatever ah holds does not affect the comparison.
            const auto al = static_cast<std::uint8_t>(machine.ax);
            machine.set_result(static_cast<std::uint8_t>(al - value), al < value);
            break;
        }
        case 0x74: machine.jump_if((machine.flags & ZERO) != 0); break;
        case 0x75: machine.jump_if((machine.flags & ZERO) == 0); break;
        case 0x72: machine.jump_if((machine.flags & CARRY) != 0); break;
        case 0x73: machine.jump_if((machine.flags & CARRY) == 0); break;
        case 0xEB: machine.jump_if(true); break;
        case 0xE9: {
            const std::uint16_t distance = machine.word();
            // No sign extension is needed at 16 bits: adding 0xFFFD wraps round to 3 less.
            machine.ip = static_cast<std::uint16_t>(machine.ip + distance);
            break;
        }
        case 0xCD: {
            const std::uint8_t number = machine.byte();
            const int function = machine.ax >> 8;
            // These ends carry no exit status, so it stays -1.
            if (number == 0x20 || (number == 0x21 && function == 0x00)) return ending;
            if (number == 0x21 && function == 0x4C) {
                ending.status = machine.ax & 0xFF;
                return ending;
            }
            if (number == 0x21 && function == 0x09) {
                for (std::uint16_t place = machine.dx; machine.memory[place] != '$'; ++place) ending.screen += static_cast<char>(machine.memory[place]);
            } else if (number == 0x21 && function == 0x30) {
                // DOS 1.x has no function 30h and leaves 0 in al, which is how a program
                // recognises it. The minor version in ah is 0 here for all versions.
                machine.ax = static_cast<std::uint16_t>(major_version == 1 ? 0 : major_version);
            } else {
                // Both numbers are printed in decimal, so interrupt 21h appears as 33.
                ending.fault = "interrupt " + std::to_string(number) + " function " + std::to_string(function);
                return ending;
            }
            break;
        }
        default: {
            std::ostringstream text;
            text << "no 8086 instruction known at 0x" << std::hex << at << ": 0x" << int(opcode);
            ending.fault = text.str();
            return ending;
        }
        }
    }
    // A jump to itself, for one, ends up here instead of hanging the test.
    ending.fault = "no end after 200 instructions";
    return ending;
}

// A file that cannot be opened gives an empty string; memory then holds only zeros, and run
// reports opcode 0 as a fault.
std::string bytes_of(const char* program) {
    std::ifstream in(program, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProcessorCheckTest, RefusesAn8086AndA286AndLetsA386On) {
    const std::string refusal = "requires a 386 or later processor\r\n";
    for (const char* program : {SEVENBIT_COM, PRGTRIM_COM, PRGTALLY_COM}) {
        const std::string image = bytes_of(program);
        // The map counts from the program segment, with the 0x100 bytes before the image included,
        // so the address compares directly with ip.
        const auto checked = static_cast<std::uint16_t>(symbol_in_map(program, "dos_processor_checked"));
        for (const Processor processor : {Processor::I8086, Processor::I286}) {
            // Version 1 must take the end without a status; 2 and 6 must end through 4Ch with
            // status 2.
            for (const int version : {1, 2, 6}) {
                const Ending ending = run(processor, image, checked, version);
                const std::string where = std::string(program) + (processor == Processor::I8086 ? " on an 8086" : " on a 286") +
                                          " under version " + std::to_string(version);
                EXPECT_EQ(ending.fault, "") << where;
                EXPECT_FALSE(ending.checked) << where;
                EXPECT_EQ(hex(ending.screen), hex(refusal)) << where;
                EXPECT_EQ(ending.status, version == 1 ? -1 : 2) << where;
            }
        }
        const Ending ending = run(Processor::I386, image, checked, 6);
        // An empty fault also means that the flags at the checked address equal those at the
        // start.
        EXPECT_EQ(ending.fault, "") << program;
        EXPECT_TRUE(ending.checked) << program;
        EXPECT_EQ(ending.screen, "") << program;
    }
}

} // namespace
