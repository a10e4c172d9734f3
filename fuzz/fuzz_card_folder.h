#pragma once

// A card folder for the card fuzzers: the input becomes DATA0.DEK and DATA1.DEK in a folder of
// the run's own, removed when the run ends.

#include "core/shell/binary_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zebo::fuzz {

struct TCardFolder {
    std::string Path;
    explicit TCardFolder(const std::string& name) {
        const auto p =
            std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Path = p.string();
    }
    ~TCardFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    TBinaryFile f;
    if (f.Open(path, TBinaryFile::TMode::CreateOrTruncate).Ok()) f.Write(data, size);
}

// Byte 0 of the input says where DATA0.DEK ends and DATA1.DEK begins (none when 255); the
// folder holds those files only. Returns DATA0.DEK's size, or nothing written for inputs of
// fewer than 2 bytes (then false).
inline bool WriteCardFiles(const std::string& dir, const uint8_t* data, size_t size,
                           size_t& data0Size) {
    if (size < 2) return false;
    data0Size = data[0] == 255 ? size - 1 : (size - 1) * data[0] / 255;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteFile(dir + "/DATA0.DEK", data + 1, data0Size);
    if (data[0] != 255) WriteFile(dir + "/DATA1.DEK", data + 1 + data0Size, size - 1 - data0Size);
    return true;
}

} // namespace zebo::fuzz
