// Console messages. A message is written piece by piece as it is formed, so
// an argument of any length goes out whole and nothing needs a work area.
#include "exact_decimal.h"
#include "streams_internal.h"

namespace {

// Widths and precisions are read up to this value; a larger number in a
// format stands for this one rather than overflowing.
constexpr int FIELD_LIMIT = 99999;

struct Conversion {
    int width;
    int precision; // -1 when the format gives none
    char letter;   // '\0' when the format ends inside the conversion
    const char* next;
};

// Reads the conversion that starts at the '%' at text.
Conversion read_conversion(const char* text) {
    Conversion conversion{0, -1, '\0', text + 1};
    auto read_number = [&conversion]() {
        int number = 0;
        for (; *conversion.next >= '0' && *conversion.next <= '9'; ++conversion.next) {
            number = number * 10 + (*conversion.next - '0');
            if (number > FIELD_LIMIT) number = FIELD_LIMIT;
        }
        return number;
    };
    conversion.width = read_number();
    if (*conversion.next == '.') {
        ++conversion.next;
        conversion.precision = read_number();
    }
    if (*conversion.next != '\0') conversion.letter = *conversion.next++;
    return conversion;
}

// Where the text being formed goes: the message stream, or a stream of the
// tool's.
ByteStream target = CONSOLE_OUTPUT;

void emit(char byte) { write_byte(target, static_cast<unsigned char>(byte)); }

void console_bytes(const char* text, const char* end) {
    for (; text < end; ++text) emit(*text);
}

void console_blanks(int count) {
    for (; count > 0; --count) emit(' ');
}

int text_length(const char* text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

void convert_text(const Conversion& conversion, const char* text) {
    const int length = text_length(text);
    console_blanks(conversion.width - length);
    console_bytes(text, text + length);
}

void convert_real(const Conversion& conversion, ExactDecimal& decimal) {
    const int precision = conversion.precision < 0 ? 6 : conversion.precision;
    const char* word = decimal.not_a_number ? "nan" : decimal.infinite ? "inf" : nullptr;
    const int sign_length = decimal.negative ? 1 : 0;
    if (word != nullptr) {
        console_blanks(conversion.width - sign_length - 3);
        if (decimal.negative) emit('-');
        console_bytes(word, word + 3);
        return;
    }

    round_half_up(decimal, precision);
    const int integer_digits = decimal.count > decimal.fraction_digits ? decimal.count - decimal.fraction_digits : 1;
    const int length = sign_length + integer_digits + (precision > 0 ? 1 + precision : 0);
    console_blanks(conversion.width - length);
    if (decimal.negative) emit('-');
    // Places are counted from the last digit held, which stands
    // fraction_digits places after the point.
    for (int place = decimal.fraction_digits + integer_digits - 1; place >= decimal.fraction_digits; --place) {
        emit(static_cast<char>('0' + digit_at(decimal, place)));
    }
    if (precision == 0) return;
    emit('.');
    for (int place = decimal.fraction_digits - 1; place >= decimal.fraction_digits - precision; --place) {
        emit(static_cast<char>('0' + digit_at(decimal, place)));
    }
}

// Writes format into stream, handing its first conversion to convert; "%%"
// is a percent sign, and a conversion that convert does not take is written
// as it stands. Messages reach the host before this returns.
template <typename Convert>
void write_formatted(ByteStream stream, const char* format, Convert convert) {
    target = stream;
    bool argument_used = false;
    const char* text = format;
    while (*text != '\0') {
        if (*text != '%') {
            emit(*text++);
            continue;
        }
        if (text[1] == '%') {
            emit('%');
            text += 2;
            continue;
        }
        const Conversion conversion = read_conversion(text);
        if (!argument_used && convert(conversion)) {
            argument_used = true;
        } else {
            console_bytes(text, conversion.next);
        }
        text = conversion.next;
    }
    if (stream == message_stream()) deliver_messages();
}

bool convert_text_argument(const Conversion& conversion, const char* text) {
    if (conversion.letter != 's') return false;
    convert_text(conversion, text);
    return true;
}

bool convert_real_argument(const Conversion& conversion, ExactDecimal decimal) {
    if (conversion.letter != 'f') return false;
    convert_real(conversion, decimal);
    return true;
}

} // namespace

void console_text(const char* text) {
    target = message_stream();
    for (; *text != '\0'; ++text) emit(*text);
    deliver_messages();
}

void console_format(const char* format) {
    write_formatted(message_stream(), format, [](const Conversion&) { return false; });
}

void console_format(const char* format, const char* text) { stream_format(message_stream(), format, text); }
void console_format(const char* format, double value) { stream_format(message_stream(), format, value); }
void console_format(const char* format, std::uint64_t count) { stream_format(message_stream(), format, count); }

void stream_format(ByteStream stream, const char* format, const char* text) {
    write_formatted(stream, format, [text](const Conversion& conversion) { return convert_text_argument(conversion, text); });
}

void stream_format(ByteStream stream, const char* format, double value) {
    write_formatted(stream, format,
                    [value](const Conversion& conversion) { return convert_real_argument(conversion, exact_decimal(value)); });
}

void stream_format(ByteStream stream, const char* format, std::uint64_t count) {
    write_formatted(stream, format,
                    [count](const Conversion& conversion) { return convert_real_argument(conversion, exact_decimal(count)); });
}
