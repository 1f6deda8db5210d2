/*
 * Three functions that each take a whole string, walk it from front to back and return a fresh
 * result, sharing no state. One rewrites single bytes, one rewrites lines and one counts lines.
 * The last two take only space and TAB as blanks, so a CR before a '*' keeps the line from being a
 * comment.
 */
#include "models.h"

namespace model {

namespace {

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

} // namespace

std::string seven_bit(const std::string& input) {
    std::string output;
    std::size_t place = 0;
    while (place < input.size()) {
        auto byte = static_cast<unsigned char>(input[place++]);
        // A CR reads its successor to decide whether the two pass as a pair
        // or the CR becomes a period and the successor is judged on its own.
        while (byte == '\r') {
            // A CR that ends the input has no successor, so "a\r" gives "a.".
            if (place == input.size()) return output + '.';
            const auto next = static_cast<unsigned char>(input[place++]);
            if (next == '\n') {
                output += "\r\n";
                if (place == input.size()) return output;
                byte = static_cast<unsigned char>(input[place++]);
                continue;
            }
            output += '.';
            byte = next;
        }
        // Bit 7 goes only after the CR test, so 0x8D becomes 0x0D here and ends as a period, even
        // before a LF.
        const auto low = static_cast<unsigned char>(byte & 0x7F);
        output += static_cast<char>((low >= 0x20 && low <= 0x7E) || low == '\t' ? low : '.');
    }
    return output;
}

std::string trimmed(const std::string& input) {
    std::string output;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string line = input.substr(start, end - start);
        start = end;
        std::size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        if (first < line.size() && line[first] == '*') continue;
        // Without a NUL, find gives npos, and npos - first still exceeds what is left, so substr
        // takes the rest of the line.
        output += line.substr(first, line.find('\0', first) - first);
    }
    return output;
}

Tally tally(const std::string& input) {
    Tally counts{0, 0};
    bool at_line_start = true;
    bool comment = false;
    for (char byte : input) {
        if (byte == '\n') {
            ++counts.total_lines;
            // Added only at a LF, so an unterminated last line enters neither count.
            counts.comment_lines += comment;
            at_line_start = true;
            comment = false;
        } else if (at_line_start && !is_blank(byte)) {
            at_line_start = false;
            comment = byte == '*';
        }
    }
    return counts;
}

} // namespace model
