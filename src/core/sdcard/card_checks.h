#pragma once

#include "core/sdcard/card_header.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// One DATA file of a card: its number n (DATAn.DEK), path and size in bytes.
struct TCardDataFile {
    int Number = 0;
    std::string Path;
    int64_t Size = 0;
};

// n of a "DATAn.DEK" name (letter case ignored); -1 for any other name, "DATA01.DEK" too.
int CardDataFileNumber(const std::string& name);

// The DATAn.DEK files in a folder (n without leading zeros, letter case ignored), by number.
std::vector<TCardDataFile> ListCardDataFiles(const std::string& folder);

// Who a card is: its Zebo number, a 64-bit hash of DATA0's header block, and the number and
// sizes of its DATA files. Erasing changes it, so an archive of the old data never stands in
// for the new.
struct TCardIdentity {
    int Zebo = 0;
    uint64_t HeaderHash = 0;
    std::vector<int64_t> Sizes; // DATA0, DATA1, ...
    bool operator==(const TCardIdentity&) const = default;
};

// FNV-1a, 64 bits.
uint64_t HeaderHash64(const uint8_t* data, size_t count);

// What a card is found to be before anything writes to it.
struct TCardCheck {
    bool Ok = false;
    std::string Problem; // why it is no card to write to, in words for the user
    std::string Folder;
    std::vector<TCardDataFile> Files;
    std::array<uint8_t, kCardHeaderSize> Header{};
    TCardIdentity Identity;
};

// A card is precious: before any write, the chosen file must be named DATA0.DEK, start with a
// 512-byte header whose Zebo number (164..167) is four ASCII digits or four zero bytes, the
// DATA files must be numbered from 0 without gaps, and each must hold whole 512-byte blocks.
TCardCheck CheckCardByContent(const std::string& data0Path);

// The register of verified archives: a tab-separated text file, a line an archive made and
// verified byte for byte against its card.
struct TArchiveEntry {
    TCardIdentity Card;
    std::string Folder;   // where the copies are
    std::string Verified; // when, as text
};

std::vector<TArchiveEntry> ReadArchiveRegister(const std::string& path);
// Adds a line (the file is made when missing; rewritten whole under a temporary name).
bool AddToArchiveRegister(const std::string& path, const TArchiveEntry& entry, std::string& error);
// An archive counts when it was verified and its folder still holds DATA0.DEK... at the sizes
// the card has.
bool HasVerifiedArchive(const std::string& registerPath, const TCardIdentity& card);

// The register the command line uses when none is given: $XDG_DATA_HOME/zebo/ or
// ~/.local/share/zebo/ + "card-archives.tsv".
std::string DefaultArchiveRegisterPath();

} // namespace zebo
