/*
 * Builds ZB1, ZB2 and ZB3 data files in memory for tests, and provides a self-removing temporary
 * folder and whole-file byte read and write helpers. A TFixtureFile fixes its header layout and
 * record length from its type at construction. Minute, click, raw and end calls append to one
 * record buffer in call order, so callers add a minute before its clicks and End last. Bytes joins
 * a copy of the header, with the last minute filled in, to those records.
 */
#include "fixture_builder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zebo::test {

// The type sets both the record length and the header layout. The Zebo number is set to 123, the
// first minute to 60,000,000 and the text fields are cleared, so every fixture starts from the
// same header.
TFixtureFile::TFixtureFile(TFileType type)
    : type_(type), recBytes_(type == ftZB1 ? kZB1RecBytes : kZB23RecBytes),
      header_(type == ftZB1 ? THeader::NewZB1() : THeader::NewZB23(type)) {
    header_.SetZeboNumber(123);
    FirstMinute(60'000'000);
    header_.SetLatitudeText12("");
    header_.SetLongitudeText12("");
    header_.SetLocationText("");
    header_.SetNotesText("");
    header_.SetGMTText("");
}

// Writes the same minute at offsets 256, 268 and 272; ReadZB1 in the upload test reads it at 256.
TFixtureFile& TFixtureFile::FirstMinute(int64_t minute) {
    header_.SetU32(256, minute);
    header_.SetU32(268, minute);
    header_.SetU32(272, minute);
    return *this;
}

// Sets offsets 260 and 276 and marks the value fixed, so Bytes stops deriving it from the minute
// count.
TFixtureFile& TFixtureFile::LastMinute(int64_t minute) {
    header_.SetU32(260, minute);
    header_.SetU32(276, minute);
    lastFixed_ = true;
    return *this;
}

TFixtureFile& TFixtureFile::ZeboNumber(int number) {
    header_.SetZeboNumber(number);
    return *this;
}

// Only minute records count toward minutes_, which Bytes uses for the last minute; clicks and raw
// records do not.
TFixtureFile& TFixtureFile::Minute(const TMinuteRec& m) {
    std::vector<uint8_t> r(static_cast<size_t>(recBytes_));
    EncodeMinuteRec(m, type_, r.data());
    records_.insert(records_.end(), r.begin(), r.end());
    ++minutes_;
    return *this;
}

TFixtureFile& TFixtureFile::Click(const TZB1Click& c) {
    // The click type must match the file type; a mismatch throws logic_error and appends nothing.
    if (type_ != ftZB1) throw std::logic_error("ZB1 click in a ZB2/ZB3 fixture");
    std::vector<uint8_t> r(static_cast<size_t>(recBytes_));
    EncodeZB1Click(c, r.data());
    records_.insert(records_.end(), r.begin(), r.end());
    return *this;
}

TFixtureFile& TFixtureFile::Click(const TZB2Click& c) {
    if (type_ == ftZB1) throw std::logic_error("ZB2 click in a ZB1 fixture");
    std::vector<uint8_t> r(static_cast<size_t>(recBytes_));
    EncodeZB2Click(c, r.data());
    records_.insert(records_.end(), r.begin(), r.end());
    return *this;
}

TFixtureFile& TFixtureFile::Click(const TZB3Click& c) {
    if (type_ == ftZB1) throw std::logic_error("ZB3 click in a ZB1 fixture");
    std::vector<uint8_t> r(static_cast<size_t>(recBytes_));
    EncodeZB3Click(c, r.data());
    records_.insert(records_.end(), r.begin(), r.end());
    return *this;
}

TFixtureFile& TFixtureFile::Raw(std::vector<uint8_t> record) {
    // Shorter input is padded with zeros and longer input cut, to exactly recBytes_.
    record.resize(static_cast<size_t>(recBytes_), 0);
    records_.insert(records_.end(), record.begin(), record.end());
    return *this;
}

TFixtureFile& TFixtureFile::End() {
    // The end marker takes two record lengths, filled by EncodeEndMarker.
    std::vector<uint8_t> r(static_cast<size_t>(2 * recBytes_));
    EncodeEndMarker(recBytes_, r.data());
    records_.insert(records_.end(), r.begin(), r.end());
    return *this;
}

std::vector<uint8_t> TFixtureFile::Bytes() const {
    // Works on a copy, so Bytes stays const and gives the same result on each call. Without a
    // fixed last minute it is first + minutes - 1, or first when no minute was added: 60,000,000
    // with 3 minutes gives 60,000,002.
    THeader h = header_;
    if (!lastFixed_) {
        const int64_t last = h.FirstLoggedMin() + (minutes_ > 0 ? minutes_ - 1 : 0);
        h.SetU32(260, last);
        h.SetU32(276, last);
    }
    // Copies only the header size its geometry gives, capped at the bytes the header holds.
    const size_t headerSize = static_cast<size_t>(h.Geometry().HeaderSize);
    std::vector<uint8_t> out(h.Bytes.begin(),
                             h.Bytes.begin() +
                                 static_cast<std::ptrdiff_t>(std::min(headerSize, h.Bytes.size())));
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
}

void TFixtureFile::Write(const std::string& path) const {
    WriteBytes(path, Bytes());
}

TTempDir::TTempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // Tries up to 100 random names. create_directory returns false when the name already exists,
    // and after 100 such tries the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("zebo-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            path_ = p.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so failing to open the file and failing to write it
    // both throw.
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A missing file gives an empty vector, not an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

} // namespace zebo::test
