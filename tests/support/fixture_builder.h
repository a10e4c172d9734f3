#pragma once

#include "core/datafiles/header.h"
#include "core/datafiles/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo::test {

// Builds small data files for tests: a header, minute records with their clicks, the end
// marker. The header starts as the upload (ZB1) or the train detector (ZB2/ZB3) writes it;
// FirstLoggedMin defaults to 60,000,000 and LastLoggedMin follows the minutes added, unless
// set explicitly.
class TFixtureFile {
public:
    explicit TFixtureFile(TFileType type);

    THeader& Header() { return header_; }
    TFileType Type() const { return type_; }
    int RecBytes() const { return recBytes_; }

    TFixtureFile& FirstMinute(int64_t minute);
    TFixtureFile& LastMinute(int64_t minute); // fixes LastLoggedMin
    TFixtureFile& ZeboNumber(int number);

    TFixtureFile& Minute(const TMinuteRec& m = {});
    TFixtureFile& Click(const TZB1Click& c);
    TFixtureFile& Click(const TZB2Click& c);
    TFixtureFile& Click(const TZB3Click& c);
    // Any record bytes, padded or cut to the record length.
    TFixtureFile& Raw(std::vector<uint8_t> record);
    TFixtureFile& End();

    int MinuteCount() const { return minutes_; }
    std::vector<uint8_t> Bytes() const;
    void Write(const std::string& path) const;

private:
    TFileType type_;
    int recBytes_;
    THeader header_;
    std::vector<uint8_t> records_;
    int minutes_ = 0;
    bool lastFixed_ = false;
};

// A fresh empty folder for one test, removed when the object goes.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

} // namespace zebo::test
