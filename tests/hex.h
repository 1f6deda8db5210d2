// Bytes shown as hex, for messages about binary data.
#pragma once

#include <cstdio>
#include <string>

inline std::string hex(const std::string& bytes) {
    std::string text;
    char piece[4];
    for (unsigned char byte : bytes) {
        std::snprintf(piece, sizeof piece, "%02x ", byte);
        text += piece;
    }
    return text;
}
