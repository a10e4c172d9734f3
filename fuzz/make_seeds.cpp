// Writes a seed corpus of small valid inputs for every fuzz target, each in its target's input
// layout, so that the fuzzers start from inputs that the readers accept and go deep from the
// first run. Everything is made afresh by the program itself: a simulated logger's card, its
// upload into a ZB1 file, a few minutes of that file with a porpoise, dolphin or sonar train
// cut out of it, the ZB2 file the detector makes of them and the ZB3 file of its trains.
//
//   make_seeds OUTDIR      writes OUTDIR/<target>/seed-N
//
// The same program makes the same seeds. Exit status 0 when every seed was written, 1 otherwise.
#include "core/datafiles/header.h"
#include "core/datafiles/header_io.h"
#include "core/detector/detector_batch.h"
#include "core/detector/detector_params.h"
#include "core/detector/train_finder.h"
#include "core/detector/zb2_maker.h"
#include "core/detector/zb3_records.h"
#include "core/sdcard/simulator.h"
#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"
#include "core/shell/silent_user_interface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zebo;
using TBytes = std::vector<uint8_t>;

// The start the card upload's fuzz target types in (2024-06-01 12:00), so that a simulated
// card's header agrees with it.
constexpr TCivilDateTime kStart{2024, 6, 1, 12, 0, 0};
// The card target's clock: over five years later, so that no card seems to end in the future.
constexpr TCivilDateTime kUploadClock{2029, 6, 2, 12, 0, 0};
constexpr int kWindowMinutes = 2;
// A train window holds at most this many clicks, so that its ZB2 seed stays a few kB.
constexpr int64_t kMaxWindowClicks = 120;

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

void Require(const TIoStatus& s, const std::string& what) {
    Require(s.Ok(), what + ": " + s.Text);
}

TBytes ReadAll(const std::string& path) {
    TBinaryFile f;
    Require(f.Open(path, TBinaryFile::TMode::Read), "cannot open " + path);
    int64_t size = 0;
    Require(f.Size(size), "cannot read " + path);
    TBytes bytes(static_cast<size_t>(size));
    size_t got = 0;
    Require(f.Read(bytes.data(), bytes.size(), got), "cannot read " + path);
    Require(got == bytes.size(), "short read of " + path);
    return bytes;
}

// Written under a temporary name and renamed when complete.
void WriteAll(const std::string& path, const TBytes& bytes) {
    const std::string temp = path + ".tmp";
    TBinaryFile f;
    TIoStatus s = f.Open(temp, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = f.Write(bytes.data(), bytes.size());
    if (TIoStatus c = f.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(temp, path);
    if (!s.Ok()) DeleteFile(temp);
    Require(s, "cannot write " + path);
}

TBytes Cat(uint8_t first, const TBytes& rest) {
    TBytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The seeds of one target.
class TSeeds {
public:
    // The folder's earlier seeds go, so that none outlives a change here.
    TSeeds(const std::string& root, const std::string& target) : dir_(root + "/" + target) {
        std::filesystem::create_directories(dir_);
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename().string().rfind("seed-", 0) == 0)
                std::filesystem::remove(e.path());
    }
    void Add(const TBytes& bytes) { WriteAll(dir_ + "/seed-" + std::to_string(++n_), bytes); }

private:
    std::string dir_;
    int n_ = 0;
};

// Answers as the card upload's fuzz target does: every question Yes, DATA0.DEK and the output
// file as chosen here. It keeps what it was asked and told, for the message when an upload
// fails.
class TUploadUi : public TSilentUi {
public:
    std::string Data0, Out;
    std::string Said;
    void ShowMessage(const std::string& text) override { Said += "\n  " + text; }
    void ShowTimedMessage(int, const std::string& text) override { Said += "\n  " + text; }
    TAnswer Ask(const std::string& question, TAskButtons, TAnswer) override {
        Said += "\n  " + question + " Yes";
        return TAnswer::Yes;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&) override {
        return std::string("123");
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {Data0};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return Out;
    }
};

TSimResult Simulate(const std::string& folder, const TSimOptions& options) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TSimResult result;
    Require(SimulateCard(folder, options, result), "simulating a card in " + folder);
    return result;
}

// Positions of the minute records of a data file, then of its end.
std::vector<size_t> MinuteIndex(const TBytes& file, size_t headerSize, size_t recBytes) {
    std::vector<size_t> index;
    size_t p = headerSize;
    for (; p + recBytes <= file.size(); p += recBytes) {
        const uint8_t cls = file[p + recBytes - 1];
        if (cls == rcEnd) break;
        if (cls == rcMinute) index.push_back(p);
    }
    index.push_back(p);
    return index;
}

// The card uploaded into `out` (whose path must name ZEBO) as the card target uploads it; the
// ZB1 file must hold every minute of the card.
TBytes Upload(const std::string& card, const std::string& out, int64_t minutes) {
    TUploadUi ui;
    ui.Data0 = card + "/DATA0.DEK";
    ui.Out = out;
    Session session;
    TUploadControls page;
    page.SetFileYearEdit(std::to_string(kStart.Year));
    page.SetFileMonthEdit("06");
    page.SetFileDayEdit("01");
    page.SetFileHrEdit("12");
    page.SetFileMnEdit("00");
    TUploadOptions options;
    options.NowMinute = [] { return MinuteFromCivil(kUploadClock); };
    const TUploadResult r = ReadSDdataBtnClick(page, session, ui, options);
    Require(r.Converted && r.Files.size() == 1, "uploading " + card + " failed:" + ui.Said);
    const TBytes zb1 = ReadAll(r.Files.front());
    Require(MinuteIndex(zb1, kZB1HeaderSize, kZB1RecBytes).size() ==
                static_cast<size_t>(minutes) + 1,
            "the upload of " + card + " lacks minutes:" + ui.Said);
    return zb1;
}

// Minutes [first, first + count) of a ZB1 file, the minutes counted from 0, as a ZB1 file of its
// own: the header with the minutes' span, their records, the end marker.
TBytes CutZB1(const TBytes& zb1, size_t first, size_t count) {
    THeader h;
    std::copy_n(zb1.begin(), kZB1HeaderSize, h.Bytes.begin());
    const size_t headerSize = static_cast<size_t>(h.Geometry().HeaderSize);
    const size_t recBytes = static_cast<size_t>(h.Geometry().RecBytes);
    const std::vector<size_t> index = MinuteIndex(zb1, headerSize, recBytes);
    Require(first + count < index.size(), "the ZB1 file has too few minutes");
    const int64_t firstMinute = h.FirstLoggedMin() + static_cast<int64_t>(first);
    const int64_t lastMinute = firstMinute + static_cast<int64_t>(count) - 1;
    const size_t from = index[first];
    const size_t to = index[first + count];
    h.SetU32(256, firstMinute);
    h.SetU32(260, lastMinute);
    h.SetU32(272, firstMinute);
    h.SetU32(276, lastMinute);
    h.SetU32(128, static_cast<int64_t>((to - from) / recBytes - count)); // clicks
    h.SetU24(340, static_cast<int64_t>(count));                          // logging minutes
    TBytes out(h.Bytes.begin(), h.Bytes.begin() + static_cast<std::ptrdiff_t>(headerSize));
    out.insert(out.end(), zb1.begin() + static_cast<std::ptrdiff_t>(from),
               zb1.begin() + static_cast<std::ptrdiff_t>(to));
    out.insert(out.end(), 2 * recBytes, uint8_t{rcEnd});
    return out;
}

// The window of kWindowMinutes minutes (counted from the file's first, 0) holding the most
// clicks of `kind` among those of at most kMaxWindowClicks clicks in all; none when no window
// holds ten clicks of it.
std::optional<size_t> TrainWindow(const TSimResult& sim, TSimKind kind, int64_t firstMinute,
                                  const std::vector<size_t>& zb1Index) {
    std::map<int64_t, int64_t> kindClicks; // by minute from 0
    for (const TSimMinuteTruth& m : sim.MinuteTrains)
        if (m.Kind == kind) kindClicks[m.Minute - firstMinute] += m.Clicks;
    std::optional<size_t> best;
    int64_t bestClicks = 9;
    for (size_t first = 0; first + kWindowMinutes < zb1Index.size(); ++first) {
        const int64_t records =
            static_cast<int64_t>(zb1Index[first + kWindowMinutes] - zb1Index[first]) / kZB1RecBytes;
        if (records - kWindowMinutes > kMaxWindowClicks) continue;
        int64_t clicks = 0;
        for (size_t m = first; m < first + kWindowMinutes; ++m) {
            const auto it = kindClicks.find(static_cast<int64_t>(m));
            if (it != kindClicks.end()) clicks += it->second;
        }
        if (clicks > bestClicks) {
            best = first;
            bestClicks = clicks;
        }
    }
    return best;
}

struct TDetected {
    TBytes ZB2, ZB3;
    int64_t Trains = 0;
};

// The ZB2 file of a ZB1 file and the ZB3 file of its trains, as the Trains page makes them.
TDetected Detect(const std::string& zb1Path) {
    TBinaryFile f;
    Require(f.Open(zb1Path, TBinaryFile::TMode::Read), "cannot open " + zb1Path);
    const THeaderReadResult zb1 = ReadHeader(f, ftZB1);
    f.Close();
    Require(zb1.Ok, zb1Path + ": " + zb1.Error);
    Session session;
    TSilentUi ui;
    std::string error;
    const std::optional<TZB2MakerParams> makerParams =
        ReadZB2MakerParams(TDetectorControls{}, error);
    const std::optional<TTrackingParams> trackingParams =
        ReadTrackingParams(TDetectorControls{}, error);
    Require(makerParams && trackingParams, "the detector's parameters: " + error);
    const TZB2MakerResult made =
        MakeZB2File(ZB1SourceFromHeader(zb1Path, zb1.Header, FileSizeOnDisk(zb1Path, 0)),
                    *makerParams, session, ui);
    Require(!made.ZB2Path.empty(), "making the ZB2 file of " + zb1Path);

    TBinaryFile zb2File;
    Require(zb2File.Open(made.ZB2Path, TBinaryFile::TMode::Read), "cannot open " + made.ZB2Path);
    const THeaderReadResult zb2 = ReadHeader(zb2File, ftZB2);
    zb2File.Close();
    Require(zb2.Ok, made.ZB2Path + ": " + zb2.Error);
    TFindTrainsInput in;
    in.ZB2Path = made.ZB2Path;
    in.ZB2Header = zb2.Header;
    in.ZB2MinStarts = made.MinStarts;
    in.ZB3Path = ChangeFileExt(made.ZB2Path, ".ZB3");
    in.ZB3Header = MakeZB3Header(zb2.Header, trackingParams->Rules);
    in.Params = *trackingParams;
    TBinaryFile zb3;
    Require(zb3.Open(in.ZB3Path, TBinaryFile::TMode::CreateOrTruncate),
            "cannot make " + in.ZB3Path);
    Require(zb3.Write(in.ZB3Header.Data(), in.ZB3Header.Bytes.size()),
            "cannot write " + in.ZB3Path);
    in.ZB3 = &zb3;
    TFindTrainsOutput out;
    Require(FindTrains(in, out, session, ui) == TFindTrainsStatus::Done,
            "finding the trains of " + made.ZB2Path);
    Require(zb3.Close(), "cannot write " + in.ZB3Path);

    TDetected d;
    d.ZB2 = ReadAll(made.ZB2Path);
    d.ZB3 = ReadAll(in.ZB3Path);
    d.Trains = out.TrainsWritten;
    return d;
}

// Splits a card seed as the card target does and uploads it: it must give a ZB1 file of every
// minute on the card.
void CheckCardSeed(const TBytes& seed, const std::string& work, int64_t minutes) {
    const std::string folder = work + "/card-seed";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const size_t size = seed.size();
    const size_t split = seed[0] == 255 ? size - 1 : (size - 1) * seed[0] / 255;
    WriteAll(folder + "/DATA0.DEK",
             TBytes(seed.begin() + 1, seed.begin() + 1 + static_cast<std::ptrdiff_t>(split)));
    if (seed[0] != 255)
        WriteAll(folder + "/DATA1.DEK",
                 TBytes(seed.begin() + 1 + static_cast<std::ptrdiff_t>(split), seed.end()));
    const std::string out = work + "/zebo-card-seed";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    Upload(folder, out + "/seed01.ZB1", minutes);
}

// The split byte of the card target for DATA0.DEK and DATA1.DEK: byte 0 = b puts the first
// (size - 1) * b / 255 bytes into DATA0.DEK. DATA1.DEK may lose blank bytes (255) at its end
// until a b fits exactly; returns b and the length of DATA1.DEK kept.
std::pair<uint8_t, size_t> CardSplit(const TBytes& data0, const TBytes& data1) {
    const size_t l0 = data0.size();
    size_t usedEnd = data1.size();
    while (usedEnd > 0 && data1[usedEnd - 1] == 255) --usedEnd;
    for (size_t l1 = data1.size(); l1 >= usedEnd && l1 > 0; --l1)
        for (size_t b = 1; b < 255; ++b)
            if ((l0 + l1) * b / 255 == l0) return {static_cast<uint8_t>(b), l1};
    throw std::runtime_error("no split byte fits the two DATA files");
}

// A file's records after its header.
TBytes Records(const TBytes& file) {
    THeader h;
    std::copy_n(file.begin(), 2, h.Bytes.begin());
    const size_t headerSize = static_cast<size_t>(h.Geometry().HeaderSize);
    return TBytes(file.begin() + static_cast<std::ptrdiff_t>(std::min(headerSize, file.size())),
                  file.end());
}

// The records without the end marker (the train finder's target adds its own).
TBytes RecordsBeforeTheEnd(const TBytes& file, size_t recBytes) {
    TBytes r = Records(file);
    size_t p = 0;
    while (p + recBytes <= r.size() && r[p + recBytes - 1] != rcEnd) p += recBytes;
    r.resize(p);
    return r;
}

void MakeSeeds(const std::string& root, const std::string& work) {
    const int64_t start = MinuteFromCivil(kStart);

    // The card upload: byte 0 splits the rest into DATA0.DEK and DATA1.DEK (255: no DATA1.DEK).
    TSeeds card(root, "fuzz_card_upload");
    TSimOptions small;
    small.StartMinute = start;
    small.Minutes = 3;
    small.NoiseRate = 10;
    const TSimResult one = Simulate(work + "/card-one", small);
    Require(one.Files.size() == 1, "the small card fills more than one DATA file");
    const TBytes oneSeed = Cat(255, ReadAll(one.Files[0]));
    CheckCardSeed(oneSeed, work, small.Minutes);
    card.Add(oneSeed);
    TSimOptions split = small;
    split.Minutes = 4;
    split.Seed = 2;
    split.FileBytes = 1024;
    const TSimResult two = Simulate(work + "/card-two", split);
    Require(two.Files.size() == 2, "the split card does not fill exactly two DATA files");
    const TBytes data0 = ReadAll(two.Files[0]);
    const TBytes data1 = ReadAll(two.Files[1]);
    const auto [b, keep] = CardSplit(data0, data1);
    TBytes both = Cat(b, data0);
    both.insert(both.end(), data1.begin(), data1.begin() + static_cast<std::ptrdiff_t>(keep));
    CheckCardSeed(both, work, split.Minutes);
    card.Add(both);
    // The card tools read the same two files.
    TSeeds tools(root, "fuzz_card_tools");
    tools.Add(oneSeed);
    tools.Add(both);

    // A day of logging, uploaded; windows of two minutes with a train of each kind are cut out
    // of it and run through the detector.
    TSimOptions day = small;
    day.Minutes = 1440;
    day.Seed = 11; // a day with a porpoise, a dolphin and a sonar train in small windows
    day.NoiseRate = 5;
    const TSimResult sim = Simulate(work + "/card-day", day);
    const std::string upload = work + "/zebo";
    std::filesystem::create_directories(upload);
    const TBytes zb1 = Upload(work + "/card-day", upload + "/day01.ZB1", day.Minutes);
    THeader zb1Header;
    std::copy_n(zb1.begin(), kZB1HeaderSize, zb1Header.Bytes.begin());
    const std::vector<size_t> zb1Index =
        MinuteIndex(zb1, static_cast<size_t>(zb1Header.Geometry().HeaderSize), kZB1RecBytes);
    struct TWindow {
        TBytes ZB1;
        TDetected Detected;
    };
    std::vector<TWindow> windows;
    int64_t trains = 0;
    for (const TSimKind kind : {skPorpoise, skDolphin, skSonar}) {
        const std::optional<size_t> first =
            TrainWindow(sim, kind, zb1Header.FirstLoggedMin(), zb1Index);
        if (!first) continue;
        TWindow w;
        w.ZB1 = CutZB1(zb1, *first, kWindowMinutes);
        const std::string path = upload + "/" + SimKindName(kind) + ".ZB1";
        WriteAll(path, w.ZB1);
        w.Detected = Detect(path);
        trains += w.Detected.Trains;
        std::printf("%s: minutes %zu and %zu of the day, %zu ZB1 bytes, %lld trains found\n",
                    SimKindName(kind), *first, *first + 1, w.ZB1.size(),
                    static_cast<long long>(w.Detected.Trains));
        windows.push_back(std::move(w));
    }
    Require(windows.size() >= 2 && trains > 0, "the simulated day gives too few train windows");

    // The decoders: byte 0 the type (0 ZB1, 1 ZB2, 2 ZB3), with bit 7 the records alone.
    TSeeds decoders(root, "fuzz_datafile_decoders");
    // The record reader: byte 0 as for the decoders; byte 1 options, whose low three bits give
    // the last minute of a records-alone file as the first + that many.
    TSeeds reader(root, "fuzz_record_reader");
    // The train finder: byte 0 options (bit 0 every train Mod 'Dolphins'), then ZB2 records.
    TSeeds finder(root, "fuzz_train_finder");
    const uint8_t lastMinute = kWindowMinutes - 1;
    for (const TWindow& w : windows) {
        const TBytes* files[3] = {&w.ZB1, &w.Detected.ZB2, &w.Detected.ZB3};
        for (uint8_t type = 0; type < 3; ++type) {
            decoders.Add(Cat(type, *files[type]));
            decoders.Add(Cat(0x80 | type, Records(*files[type])));
            TBytes whole{type, 0};
            whole.insert(whole.end(), files[type]->begin(), files[type]->end());
            reader.Add(whole);
            TBytes records{static_cast<uint8_t>(0x80 | type), lastMinute};
            const TBytes r = Records(*files[type]);
            records.insert(records.end(), r.begin(), r.end());
            reader.Add(records);
        }
        const TBytes zb2Records = RecordsBeforeTheEnd(w.Detected.ZB2, kZB23RecBytes);
        finder.Add(Cat(0, zb2Records));
        finder.Add(Cat(1, zb2Records));
    }

    // The registered gains: the settings file's text.
    TSeeds gains(root, "fuzz_registered_gains");
    const std::string texts[] = {
        "ZEBO specific settings\n--START--\n1234,7\n12,3\n9999,255\n--END--\n",
        "Registered gains\r\n--START--\r\n 17 , 4 , note\r\n0,0\r\n--END--\r\n2,2\r\n",
    };
    for (const std::string& t : texts) gains.Add(TBytes(t.begin(), t.end()));

    // The export definition: a file as saved, and one with odd values and line ends.
    TSeeds settings(root, "fuzz_export_settings");
    const std::string definitions[] = {
        "[TrainFilters]\r\nHiQ=1\r\nModQ=1\r\nallQ=0\r\n[EncSpN]\r\nSpN1=4\r\nSpN6=142\r\n"
        "[Encsp]\r\nSP1=1\r\nSP6=1\r\n[Encsp in use]\r\nEncsp in use=1\r\n[Click]\r\n"
        "minKHz=100\r\n[Export]\r\ndata group=2\r\nperiod=0\r\nFile/Results=0\r\n",
        "[EncSpN]\nSpN3=300\nSpN2=-1\n[Export]\rdata group=99\rperiod=x\n[ExportFrom]\nFile2=0\n",
    };
    for (const std::string& t : definitions) settings.Add(TBytes(t.begin(), t.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string work = root + "/.work";
    int status = 0;
    try {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        MakeSeeds(root, work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return status;
}
